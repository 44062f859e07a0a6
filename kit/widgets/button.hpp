// Push buttons and the look and behaviour every button shares.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/frame.hpp"
#include "kit/views/image.hpp"
#include "kit/views/text.hpp"
#include "kit/widgets/base.hpp"

namespace WidgetSet {

// Look of push, toggle and radio buttons. A push button uses FacesOff only.
class ButtonConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Face;
  StateFrames FacesOff, FacesOn;
  FaceLayout Layout = FaceLayout::Stretch;
  Ref<Resources::Font> LabelFont;
  StateColors LabelColor;
  uint32_t LabelAlignment = Views::AlignHorzCenter | Views::AlignVertCenter;
  int32_t LabelMarginLeft = 0, LabelMarginRight = 0;
  // A left-aligned label's leading blanks hang into the left margin: its
  // first visible character starts at LabelMarginLeft, where a wrapping
  // label's further lines start too.
  bool LabelBlanksHang = false;
  StateColors IconTint;
  // Icon placement: centred between the margins.
  int32_t IconMarginLeft = 0, IconMarginRight = 0;
  // Size limits; 0 leaves the size free. Equal limits fix it.
  Point MinSize, MaxSize;
};
class PushButtonConfig : public ButtonConfig {};
class ToggleButtonConfig : public ButtonConfig {};
class RadioButtonConfig : public ButtonConfig {};

class ButtonBase : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<ButtonConfig>& cfg);
  Ref<ButtonConfig> Appearance() const { return cfg_; }
  void SetLabel(const String& s);
  void SetLabel(const char* s) { SetLabel(Core::S(s)); }
  String GetLabel() const { return label_->GetString(); }
  void SetIcon(const Ref<Resources::Bitmap>& b, int32_t frame = 0);
  // Signalled on press, and on a release over the button (within the
  // finger's jitter of its edge): activation, then the release. A release
  // that slid off, or whose touch another handler took over, signals nothing.
  Core::Slot OnPress, OnRelease, OnActivate;
  WidgetState State() const;
  // The touch of the last release was taken over by another handler.
  bool AutoDeflected() const { return touch_->AutoDeflected; }
  void SetBounds(const Core::Rect& r) override;
  void UpdateLayout(Point size) override;
  void UpdateViewState(uint32_t state) override;
  Ref<Views::Text> LabelView() const { return label_; }
  Ref<Views::Image> IconView() const { return icon_; }
  Ref<Core::SimpleTouchHandler> Touch() const { return touch_; }
  int32_t FaceFrame() const;

 protected:
  virtual bool IsOn() const { return false; }
  // A release inside: toggles and radios write their value here.
  virtual void Activate() {}
  void Refresh();
  // The label's bounds within the button, as the look places it.
  void PlaceLabel();
  void OnTouchPress(Core::Object*);
  void OnTouchRelease(Core::Object*);
  void OnTouchMove(Core::Object*);
  Ref<ButtonConfig> cfg_;
  Ref<Views::Frame> face_;
  Ref<Views::Image> faceImage_;
  Ref<Views::Image> icon_;
  Ref<Views::Text> label_;
  Ref<Core::SimpleTouchHandler> touch_;
};

class PushButton : public ButtonBase {};

}  // namespace WidgetSet

// The widget set: push, toggle and radio buttons, value bar, sliders, gauge
// and scroll bar. Each widget takes its look from a configuration object.
#pragma once

#include "kit/core/list.hpp"
#include "kit/core/touch.hpp"
#include "kit/effects/effects.hpp"
#include "kit/views/views.hpp"

namespace WidgetSet {

using Core::Point;
using Core::Ref;
using Core::String;
using Graphics::Color;

// Frames of a face in the four widget states.
struct StateFrames {
  int32_t active = 0, focused = 0, disabled = 0, normal = 0;
};
struct StateColors {
  Color active = Graphics::Black, focused = Graphics::Black, disabled = Graphics::Black, normal = Graphics::Black;
};

enum class WidgetState { Normal, Focused, Active, Disabled };

// Where a face frame sits: stretched over the widget (nine slices), or at its
// natural size at the left or right edge, vertically centred.
enum class FaceLayout { Stretch, Left, Right, Center };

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
  // Signalled on press, on every release, and on a release inside (activation).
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

// On/off button (check box or switch look) writing a bool through Outlet.
class ToggleButton : public ButtonBase {
 public:
  ~ToggleButton() override;
  void SetOutlet(const Core::Outlet<bool>& o);
  void SetChecked(bool on);
  bool Checked() const;

 protected:
  bool IsOn() const override { return Checked(); }
  void Activate() override;
  void OnOutletChanged(Core::Object*);
  Core::Outlet<bool> outlet_;
  bool checked_ = false;
};

// One of several choices: checked while Outlet holds OutletSelector; a release
// writes OutletSelector through the outlet before OnRelease is signalled.
class RadioButton : public ButtonBase {
 public:
  ~RadioButton() override;
  void SetOutlet(const Core::Outlet<int32_t>& o);
  void SetSelector(int32_t v);
  int32_t Selector() const { return selector_; }
  bool Checked() const;

 protected:
  bool IsOn() const override { return Checked(); }
  void Activate() override;
  void OnOutletChanged(Core::Object*);
  Core::Outlet<int32_t> outlet_;
  int32_t selector_ = 0;
  int32_t value_ = -1;  // without an outlet
};

// Looks of the value bar, the sliders, the gauge and the scroll bar.
class ValueBarConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Track;
  int32_t TrackLeftFrame = 1, TrackRightFrame = 0;
  int32_t SwingDuration = 0;
  Point MinSize, MaxSize;
};
class SliderConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Track, Thumb;
  int32_t TrackLeftFrame = 1, TrackRightFrame = 0;
  StateFrames ThumbFrames;
  int32_t TrackThickness = 10;
  Point MinSize, MaxSize;
};
class GaugeConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Scale;
  Color NeedleColor = Graphics::Hex(0x313131);
  double NeedleMinAngle = 90, NeedleMaxAngle = -270;
  int32_t NeedleLength = 45, NeedleWidth = 4;
  Color TrackLeftColor = Graphics::Hex(0xF15A24);
  double TrackThickness = 8, TrackRadius = 65;
  bool TrackRoundedStart = true, TrackRoundedEnd = true;
  int32_t SwingDuration = 800;
  bool SwingElastic = false;
  Point MinSize;
};
class ScrollbarConfig : public Core::Object {
 public:
  Color TrackColor = Graphics::Hex(0x000000, 0x20);
  Color ThumbColor = Graphics::Hex(0x808080);
  Color ThumbActiveColor = Graphics::Hex(0x0085D2);
  int32_t ThumbWidth = 8;
  int32_t MinThumbSize = 20;
};

// Kit looks used when a widget has none.
Ref<PushButtonConfig> DefaultPushButton();
Ref<ToggleButtonConfig> DefaultCheckBox();
Ref<RadioButtonConfig> DefaultRadioButton();
Ref<ValueBarConfig> DefaultValueBar();
Ref<SliderConfig> DefaultSlider();
Ref<GaugeConfig> DefaultGauge();
// The kit's small scroll bar look.
Ref<ScrollbarConfig> ScrollbarSmall();

// Value between MinValue and MaxValue shown as a filled track; display only.
class HorizontalValueBar : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<ValueBarConfig>& cfg);
  void SetRange(int32_t min, int32_t max);
  void SetCurrentValue(int32_t v);
  int32_t CurrentValue() const { return value_; }
  int32_t MinValue() const { return min_; }
  int32_t MaxValue() const { return max_; }
  void SetOutlet(const Core::Outlet<int32_t>& o);
  // Pixel position of the value on the track.
  int32_t ValuePosition() const;
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void SetBounds(const Core::Rect& r) override;
  String InspectText() const override { return Core::FromInt(value_); }

 private:
  void OnOutletChanged(Core::Object*);
  Ref<ValueBarConfig> cfg_;
  Core::Outlet<int32_t> outlet_;
  int32_t value_ = 0, min_ = 0, max_ = 100;
};

// Slider: dragging anywhere on it sets the value (in StepSize steps).
class Slider : public Core::Group {
 public:
  explicit Slider(bool vertical) : vertical_(vertical) {}
  void Init() override;
  void SetAppearance(const Ref<SliderConfig>& cfg);
  void SetRange(int32_t min, int32_t max);
  void SetStepSize(int32_t s) { step_ = std::max(1, s); }
  void SetCurrentValue(int32_t v);
  int32_t CurrentValue() const { return value_; }
  void SetOutlet(const Core::Outlet<int32_t>& o);
  Core::Slot OnStart, OnChange, OnEnd;
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void UpdateLayout(Point size) override;
  String InspectText() const override { return Core::FromInt(value_); }

 private:
  void OnPress(Core::Object*);
  void OnDrag(Core::Object*);
  void OnRelease(Core::Object*);
  void OnOutletChanged(Core::Object*);
  int32_t ValueAt(Point p) const;
  bool vertical_;
  Ref<SliderConfig> cfg_;
  Core::Outlet<int32_t> outlet_;
  Ref<Core::SimpleTouchHandler> touch_;
  int32_t value_ = 0, min_ = 0, max_ = 100, step_ = 1;
};
class HorizontalSlider : public Slider {
 public:
  HorizontalSlider() : Slider(false) {}
};
class VerticalSlider : public Slider {
 public:
  VerticalSlider() : Slider(true) {}
};

// Round gauge: a scale, a needle turning from NeedleMinAngle (minimum) to
// NeedleMaxAngle (maximum), and a track arc up to the needle. A new value
// swings there over SwingDuration ms.
class Gauge : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<GaugeConfig>& cfg);
  void SetRange(int32_t min, int32_t max);
  void SetCurrentValue(int32_t v);
  int32_t CurrentValue() const { return value_; }
  // The value the needle shows now (follows CurrentValue during the swing).
  int32_t ShownValue() const { return shown_; }
  double NeedleAngle() const;
  void SetOutlet(const Core::Outlet<int32_t>& o);
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void SetBounds(const Core::Rect& r) override;
  String InspectText() const override { return Core::FromInt(value_); }

 private:
  void OnSwing(Core::Object*);
  void OnOutletChanged(Core::Object*);
  Ref<GaugeConfig> cfg_;
  Core::Outlet<int32_t> outlet_;
  Ref<Effects::Int32Effect> swing_;
  int32_t value_ = 0, shown_ = 0, min_ = 0, max_ = 100;
};

// Vertical scroll bar: ContentArea and ViewArea heights, Position from 0 to
// ContentArea - ViewArea. Dragging the thumb moves Position and signals OnScroll.
class VerticalScrollbar : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<ScrollbarConfig>& cfg);
  void SetContentArea(int32_t h);
  void SetViewArea(int32_t h);
  void SetPosition(int32_t p);
  int32_t ContentArea() const { return content_; }
  int32_t ViewArea() const { return view_; }
  int32_t Position() const { return pos_; }
  int32_t SnapNext = 0;
  Core::Slot OnScroll, OnStart, OnEnd;
  // Thumb in the scroll bar's coordinates.
  Core::Rect ThumbArea() const;
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void UpdateLayout(Point size) override;

 private:
  void OnPress(Core::Object*);
  void OnDrag(Core::Object*);
  void OnRelease(Core::Object*);
  Ref<ScrollbarConfig> cfg_;
  Ref<Core::SimpleTouchHandler> touch_;
  int32_t content_ = 0, view_ = 0, pos_ = 0, dragStart_ = 0;
};

// Keeps a list and a scroll bar in step both ways (through their OnUpdate and
// OnScroll slots); the bar is shown only while the rows do not fit.
void CoupleScrollbar(const Ref<Core::VerticalList>& list, const Ref<VerticalScrollbar>& bar);

}  // namespace WidgetSet

// One key of the keypad and the numpad: adds its text to the string its
// outlet names (the key "~" deletes the last character typed instead) and signals
// OnKey on release and, after half a second, on every hold notification.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class Key : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;

  // Holds shorter than this repeat nothing.
  static constexpr int32_t kHoldDelayMs = 500;
  // The text of the backspace key.
  static constexpr char16_t kBackspace[] = u"~";

  Core::Slot OnKey;

  void OnSetSymbol(const Core::Ref<Resources::Bitmap>& bitmap);
  void OnSetFrameNo(int32_t frame);
  void OnSetBgColor(Graphics::Color color);
  void OnSetOutlet(const Core::Outlet<Core::String>& outlet);
  void OnSetText(const Core::String& text);
  void OnSetShiftText(const Core::String& text);
  void OnSetShift(bool shift);
  Core::String OnGetText() const { return text_; }
  Core::String OnGetShiftText() const { return shiftText_; }
  bool OnGetShift() const { return shift_; }
  Graphics::Color OnGetBgColor() const { return bgColor_; }
  const Core::Outlet<Core::String>& OnGetOutlet() const { return outlet_; }
  // What a release adds: ShiftText while shifted, else Text.
  Core::String Typed() const { return shift_ ? shiftText_ : text_; }

  void OnPress(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void OnHold(Core::Object* sender);

  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Frame> Face;
  Core::Ref<Views::Text> Caption;
  Core::Ref<Views::Image> SymbolView;

 private:
  void Look(Graphics::Color face, Graphics::Color ink);
  bool IsBackspace() const { return text_ == kBackspace; }
  Core::Outlet<Core::String> outlet_;
  Core::String text_, shiftText_;
  Graphics::Color bgColor_ = Graphics::White;
  bool shift_ = false;
};

}  // namespace Unit

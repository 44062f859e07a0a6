/*
 * Drives a key from its own touch handler. A press inverts the face and ink; a release restores
 * them and, when it ends over the key, edits the outlet's string and signals OnKey. Hold
 * notifications past the delay repeat only the backspace edit, then signal OnKey. The caption
 * shows Typed() and is refreshed whenever the text, the shift text or the shift state changes.
 */
#include "gui/unit/key.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
const Graphics::Color kInk = Palette::Ink, kPressed = Palette::SelectedBlue;
}

void Key::Init() {
  auto self = SelfAs<Key>();
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->OnPress = Core::Slot(self, &Key::OnPress);
  Touch->OnRelease = Core::Slot(self, &Key::OnRelease);
  Touch->OnHold = Core::Slot(self, &Key::OnHold);
  Face = Views::PutFrame(*this, {}, "Face", "BitmapRoundRect", Palette::White);
  Caption = Views::PutText(*this, {}, "Caption", "", Resources::FontN30(), kInk);
  SymbolView = Core::Put<Views::Image>(*this, {}, "Symbol");
  SymbolView->SetColor(kInk);
  SymbolView->SetVisible(false);
}

void Key::UpdateLayout(Core::Point size) {
  Core::Rect all{0, 0, size.x, size.y};
  Touch->SetBounds(all);
  Face->SetBounds(all);
  Caption->SetBounds(all);
  SymbolView->SetBounds(all);  // the image centres its frame
}

// Refreshes the caption after OnSetText invalidates the view state.
void Key::UpdateViewState(uint32_t) { Caption->SetString(Typed()); }

void Key::OnSetSymbol(const Core::Ref<Resources::Bitmap>& bitmap) {
  SymbolView->SetBitmap(bitmap);
  // A null bitmap hides the symbol, leaving only the caption.
  SymbolView->SetVisible(bitmap != nullptr);
}

void Key::OnSetFrameNo(int32_t frame) { SymbolView->SetFrameNumber(frame); }

void Key::OnSetBgColor(Graphics::Color color) {
  bgColor_ = color;
  Face->SetColor(color);
}

void Key::OnSetOutlet(const Core::Outlet<Core::String>& outlet) {
  // Setting the same object and property again keeps the current outlet.
  if (outlet.object.lock() == outlet_.object.lock() && outlet.property == outlet_.property) return;
  outlet_ = outlet;
}

void Key::OnSetText(const Core::String& text) {
  text_ = text;
  InvalidateViewState();
  Caption->SetString(Typed());
}

void Key::OnSetShiftText(const Core::String& text) {
  shiftText_ = text;
  Caption->SetString(Typed());
}

void Key::OnSetShift(bool shift) {
  shift_ = shift;
  Caption->SetString(Typed());
}

void Key::Look(Graphics::Color face, Graphics::Color ink) {
  Face->SetColor(face);
  Caption->SetColor(ink);
  SymbolView->SetColor(ink);
}

void Key::OnPress(Core::Object*) { Look(kPressed, Palette::White); }

void Key::OnRelease(Core::Object*) {
  Look(Palette::White, kInk);
  if (!Touch->ReleasedOver()) return;
  Application::Device()->SoundTap();
  if (!outlet_.IsNull()) {
    Core::String s = outlet_.Get();
    // Backspace is recognised by Text, not by Typed; on an empty string it edits nothing but still
    // signals OnKey.
    if (!IsBackspace())
      outlet_.Set(s + Typed());
    else if (!s.empty())
      outlet_.Set(Views::WithoutLastCharacter(s));
  }
  if (!OnKey.IsNull()) Core::signal(OnKey, this);
}

void Key::OnHold(Core::Object*) {
  // Notifications at or under 500 ms of hold, or with the finger off the key, are ignored.
  if (Touch->HoldTime <= kHoldDelayMs || !Touch->HeldOver()) return;
  if (IsBackspace() && !outlet_.IsNull()) {
    Core::String s = outlet_.Get();
    if (!s.empty()) outlet_.Set(Views::WithoutLastCharacter(s));
  }
  if (!OnKey.IsNull()) Core::signal(OnKey, this);
}

}  // namespace Unit

/*
 * Draws a two-half switch whose halves each carry an invisible touch area. A release over a half
 * runs TouchHandler, which sets State, moves the blue marker onto that half, writes the register
 * when one is bound, and signals OnChange. UpdateLayout derives every bound from the group size,
 * so Init leaves them empty.
 */
#include "gui/unit/rect_switch.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void RectSwitch::Init() {
  auto self = SelfAs<RectSwitch>();
  OffTouch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "OffTouch");
  OnTouch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "OnTouch");
  OffTouch->OnRelease = Core::Slot(self, &RectSwitch::TouchHandler);
  OnTouch->OnRelease = Core::Slot(self, &RectSwitch::TouchHandler);
  Background = Views::PutFrame(*this, {}, "Background", "BitmapRoundRect", Palette::Ink);
  Marker = Views::PutFrame(*this, {}, "Marker", "BitmapRoundRect", Palette::SelectedBlue);
  Border = Views::PutFrame(*this, {}, "Border", "BitmapRoundBorder", Palette::Panel);
  OffText = Views::PutText(*this, {}, "OffText", "Off", Resources::FontN25(), Palette::White);
  OnText = Views::PutText(*this, {}, "OnText", "On", Resources::FontN25(), Palette::White);
  SetBounds({0, 0, 250, 50});
}

void RectSwitch::UpdateLayout(Core::Point size) {
  int32_t w = size.x, h = size.y;
  // The border sits one pixel further out than the background on each side. For 250×50 that gives
  // a background of {5,5,245,45}, an Off half of {5,5,125,45} and an On half of {125,5,245,45}.
  Background->SetBounds({5, 5, w - 5, h - 5});
  Border->SetBounds({4, 4, w - 4, h - 4});
  OffText->SetBounds({5, 5, w / 2, h - 5});
  OnText->SetBounds({w / 2, 5, w - 5, h - 5});
  OffTouch->SetBounds(OffText->Bounds());
  OnTouch->SetBounds(OnText->Bounds());
  // The marker copies a text bound that has just changed, so it is placed again here.
  UpdateViewState(0);
}

// Any non-zero State counts as On.
void RectSwitch::UpdateViewState(uint32_t) { Marker->SetBounds(State != 0 ? OnText->Bounds() : OffText->Bounds()); }

void RectSwitch::TouchHandler(Core::Object* sender) {
  auto touch = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  if (!touch || !touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  auto dev = Application::Device();
  dev->SoundTap();
  // The half comes from which handler fired, not from the old state, so touching the active half
  // writes the same value again.
  State = sender == OnTouch.get() ? 1 : 0;
  UpdateViewState(0);
  // With the default address of -1 nothing is written. OnChange is still signalled, whatever
  // WriteResult holds.
  if (MbusAddr >= 0) WriteResult = dev->MbusWrite(MbusAddr, State);
  Core::signal(OnChange, this);
}

}  // namespace Unit

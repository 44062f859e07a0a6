/*
 * Full-screen test page with a slide handler and a touch handler covering the whole screen. A
 * press plays the NG sound, turns the counter red and raises it by one. The end of a slide signals
 * OnClose. TouchTest is its own slide target, and its SlideTo does nothing.
 */
#include "gui/page/system/touch_test.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void TouchTest::Init() {
  auto self = SelfAs<TouchTest>();
  SetBounds({0, 0, 1280, 800});
  Slide = Core::Put<Core::SlideTouchHandler>(*this, {0, 0, 1280, 800}, "Slide");
  Slide->SlideHorz = true;
  Slide->SlideVert = true;
  Slide->SetTarget(this, self);
  Slide->OnEnd = Core::Slot(self, &TouchTest::OnSlide);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->RetargetCondition = Core::WipeLeft | Core::WipeRight | Core::WipeUp | Core::WipeDown;
  Touch->OnPress = Core::Slot(self, &TouchTest::OnPress);
  Views::PutRect(*this, {0, 0, 1280, 800}, "Background", Graphics::Hex(0xD8D8D8));
  Views::PutText(*this, {0, 200, 1280, 300}, "Title", "Touchscreen test", Resources::FontE50(), Palette::Ink);
  Counter = Views::PutText(*this, {0, 320, 1280, 520}, "Counter", "0", Resources::FontE100(), Palette::OkGreen);
}

void TouchTest::SlideStart(Core::SlideTouchHandler& h) {
  // Each slide starts from zero, may travel one full screen in each direction, and snaps in steps
  // of 1.
  h.Offset = {0, 0};
  h.MinOffset = {-1280, -800};
  h.MaxOffset = {1280, 800};
  h.SnapNext = {1, 1};
}

void TouchTest::OnPress(Core::Object*) {
  Application::Device()->SoundNg();
  Counter->SetColor(Palette::NgRed);
  Counter->SetString(Core::FromInt(++Count));
}

void TouchTest::OnSlide(Core::Object*) {
  // Signals only when the opener has set a slot.
  if (!OnClose.IsNull()) Core::signal(OnClose, this);
}

}  // namespace Page

/*
 * Builds the Output page: two label columns and two columns of eight LED images, each LED covered
 * by a touch handler, for 16 outputs. Pressing an LED moves a shared press marker onto it.
 * Releasing over the LED plays the tap sound and stores its index in LedIndex, and TouchProc then
 * flips that output on the device. The label lists are filled on demand: left rows 0..7 map to
 * outputs 0..7 and right rows to outputs 8..15.
 */
#include "gui/page/tools/remote_output.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

// A label row of the two columns.
class OutputLabel : public Core::Group {
 public:
  void Init() override {
    Text = Views::PutText(*this, {}, "Text", "", Resources::FontN25(), Palette::Ink);
    SetBounds({0, 0, 410, RemoteOutput::kRowHeight});
  }
  void UpdateLayout(Core::Point size) override { Text->SetBounds({0, 0, size.x, size.y}); }
  Core::Ref<Views::Text> Text;
};

Core::Rect LedRect(int i) {
  // Outputs 0..7 sit in the left LED column (x 440) and 8..15 in the right one (x 590). For
  // example, output 10 is in row 2, so y = 160 + 2*70 = 300 and its rect is {590, 300, 650, 360}.
  int32_t x = i < 8 ? 440 : 590, y = 160 + (i % 8) * RemoteOutput::kRowHeight;
  return {x, y, x + 60, y + 60};
}

}  // namespace

void RemoteOutput::Init() {
  SetBounds({0, 0, 1090, 760});
  auto self = SelfAs<RemoteOutput>();
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutImage(*this, {330, 50, 380, 100}, "HintIcon", "BitmapCommonIcons50", 46, Hex(0x8A8A8A));
  Views::PutText(*this, {390, 50, 800, 100}, "Hint", "Touch the LED to turn the output on/off.", Resources::FontN22(),
                 Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  Unit::PutLine(*this, {545, 160}, {545, 710}, Palette::Grey);

  auto column = [&](Core::Rect r, void (RemoteOutput::*loader)(Core::Object*)) {
    auto l = Core::Put<Core::VerticalList>(*this, r, "Labels");
    l->SetItemHeight(kRowHeight);
    l->SetItemClass<OutputLabel>();
    l->OnLoadItem = Core::Slot(self, loader);
    return l;
  };
  LeftList = column({20, 160, 430, 710}, &RemoteOutput::OnLoadLeft);
  RightList = column({660, 160, 1070, 710}, &RemoteOutput::OnLoadRight);
  LeftList->SetNoOfItems(8);
  RightList->SetNoOfItems(8);

  for (int i = 0; i < kOutputs; i++) {
    Leds[i] = Views::PutImage(*this, LedRect(i), "Led", "BitmapLed60", kDark);
    auto t = Core::Put<Core::SimpleTouchHandler>(*this, LedRect(i), "LedTouch");
    t->OnPress = Core::Slot(self, &RemoteOutput::TouchPress);
    t->OnRelease = Core::Slot(self, &RemoteOutput::TouchRelease);
    Touches[i] = t;
  }
  // One marker serves all LEDs; it is moved onto the pressed LED rather than created per LED.
  PressMarker = Views::PutImage(*this, LedRect(0), "PressMarker", "BitmapCircle40", 0, Palette::PressMark,
                                Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  PressMarker->SetVisible(false);

  LedIndex = -1;
  // Each LED shows the device's current level as soon as the page is built.
  Refresh();
}

void RemoteOutput::Refresh() {
  auto dev = Application::Device();
  for (int i = 0; i < kOutputs; i++) Leds[i]->SetFrameNumber(dev->GetGpioOutVal(i) ? kLit : kDark);
}

int32_t RemoteOutput::IndexOf(Core::Object* sender) const {
  // Returns -1 for a sender that is not one of the LED touch handlers, and callers then ignore it.
  for (int i = 0; i < kOutputs; i++)
    if (sender == Touches[i].get()) return i;
  return -1;
}

void RemoteOutput::TouchPress(Core::Object* sender) {
  int32_t i = IndexOf(sender);
  if (i < 0) return;
  PressMarker->SetBounds(LedRect(i));
  PressMarker->SetVisible(true);
}

void RemoteOutput::TouchRelease(Core::Object* sender) {
  PressMarker->SetVisible(false);
  // A release that slides off the LED only hides the marker and changes no output.
  if (!Core::ReleasedOver(sender)) return;
  Application::Device()->SoundTap();
  LedIndex = IndexOf(sender);
  TouchProc();
}

void RemoteOutput::TouchProc() {
  if (LedIndex < 0) return;
  auto dev = Application::Device();
  int32_t i = LedIndex;
  // The LED is set from the level read back after the write, not from the value just computed.
  dev->SetGpioOutVal(i, dev->GetGpioOutVal(i) ? 0 : 1);
  Leds[i]->SetFrameNumber(dev->GetGpioOutVal(i) ? kLit : kDark);
}

void RemoteOutput::LoadLabel(Core::VerticalList& list, int32_t output, bool right) {
  auto row = std::dynamic_pointer_cast<OutputLabel>(list.CurrentView);
  if (!row) return;
  Core::String name = Application::Device()->GetSysOutName(output);
  Core::String number = Core::FromInt(output + 1);
  // The left column reads "name - 3" and the right one "11 - name", where the number is the output
  // index plus one, so each label faces its LEDs.
  row->Text->SetString(right ? number + u" - " + name : name + u" - " + number);
  row->Text->SetAlignment((right ? Views::AlignHorzLeft : Views::AlignHorzRight) | Views::AlignVertCenter);
  row->SetSize({list.Bounds().W(), kRowHeight});
}

void RemoteOutput::OnLoadLeft(Core::Object*) {
  if (LeftList->CurrentItem >= 0) LoadLabel(*LeftList, LeftList->CurrentItem, false);
}

void RemoteOutput::OnLoadRight(Core::Object*) {
  // Right-list row 0 is output 8, so the right column continues where the left one stops.
  if (RightList->CurrentItem >= 0) LoadLabel(*RightList, RightList->CurrentItem + 8, true);
}

}  // namespace Page

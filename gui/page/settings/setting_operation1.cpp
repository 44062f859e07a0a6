/*
 * Builds the first operation page as kRows choice rows, each a title and two radios placed by
 * PutChoiceRow from kOperationChoices, plus the page indicator set to page 1. Releases of the
 * radios and of the indicator reach OnRelease, which plays the tap and, for the indicator, signals
 * OnPageSwitch.
 */
#include "gui/page/settings/setting_operation1.hpp"

#include "gui/application/device.hpp"
#include "gui/page/settings/setting_choosers.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr int32_t kTop = 24, kRowHeight = 50;
// The labels are wider than the outline's columns (from x 480 and 750) allow.
constexpr int32_t kTitleX = 20, kLeftX = 380, kRightX = 695;

}  // namespace

void SettingOperation1::Init() {
  auto self = SelfAs<SettingOperation1>();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  // Row r sits at y 24 + 50r; for example, row 5 spans y 274 to 324. Its radios fill Radios[2r]
  // and Radios[2r + 1].
  for (int r = 0; r < kRows; r++)
    PutChoiceRow(*this, kOperationChoices[r], kTop + r * kRowHeight, kRowHeight, kTitleX, kLeftX, kRightX,
                 Core::Slot(self, &SettingOperation1::OnRelease), Titles[size_t(r)], &Radios[size_t(2 * r)]);
  Indicator = Core::Put<Page::PageIndicator>(*this, PageIndicator::kBounds, "Indicator");
  Indicator->SetCurrent(1);
  Indicator->Touch->OnRelease = Core::Slot(self, &SettingOperation1::OnRelease);
}

void SettingOperation1::OnRelease(Core::Object* sender) {
  // A release that ends off the control is ignored: no sound and no page switch.
  if (!Core::ReleasedOver(sender)) return;
  Application::Device()->SoundTap();
  if (sender == Indicator->Touch.get()) Core::signal(OnPageSwitch, this);
}

}  // namespace Page

#include "edition1/gui/page/settings/setting_operation.hpp"

#include "gui/application/device.hpp"
#include "gui/application/device_props.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

namespace {

namespace P = Application::Prop;

// The current program's first five choices and first nine switches (all but
// "Barcode scan while job running" and "Load log of the day on boot"); the auto
// start titled as here.
const char* const kAutoStartTitle = "Automatically start default job on boot";

// Rows of 50 from y 10 above the line at y 270, from y 280 below it.
constexpr int32_t kRowHeight = 50, kLineY = 270;
// Radio columns from x 380 and 695; switches from 478; boxes and "..." as on
// the current program's page.
constexpr int32_t kTitleX = 20, kLeftX = 380, kRightX = 695, kSwitchX = 478, kSwitchX2 = 558, kBoxX = 575,
                  kBoxX2 = 960, kButtonX = 970, kButtonX2 = 1040;

Core::Rect SwitchRow(int32_t r, int32_t x1, int32_t x2, int32_t inset = 0) {
  int32_t y = kLineY + 10 + r * kRowHeight;
  return {x1, y + inset, x2, y + kRowHeight - inset};
}

}  // namespace

void SettingOperation::Init() {
  auto self = SelfAs<SettingOperation>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutRect(*this, {30, kLineY, 1060, kLineY + 1}, "Separator", Palette::BorderGrey);
  Core::Slot release(self, &SettingOperation::OnRelease);
  for (int32_t r = 0; r < kRadioRows; r++)
    Page::PutChoiceRow(*this, Page::kOperationChoices[r], 10 + r * kRowHeight, kRowHeight, kTitleX, kLeftX, kRightX,
                       release, Titles[size_t(r)], &Radios[size_t(2 * r)]);
  for (int32_t r = 0; r < kSwitchRows; r++) {
    const Page::OperationSwitch& row = Page::kOperationSwitches[r];
    Switches[size_t(r)] = Page::PutSwitchRow(*this, row, r == Page::kAutoStartSwitch ? kAutoStartTitle : row.title,
                                             SwitchRow(r, kTitleX, kSwitchX - 3), SwitchRow(r, kSwitchX, kSwitchX2),
                                             release, Titles[size_t(kRadioRows + r)]);
  }

  PutChoosers(SwitchRow(Page::kAutoStartSwitch, 0, 0, 2), SwitchRow(Page::kTraySwitch, 0, 0, 2), kBoxX, kBoxX2,
              kButtonX, kButtonX2);
  JobBox->OnSetDisplayOnly();  // chosen from the job list only
  JobBox->AsIs = true;
  JobBox->OnSetShrink(true);

  Core::AttachObserver(Core::Slot(self, &SettingOperation::OnAutoStartObs), dev.get(), P::AutoStartJobOnBoot.name);
  Core::AttachObserver(Core::Slot(self, &SettingOperation::OnBstObs), dev.get(), P::BitSocketTray.name);
  Core::AttachObserver(Core::Slot(self, &SettingOperation::OnOpmodeObs), dev.get(), P::Opmode.name);
  InitChoosers();
}

// ---- which chooser is shown ----------------------------------------------------------

void SettingOperation::InitChoosers() {
  auto dev = Application::Device();
  ShowJobChooser(dev->OnGetAutoStartJobOnBoot());
  ShowToolChooser(dev->OnGetBitSocketTray() && dev->OnGetOpmode() == 1);
}

void SettingOperation::OnAutoStartObs(Core::Object*) {
  ShowJobChooser(Application::Device()->OnGetAutoStartJobOnBoot());
}

void SettingOperation::OnBstObs(Core::Object*) {
  auto dev = Application::Device();
  ShowToolChooser(dev->OnGetBitSocketTray() && dev->OnGetOpmode() == 1);
}

void SettingOperation::OnOpmodeObs(Core::Object*) {
  auto dev = Application::Device();
  if (dev->OnGetBitSocketTray()) ShowToolChooser(dev->OnGetOpmode() == 1);
}

void SettingOperation::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace ed1

/*
 * Builds the second operation page: kRows switch rows from kOperationSwitches, the job and tool
 * choosers on the auto-start and tray rows, and the page indicator set to page 2. Three observers
 * on the device's auto-start, tray and operation-mode properties call the Show functions, and
 * InitChoosers sets the first state from the current settings. Typing in the job box goes through
 * the OutletJobName outlet to SetDefaultJobName.
 */
#include "gui/page/settings/setting_operation2.hpp"

#include "gui/application/device.hpp"
#include "gui/application/device_props.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr int32_t kTop = 10, kRowHeight = 50;
// The longest title needs a little more than the outline's 440 pixels; the
// switch's face is 80 wide.
constexpr int32_t kTitleX = 20, kSwitchX = 478, kSwitchX2 = 558, kBoxX = 575, kBoxX2 = 960, kButtonX = 970,
                  kButtonX2 = 1040;

// The y range of a row, narrowed by inset at top and bottom; for example, row 2 with inset 2 gives
// y 112 to 158.
Core::Rect RowRect(int32_t row, int32_t x1, int32_t x2, int32_t inset = 0) {
  int32_t y = kTop + row * kRowHeight;
  return {x1, y + inset, x2, y + kRowHeight - inset};
}

}  // namespace

void SettingOperation2::Init() {
  auto self = SelfAs<SettingOperation2>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  for (int r = 0; r < kRows; r++)
    Switches[size_t(r)] = PutSwitchRow(*this, kOperationSwitches[r], kOperationSwitches[r].title,
                                       RowRect(r, kTitleX, kSwitchX - 3), RowRect(r, kSwitchX, kSwitchX2),
                                       Core::Slot(self, &SettingOperation2::OnRelease), Titles[size_t(r)]);

  // Only the y ranges of these rects are used; the x positions are passed separately.
  PutChoosers(RowRect(kAutoStartSwitch, 0, 0, 2), RowRect(kTraySwitch, 0, 0, 2), kBoxX, kBoxX2, kButtonX, kButtonX2);
  JobBox->OnSetTheme(0);
  JobBox->OnSetOutlet(Core::MakeOutlet<Core::String>(self, "OutletJobName", &SettingOperation2::OnGetOutletJobName,
                                                     &SettingOperation2::OnSetOutletJobName));

  Indicator = Core::Put<Page::PageIndicator>(*this, PageIndicator::kBounds, "Indicator");
  Indicator->SetCurrent(2);
  Indicator->Touch->OnRelease = Core::Slot(self, &SettingOperation2::OnRelease);

  Core::AttachObserver(Core::Slot(self, &SettingOperation2::OnAutoStartObs), dev.get(),
                       Application::Prop::AutoStartJobOnBoot.name);
  Core::AttachObserver(Core::Slot(self, &SettingOperation2::OnBstObs), dev.get(), Application::Prop::BitSocketTray.name);
  Core::AttachObserver(Core::Slot(self, &SettingOperation2::OnOpmodeObs), dev.get(), Application::Prop::Opmode.name);
  // Called after the observers are attached, so the choosers start matching the settings and
  // follow later changes.
  InitChoosers();
}

// ---- which chooser is shown ----------------------------------------------------------

void SettingOperation2::InitChoosers() {
  auto dev = Application::Device();
  // Operation mode 0 is job mode; the job chooser needs it and the tool chooser needs the other
  // mode.
  bool withJob = dev->OnGetOpmode() == 0;
  ShowJobChooser(dev->OnGetAutoStartJobOnBoot() && withJob);
  ShowToolChooser(dev->OnGetBitSocketTray() && !withJob);
}

void SettingOperation2::OnAutoStartObs(Core::Object*) {
  auto dev = Application::Device();
  ShowJobChooser(dev->OnGetAutoStartJobOnBoot() && dev->OnGetOpmode() == 0);
}

void SettingOperation2::OnBstObs(Core::Object*) {
  auto dev = Application::Device();
  ShowToolChooser(dev->OnGetBitSocketTray() && dev->OnGetOpmode() == 1);
}

void SettingOperation2::OnOpmodeObs(Core::Object*) {
  auto dev = Application::Device();
  int32_t mode = dev->OnGetOpmode();
  // A chooser is updated only while its switch is on; with the switch off it is already hidden and
  // stays hidden.
  if (dev->OnGetAutoStartJobOnBoot()) ShowJobChooser(mode == 0);
  if (dev->OnGetBitSocketTray()) ShowToolChooser(mode == 1);
}

// ---- switches and the page indicator -------------------------------------------------

void SettingOperation2::OnRelease(Core::Object* sender) {
  if (!Core::ReleasedOver(sender)) return;
  Application::Device()->SoundTap();
  if (sender == Indicator->Touch.get()) Core::signal(OnPageSwitch, this);
}

void SettingOperation2::OnSetOutletJobName(Core::String text) {
  // The text is kept for the outlet's getter and also sent to the device right away.
  OutletJobName = text;
  Application::Device()->SetDefaultJobName(text);
}

}  // namespace Page

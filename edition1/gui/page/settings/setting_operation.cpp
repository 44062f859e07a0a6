#include "edition1/gui/page/settings/setting_operation.hpp"

#include "gui/application/device.hpp"
#include "gui/application/device_props.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

namespace P = Application::Prop;

template <const auto& Prop>
auto OutletOf() {
  return Prop.Outlet();
}

struct Choice {
  const char* title;
  const char* left;   // value 0
  const char* right;  // value 1
  Core::Outlet<int32_t> (*outlet)();
};

const Choice kChoices[SettingOperation::kRadioRows] = {
    {"Operation mode", "   with Job", "   without Job", OutletOf<P::Opmode>},
    {"Screw count direction", "   Up (1,2,3 ...)", "   Down (... 3,2,1)", OutletOf<P::ScrewCountDir>},
    {"Screw count unit", "   per Step", "   per Job", OutletOf<P::ScrewCountUnit>},
    {"Job selection type via input", "   Binary (up to 256 jobs)", "   Direct (up to 8 jobs)",
     OutletOf<P::JobSelType>},
    {"Barcode interface (only without job)", "   Local (USB) scanner", "   Remote tool scanner",
     OutletOf<P::BarcodeIF>},
};

struct Switch {
  const char* title;
  Core::Outlet<bool> (*outlet)();
};

const Switch kSwitches[SettingOperation::kSwitchRows] = {
    {"Automatically start default job on boot", OutletOf<P::AutoStartJobOnBoot>},
    {"Skip button access without password", OutletOf<P::SkipWithoutPwd>},
    {"Back button access without password", OutletOf<P::BackWithoutPwd>},
    {"Job/Step Reset button access without password", OutletOf<P::ResetWithoutPwd>},
    {"Display job reset button", OutletOf<P::DispJobReset>},
    {"Job selection access without password", OutletOf<P::JobSelWithoutPwd>},
    {"Automatically restart job when finished", OutletOf<P::AutoRestartJob>},
    {"Enable backup manager", OutletOf<P::BackupManager>},
    {"Enable BST (Bit Socket Tray)", OutletOf<P::BitSocketTray>},
};

// Rows of 50 from y 10 above the line at y 270, from y 280 below it.
constexpr int32_t kRowHeight = 50, kLineY = 270;
constexpr int32_t kJobSwitch = 0, kTraySwitch = 8;
// Radio columns from x 380 and 695; switches from 478; boxes and "..." as on
// the current program's page.
constexpr int32_t kTitleX = 20, kLeftX = 380, kRightX = 695, kSwitchX = 478, kSwitchX2 = 558, kBoxX = 575,
                  kBoxX2 = 960, kButtonX = 970, kButtonX2 = 1040;

Core::Rect RadioRow(int32_t r, int32_t x1, int32_t x2, int32_t inset = 0) {
  int32_t y = 10 + r * kRowHeight;
  return {x1, y + inset, x2, y + kRowHeight - inset};
}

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
  auto title = [this](size_t i, Core::Rect at, const char* text) {
    Titles[i] = Views::PutText(*this, at, text, text, Resources::FontN22(), Palette::Ink,
                               Views::AlignHorzLeft | Views::AlignVertCenter);
  };

  for (int32_t r = 0; r < kRadioRows; r++) {
    const Choice& c = kChoices[r];
    title(size_t(r), RadioRow(r, kTitleX, kLeftX - 5), c.title);
    const char* labels[2] = {c.left, c.right};
    const int32_t xs[2] = {kLeftX, kRightX}, ends[2] = {kRightX - 5, 1088};
    for (int32_t v = 0; v < 2; v++) {
      auto radio = Core::Put<WidgetSet::RadioButton>(*this, RadioRow(r, xs[v], ends[v], 3),
                                                     std::string(c.title) + (v ? " 1" : " 0"));
      radio->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
      radio->SetLabel(labels[v]);
      radio->SetSelector(v);
      radio->SetOutlet(c.outlet());
      radio->OnRelease = release;
      Radios[size_t(2 * r + v)] = radio;
    }
  }
  for (int32_t r = 0; r < kSwitchRows; r++) {
    const Switch& w = kSwitches[r];
    title(size_t(kRadioRows + r), SwitchRow(r, kTitleX, kSwitchX - 3), w.title);
    auto sw = Core::Put<WidgetSet::ToggleButton>(*this, SwitchRow(r, kSwitchX, kSwitchX2), std::string(w.title) + " switch");
    sw->SetAppearance(Core::Auto<OrangeWidgets::Switch40>());
    sw->SetOutlet(w.outlet());
    sw->OnRelease = release;
    Switches[size_t(r)] = sw;
  }

  PutChoosers(SwitchRow(kJobSwitch, 0, 0, 2), SwitchRow(kTraySwitch, 0, 0, 2), kBoxX, kBoxX2, kButtonX, kButtonX2);
  JobBox->OnSetDisplayOnly();  // chosen from the job list only
  JobBox->AsIs = true;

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

}  // namespace Page

#include "gui/page/settings/setting_operation1.hpp"

#include "gui/application/device.hpp"
#include "gui/application/device_props.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

struct Row {
  const char* title;
  const char* left;   // value 0
  const char* right;  // value 1
  Core::Outlet<int32_t> (*outlet)();
};

template <const auto& P>
Core::Outlet<int32_t> OutletOf() {
  return P.Outlet();
}

const Row kRowTable[SettingOperation1::kRows] = {
    {"Operation mode", "   with Job", "   without Job", OutletOf<Application::Prop::Opmode>},
    {"Screw count direction", "   Up (1,2,3 ...)", "   Down (... 3,2,1)", OutletOf<Application::Prop::ScrewCountDir>},
    {"Screw count unit", "   per Step", "   per Job", OutletOf<Application::Prop::ScrewCountUnit>},
    {"Job selection type via input", "   Binary (up to 256 jobs)", "   Direct (up to 8 jobs)",
     OutletOf<Application::Prop::JobSelType>},
    {"Barcode interface (only without job)", "   Local (USB) scanner", "   Remote tool scanner",
     OutletOf<Application::Prop::BarcodeIF>},
    {"Barcode scan while job running", "   Just code update only", "   Abort running job and load new",
     OutletOf<Application::Prop::BarcodeScanJobRunning>},
};

constexpr int32_t kTop = 24, kRowHeight = 50;
// The labels are wider than the outline's columns (from x 480 and 750) allow.
constexpr int32_t kTitleX = 20, kLeftX = 380, kRightX = 695;

}  // namespace

void SettingOperation1::Init() {
  auto self = SelfAs<SettingOperation1>();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  for (int r = 0; r < kRows; r++) {
    const Row& row = kRowTable[r];
    int32_t y = kTop + r * kRowHeight;
    Titles[(size_t)r] = Views::PutText(*this, {kTitleX, y, kLeftX - 5, y + kRowHeight}, row.title, row.title,
                                       Resources::FontN22(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
    const char* labels[2] = {row.left, row.right};
    const int32_t xs[2] = {kLeftX, kRightX};
    const int32_t ends[2] = {kRightX - 5, 1088};
    for (int v = 0; v < 2; v++) {
      auto radio = Core::Put<WidgetSet::RadioButton>(*this, {xs[v], y + 3, ends[v], y + kRowHeight - 3},
                                                     std::string(row.title) + (v ? " 1" : " 0"));
      radio->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
      radio->SetLabel(labels[v]);
      radio->SetSelector(v);
      radio->SetOutlet(row.outlet());
      radio->OnRelease = Core::Slot(self, &SettingOperation1::OnRelease);
      Radios[(size_t)(2 * r + v)] = radio;
    }
  }
  Indicator = Core::Put<Page::PageIndicator>(*this, PageIndicator::kBounds, "Indicator");
  Indicator->SetCurrent(1);
  Indicator->Touch->OnRelease = Core::Slot(self, &SettingOperation1::OnRelease);
}

void SettingOperation1::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (sender == Indicator->Touch.get()) Core::signal(OnPageSwitch, this);
}

}  // namespace Page

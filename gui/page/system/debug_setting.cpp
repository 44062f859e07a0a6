/*
 * Builds the debug switch panel from a table of trace areas. Each row pairs a caption with a
 * device getter and setter, and Init puts one labelled toggle per row, bound through an outlet to
 * that device property. Only the first Areas rows get switches, that is, the edition's count
 * capped at kAreas. OkButton is given no slot here.
 */
#include "gui/page/system/debug_setting.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
using Dev = Application::DeviceClass;
struct Area {
  const char* label;
  const char* property;
  uint8_t (Dev::*get)();
  void (Dev::*set)(uint8_t);
};
// QTD_AREA("Input", DebugFlagInput) expands to {"Input", "DebugFlagInput",
// &Dev::OnGetDebugFlagInput, &Dev::OnSetDebugFlagInput}, so each property name always matches its
// accessors.
#define QTD_AREA(label, Name) {label, #Name, &Dev::OnGet##Name, &Dev::OnSet##Name}
const Area kAreaTable[DebugSetting::kAreas] = {
    QTD_AREA("Discovery", DebugFlagDisco), QTD_AREA("Input", DebugFlagInput),
    QTD_AREA("Output", DebugFlagOutput),   QTD_AREA("Barcode", DebugFlagBarcode),
    QTD_AREA("Setting", DebugFlagSetting), QTD_AREA("Modbus", DebugFlagModbus),
    QTD_AREA("Netlink", DebugFlagNetlink), QTD_AREA("Ew event", DebugFlagEwevent),
    QTD_AREA("BEF", DebugFlagBEF),         QTD_AREA("BST", DebugFlagBST),
    QTD_AREA("Proxy", DebugFlagProxy),
};
#undef QTD_AREA
}  // namespace

void DebugSetting::Init() {
  auto self = SelfAs<DebugSetting>();
  auto dev = Application::Device();
  SetBounds({0, 0, 600, 690});
  Views::PutFrame(*this, {0, 0, 600, 690}, "Frame", "BitmapRoundRect", Palette::Panel);
  Views::PutText(*this, {0, 15, 600, 65}, "Title", "Debug", Resources::FontE26(), Palette::Ink);
  // The cap keeps a larger edition count from indexing past kAreaTable or Switches; a smaller
  // count leaves the trailing areas out.
  Areas = std::min<int32_t>(PagesEdition().debugAreas, kAreas);
  for (int32_t i = 0; i < Areas; i++) {
    // Rows are 48 pixels apart from y 75. With all 11 rows, the last ends at 75 + 10 × 48 + 46 =
    // 601, above OK at 620.
    int32_t y = 75 + i * 48;
    Views::PutText(*this, {60, y, 360, y + 46}, std::string("Label") + std::to_string(i), kAreaTable[i].label,
                   Resources::FontN25(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
    auto sw = Core::Put<WidgetSet::ToggleButton>(*this, {400, y + 2, 520, y + 44}, kAreaTable[i].property);
    sw->SetAppearance(Core::Auto<OrangeWidgets::Switch40>());
    // The outlet reads and writes the device flag directly, so a toggle takes effect without OK.
    sw->SetOutlet(Core::MakeOutlet<bool>(dev, kAreaTable[i].property, kAreaTable[i].get, kAreaTable[i].set));
    sw->OnRelease = Core::Slot(self, &DebugSetting::OnRelease);
    Switches[i] = sw;
  }
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {460, 620, 580, 670}, "OK");
  OkButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  OkButton->SetLabel("OK");
}

void DebugSetting::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace Page

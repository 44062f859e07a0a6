// The earlier program's settings hub: eight entries (no sound page) and its
// one operation page; and what its settings and system pages show.
#include <iterator>

#include "edition1/gui/page/settings/setting_operation.hpp"
#include "gui/application/device_props.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/page/settings/setting.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

#define QTD_LOG_FIELD(Name, label, on) {label, [] { return Application::Prop::Name.Outlet(); }, on}
const LogField kLogFields[] = {
    QTD_LOG_FIELD(LogToolname, "   Tool name", true),
    QTD_LOG_FIELD(LogBarcode, "   Barcode", true),
    QTD_LOG_FIELD(LogFtime, "   Fasten time", true),
    QTD_LOG_FIELD(LogPreset, "   Preset no", true),
    QTD_LOG_FIELD(LogTtorque, "   Target toruqe", true),
    QTD_LOG_FIELD(LogCtorque, "   Converted torque", true),
    QTD_LOG_FIELD(LogSpeed, "   Speed", true),
    QTD_LOG_FIELD(LogA1, "   A1", false),
    QTD_LOG_FIELD(LogA2, "   A2", false),
    QTD_LOG_FIELD(LogA3, "   A3", true),
    QTD_LOG_FIELD(LogScrewNo, "   Screw no", true),
    QTD_LOG_FIELD(LogError, "   Error", true),
    QTD_LOG_FIELD(LogDirection, "   Direction", true),
    QTD_LOG_FIELD(LogStatus, "   Status", true),
    QTD_LOG_FIELD(LogSnug, "   Snug", false),
};
#undef QTD_LOG_FIELD

}  // namespace

const SettingsEdition& PagesEdition() {
  static const SettingsEdition edition{
      .ioClearIcons = true,
      .ioApplyAtOnce = false,
      .logFields = kLogFields,
      .logFieldCount = int32_t(std::size(kLogFields)),
      .logDefaults = false,
      .factoryResetQuestion = u"Are you sure you want to reset?",
      .p2pPlainNames = true,
      .version = {1, 2, 3},
      .macSeparator = '-',
      .debugAreas = 10,
      .vendorMapControls = false,
  };
  return edition;
}

void Setting::Init() {
  SetBounds({0, 0, 1280, 800});
  BuildColumn(ColumnLook(),
              {
                  {.label = "Back\nHome", .name = "BackHome", .frame = 0, .action = [this] { Leave(); }},
                  {.label = "Operation", .name = "Operation", .frame = 1, .page = "OperationPage"},
                  {.label = "I/O", .name = "Io", .frame = 2, .page = "IoPage"},
                  {.label = "Log", .name = "Log", .frame = 3, .page = "LogPage"},
                  {.label = "Barcode", .name = "Barcode", .frame = 4, .page = "BarcodePage"},
                  {.label = "Network", .name = "Network", .frame = 5, .page = "NetworkPage"},
                  {.label = "Share", .name = "Share", .frame = 6, .page = "SharePage"},
                  {.label = "System", .name = "System", .frame = 7, .page = "SystemPage"},
              },
              Operation);
  // Made in this order; the single operation page is held by the hub alone.
  BuildPages(kContent, "ContentBackground", Palette::Panel,
             {
                 {"IoPage", MakeInto(IoPage), ShowRefreshed(IoPage)},
                 {"OperationPage", [] { return Core::Ref<Core::Group>(Core::New<Page::SettingOperation>()); }},
                 {"LogPage", MakeInto(LogPage)},
                 {"BarcodePage", MakeInto(BarcodePage), ShowItself(BarcodePage), HideItself(BarcodePage)},
                 {"NetworkPage", MakeInto(NetworkPage)},
                 {"SharePage", MakeInto(SharePage)},
                 {"SystemPage", MakeInto(SystemPage)},
             });
  Open(Operation);
}

}  // namespace Page

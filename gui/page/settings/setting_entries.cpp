// The settings hub of this program: its entries and pages, and what its
// settings and system pages show.
#include <iterator>

#include "gui/application/device_props.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/page/settings/setting.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

#define QTD_LOG_FIELD(Name, label, on) {label, [] { return Application::Prop::Name.Outlet(); }, on}
const LogField kLogFields[] = {
    QTD_LOG_FIELD(LogJobName, "   Job name", false),
    QTD_LOG_FIELD(LogStepName, "   Step name", false),
    QTD_LOG_FIELD(LogBarcode, "   Barcode", false),
    QTD_LOG_FIELD(LogToolname, "   Tool name", true),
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
    QTD_LOG_FIELD(LogSeating, "   Seating torque *", false),
    QTD_LOG_FIELD(LogClamp, "   Clamp torque *", false),
    QTD_LOG_FIELD(LogPrevailing, "   Prevailing torque *", false),
    QTD_LOG_FIELD(LogCompensation, "   Compensation torque *", false),
};
#undef QTD_LOG_FIELD

}  // namespace

const SettingsEdition& PagesEdition() {
  static const SettingsEdition edition{
      .ioClearIcons = false,
      .ioApplyAtOnce = true,
      .logFields = kLogFields,
      .logFieldCount = int32_t(std::size(kLogFields)),
      .logDefaults = true,
      .factoryResetQuestion = u"This will reset the system to its factory settings.\nYour data can not be recovered "
                              u"after resetting.\nAre you sure you want to reset?",
      .p2pPlainNames = false,
      .version = {1, 30, 3},
      .macSeparator = ':',
      .debugAreas = 11,
      .vendorMapControls = true,
  };
  return edition;
}

void Setting::Init() {
  auto self = SelfAs<Setting>();
  SetBounds({0, 0, 1280, 800});

  // Text and frame of BitmapSettingIcons70 of each entry, and its page.
  BuildColumn(ColumnLook(),
              {
                  {.label = "Back\nHome", .name = "BackHome", .frame = 0, .action = [this] { Leave(); }},
                  {.label = "Operation", .name = "Operation", .frame = 1, .page = "Operation1"},
                  {.label = "I/O", .name = "Io", .frame = 2, .page = "IoPage"},
                  {.label = "Log", .name = "Log", .frame = 3, .page = "LogPage"},
                  {.label = "Barcode", .name = "Barcode", .frame = 4, .page = "BarcodePage"},
                  {.label = "Network", .name = "Network", .frame = 5, .page = "NetworkPage"},
                  {.label = "Share", .name = "Share", .frame = 6, .page = "SharePage"},
                  {.label = "System", .name = "System", .frame = 7, .page = "SystemPage"},
                  {.label = "Sound", .name = "Sound", .frame = 8, .page = "SoundPage"},
              },
              Operation);

  // The pages, all on the content area; the first operation page shown.
  BuildPages(kContent, "ContentBackground", Palette::Panel,
             {
                 {"IoPage", MakeInto(IoPage), ShowRefreshed(IoPage)},
                 {"Operation1", MakeInto(Operation1)},
                 {"Operation2", MakeInto(Operation2)},
                 {"LogPage", MakeInto(LogPage)},
                 // The stored-results check, the table, shown; hiding switches
                 // the connected tools' events off.
                 {"BarcodePage", MakeInto(BarcodePage), ShowItself(BarcodePage), HideItself(BarcodePage)},
                 {"NetworkPage", MakeInto(NetworkPage)},
                 {"SharePage", MakeInto(SharePage)},
                 {"SystemPage", MakeInto(SystemPage)},
                 {"SoundPage", MakeInto(SoundPage), ShowRefreshed(SoundPage)},
             });
  Operation1->OnPageSwitch = Core::Slot(self, &Setting::ChangeOperation2);
  Operation2->OnPageSwitch = Core::Slot(self, &Setting::ChangeOperation1);
  Open(Operation);
}

}  // namespace Page

// The settings hub of this program: its entries and pages, and what its
// settings and system pages show.
#include <iterator>

#include "gui/page/settings/pages_edition.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_log.hpp"
#include "gui/page/settings/setting_operation1.hpp"
#include "gui/page/settings/setting_operation2.hpp"
#include "gui/page/settings/setting_sound.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

// The log page's check boxes in display order, each paired with its default state. The defaults
// apply because logDefaults is true below.
const LogField kLogFields[] = {
    {SettingLog::JobName, false},    {SettingLog::StepName, false},        {SettingLog::Barcode, false},
    {SettingLog::ToolName, true},    {SettingLog::FastenTime, true},       {SettingLog::PresetNo, true},
    {SettingLog::TargetTorque, true}, {SettingLog::ConvertedTorque, true}, {SettingLog::Speed, true},
    {SettingLog::A1, false},         {SettingLog::A2, false},              {SettingLog::A3, true},
    {SettingLog::ScrewNo, true},     {SettingLog::Error, true},            {SettingLog::Direction, true},
    {SettingLog::Status, true},      {SettingLog::Snug, false},            {SettingLog::Seating, false},
    {SettingLog::Clamp, false},      {SettingLog::Prevailing, false},      {SettingLog::Compensation, false},
};

}  // namespace

const SettingsEdition& PagesEdition() {
  // Built once on the first call and returned by reference. logFieldCount is taken from the
  // table's size, so adding a row needs no separate count. ioApplyAtOnce reaches every I/O row
  // through SettingIo::LoadRow.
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

// Builds the column first, then the pages. Each entry's page name must match a name given to
// BuildPages, such as "Operation1". Operation2 has no entry of its own and is reached only through
// the operation pages' switch.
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
  // The two operation pages lead into each other: page 1's switch calls ChangeOperation2, and page
  // 2's switch calls ChangeOperation1.
  Operation1->OnPageSwitch = Core::Slot(self, &Setting::ChangeOperation2);
  Operation2->OnPageSwitch = Core::Slot(self, &Setting::ChangeOperation1);
  // Opens the Operation entry, so the screen starts on the first operation page with that entry
  // marked.
  Open(Operation);
}

void Setting::ChangeOperation1(Core::Object*) {
  // The other page is concealed first, so only one operation page shows at a time.
  Conceal(*Operation2);
  Reveal(*Operation1);
}

void Setting::ChangeOperation2(Core::Object*) {
  Conceal(*Operation1);
  Reveal(*Operation2);
}

}  // namespace Page

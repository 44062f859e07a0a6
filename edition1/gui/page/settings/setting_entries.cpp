// The earlier program's settings hub: eight entries (no sound page) and its
// one operation page; and what its settings and system pages show.
#include <iterator>

#include "edition1/gui/page/settings/setting_operation.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_log.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

// Fifteen fields; the barcode on by default.
const LogField kLogFields[] = {
    {SettingLog::ToolName, true},  {SettingLog::Barcode, true},         {SettingLog::FastenTime, true},
    {SettingLog::PresetNo, true},  {SettingLog::TargetTorque, true},    {SettingLog::ConvertedTorque, true},
    {SettingLog::Speed, true},     {SettingLog::A1, false},             {SettingLog::A2, false},
    {SettingLog::A3, true},        {SettingLog::ScrewNo, true},         {SettingLog::Error, true},
    {SettingLog::Direction, true}, {SettingLog::Status, true},          {SettingLog::Snug, false},
};

}  // namespace

// Returns one function-local static, built on the first call, so every caller gets a reference to
// the same settings.
const SettingsEdition& PagesEdition() {
  // Its log field count comes from the table itself (fifteen entries), so adding a row to
  // kLogFields needs no other change here.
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
  // Back Home calls Leave instead of opening a page, and the other seven entries name pages built
  // below, with Operation marked first. Among those pages only IoPage is refreshed when shown, and
  // BarcodePage shows and hides itself. The operation page is made by a lambda returning a new
  // ed1::SettingOperation as a group.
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
                 {"OperationPage", [] { return Core::Ref<Core::Group>(Core::New<ed1::SettingOperation>()); }},
                 {"LogPage", MakeInto(LogPage)},
                 {"BarcodePage", MakeInto(BarcodePage), ShowItself(BarcodePage), HideItself(BarcodePage)},
                 {"NetworkPage", MakeInto(NetworkPage)},
                 {"SharePage", MakeInto(SharePage)},
                 {"SystemPage", MakeInto(SystemPage)},
             });
  // Comes after BuildPages so the operation page exists when its tab is opened.
  Open(Operation);
}

}  // namespace Page

#include "gui/page/settings/setting.hpp"

#include "resources/palette.hpp"

namespace Page {

namespace {

// Rows of kEntryHeight from the top of the content area; the last one runs
// to the bottom.
Unit::MenuColumn::Place PlaceEntry(int32_t i, int32_t n) {
  int32_t y = Setting::kContent.y1 + i * Setting::kEntryHeight;
  Core::Rect r{0, y, Setting::kContent.x1, i == n - 1 ? 800 : y + Setting::kEntryHeight};
  return {r,
          {r.x1 + 4, r.y1 + 5, r.x2 - 4, r.y2 - 5},
          {r.x1 + 4, r.y1 + 12, r.x1 + 64, r.y2 - 12},
          {r.x1 + 66, r.y1, r.x2 - 4, r.y2},
          i > 0 ? r.y1 : -1};
}

// A light column, dark-red icons, labels left of centre, a right edge.
const Unit::MenuColumn::Look kLook = {
    .backgroundName = "MenuBackground",
    .backgroundColor = Palette::TileGrey,
    .highlightName = "Marker",
    .iconBitmap = "BitmapSettingIcons70",
    .iconColor = Palette::DarkRed,
    .font = Resources::FontN22,
    .labelColor = Palette::Ink,
    .labelAlign = Views::AlignHorzLeft | Views::AlignVertCenter,
    .separatorColor = Palette::BorderGrey,
    .edgeColor = Palette::BorderGrey,
    .place = PlaceEntry,
};

}  // namespace

void Setting::Init() {
  auto self = SelfAs<Setting>();
  SetBounds({0, 0, 1280, 800});

  // Text and frame of BitmapSettingIcons70 of each entry, and its page.
  BuildColumn(kLook,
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

void Setting::ChangeOperation1(Core::Object*) {
  Conceal(*Operation2);
  Reveal(*Operation1);
}

void Setting::ChangeOperation2(Core::Object*) {
  Conceal(*Operation1);
  Reveal(*Operation2);
}

void Setting::Leave() {
  NetworkPage->RunPendingNow();  // a Wi-Fi restart still waiting: wlan0 up now
  SharePage->RunPendingNow();    // an FTP start still waiting: started now
  if (BarcodePage->Visible()) BarcodePage->Hide();
  Core::signal(OnExit, this);
}

}  // namespace Page

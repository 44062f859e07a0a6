#include "gui/page/settings/setting.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

const Graphics::Color kMenuFace = Hex(0xDDDDDD);
const Graphics::Color kMenuLine = Palette::BorderGrey;
const Graphics::Color kMarker = Palette::White;

// Text and frame of BitmapSettingIcons70 of each entry.
struct MenuItem {
  const char* text;
  int icon;
};
constexpr MenuItem kMenu[Setting::kEntries] = {
    {"Back\nHome", 0}, {"Operation", 1}, {"I/O", 2},    {"Log", 3},  {"Barcode", 4},
    {"Network", 5},    {"Share", 6},     {"System", 7}, {"Sound", 8},
};

constexpr int32_t kMenuTop = Setting::kContent.y1;
constexpr int32_t kMenuRight = Setting::kContent.x1;

Core::Rect EntryRect(int32_t i) {
  int32_t y = kMenuTop + i * Setting::kEntryHeight;
  return {0, y, kMenuRight, i == Setting::kEntries - 1 ? 800 : y + Setting::kEntryHeight};
}

void Show(Core::Group& page) {
  page.SetVisible(true);
  page.SetEnabled(true);
}
void Hide(Core::Group& page) {
  page.SetVisible(false);
  page.SetEnabled(false);
}
void Hide(std::initializer_list<Core::Group*> pages) {
  for (Core::Group* page : pages) Hide(*page);
}

}  // namespace

void Setting::Init() {
  auto self = SelfAs<Setting>();
  SetBounds({0, 0, 1280, 800});

  // The menu column.
  MenuBackground = Views::PutRect(*this, {0, kMenuTop, kMenuRight, 800}, "MenuBackground", kMenuFace);
  Views::PutRect(*this, kContent, "ContentBackground", Palette::Panel);
  Marker = Views::PutFrame(*this, {}, "Marker", "BitmapRoundRect", kMarker);
  for (int32_t i = 0; i < kEntries; i++) {
    Core::Rect r = EntryRect(i);
    std::string name = kMenu[i].text;
    if (i == BackHome) name = "BackHome";
    Touches[(size_t)i] = Core::Put<Core::SimpleTouchHandler>(*this, r, name + "Touch");
    Icons[(size_t)i] = Views::PutImage(*this, {r.x1 + 4, r.y1 + 12, r.x1 + 64, r.y2 - 12}, name + "Icon",
                                       "BitmapSettingIcons70", kMenu[i].icon, Palette::DarkRed);
    Texts[(size_t)i] = Views::PutText(*this, {r.x1 + 66, r.y1, r.x2 - 4, r.y2}, name, kMenu[i].text,
                                      Resources::FontN22(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
    if (i > 0) {
      auto line = Core::New<Views::Line>();
      line->SetPoints({10, r.y1}, {kMenuRight - 10, r.y1});
      line->SetColor(kMenuLine);
      Add(line);
    }
  }
  auto edge = Core::New<Views::Line>();
  edge->SetPoints({kMenuRight - 1, kMenuTop}, {kMenuRight - 1, 800});
  edge->SetColor(kMenuLine);
  Add(edge);

  // The pages, all on the content area; the first operation page shown.
  IoPage = Core::Put<Page::SettingIo>(*this, kContent, "IoPage");
  Operation1 = Core::Put<Page::SettingOperation1>(*this, kContent, "Operation1");
  Operation2 = Core::Put<Page::SettingOperation2>(*this, kContent, "Operation2");
  LogPage = Core::Put<Page::SettingLog>(*this, kContent, "LogPage");
  BarcodePage = Core::Put<Page::SettingBarcode>(*this, kContent, "BarcodePage");
  NetworkPage = Core::Put<Page::SettingNetwork>(*this, kContent, "NetworkPage");
  SharePage = Core::Put<Page::SettingShare>(*this, kContent, "SharePage");
  SystemPage = Core::Put<Page::SettingSystem>(*this, kContent, "SystemPage");
  SoundPage = Core::Put<Page::SettingSound>(*this, kContent, "SoundPage");
  Hide({IoPage.get(), Operation2.get(), LogPage.get(), BarcodePage.get(), NetworkPage.get(), SharePage.get(),
        SystemPage.get(), SoundPage.get()});

  for (auto& t : Touches) {
    t->OnPress = Core::Slot(self, &Setting::TouchOnPress);
    t->OnRelease = Core::Slot(self, &Setting::TouchOnRelease);
  }
  Operation1->OnPageSwitch = Core::Slot(self, &Setting::ChangeOperation2);
  Operation2->OnPageSwitch = Core::Slot(self, &Setting::ChangeOperation1);
  InitMarker();
}

void Setting::InitMarker() { MoveMarker(Operation); }

void Setting::MoveMarker(int32_t entry) {
  Core::Rect r = EntryRect(entry);
  Marker->SetBounds({r.x1 + 4, r.y1 + 5, r.x2 - 4, r.y2 - 5});
}

int32_t Setting::EntryOf(const Core::Object* sender) const {
  for (int32_t i = 0; i < kEntries; i++)
    if (Touches[(size_t)i].get() == sender) return i;
  return -1;
}

void Setting::TouchOnPress(Core::Object* sender) {
  int32_t entry = EntryOf(sender);
  if (entry >= 0) MoveMarker(entry);
}

void Setting::TouchOnRelease(Core::Object* sender) {
  int32_t entry = EntryOf(sender);
  if (entry < 0) return;
  Application::Device()->SoundTap();
  if (entry == BackHome) {
    Leave();
    return;
  }
  HideAllSubScreen();
  switch (entry) {
    case Operation:
      Show(*Operation1);
      break;
    case Io:
      IoPage->Refresh();
      Show(*IoPage);
      break;
    case Log:
      Show(*LogPage);
      break;
    case Barcode:
      BarcodePage->Show();  // the stored-results check, the table, shown
      break;
    case Network:
      Show(*NetworkPage);
      break;
    case Share:
      Show(*SharePage);
      break;
    case System:
      Show(*SystemPage);
      break;
    case Sound:
      SoundPage->Refresh();
      Show(*SoundPage);
      break;
  }
}

void Setting::HideAllSubScreen() {
  Hide({Operation1.get(), Operation2.get(), IoPage.get(), LogPage.get()});
  // Hiding the barcode page switches the connected tools' events off.
  if (BarcodePage->Visible()) BarcodePage->Hide();
  Hide({NetworkPage.get(), SharePage.get(), SystemPage.get(), SoundPage.get()});
}

void Setting::ChangeOperation1(Core::Object*) {
  Hide(*Operation2);
  Show(*Operation1);
}

void Setting::ChangeOperation2(Core::Object*) {
  Hide(*Operation1);
  Show(*Operation2);
}

void Setting::Leave() {
  NetworkPage->RunPendingNow();  // a Wi-Fi restart still waiting: wlan0 up now
  SharePage->RunPendingNow();    // an FTP start still waiting: started now
  if (BarcodePage->Visible()) BarcodePage->Hide();
  Core::signal(OnExit, this);
}

}  // namespace Page

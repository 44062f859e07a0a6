#include "gui/page/system/system.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr int32_t kMenuW = 190, kTop = 40, kEntryH = 108;
constexpr Core::Rect kContent = {kMenuW, kTop, 1280, 800};
constexpr Graphics::Color kMenuColor = Graphics::Hex(0x3A3A3A);
constexpr Graphics::Color kDivider = Graphics::Hex(0x5A5A5A);

struct MenuEntry {
  const char* text;
  int32_t icon;  // frame of BitmapCommonIcons40
};
const MenuEntry kMenu[System::kEntries] = {
    {"Back\nHome", 57}, {"Device\ninfo", 2}, {"Storage", 50}, {"Network", 18},
    {"<XML/>", 38},     {"Debug", 87},       {"Vendor", 85},
};

Core::Rect EntryRect(int32_t i) { return {0, kTop + i * kEntryH, kMenuW, kTop + (i + 1) * kEntryH}; }
}  // namespace

void System::Init() {
  auto self = SelfAs<System>();
  SetBounds({0, 0, 1280, 800});
  // Touches beside the entries go nowhere, not to the home screen behind.
  Core::Put<Core::SimpleTouchHandler>(*this, {0, kTop, 1280, 800}, "Cover");
  Views::PutRect(*this, {0, kTop, kMenuW, 800}, "MenuFrame", kMenuColor);
  Views::PutRect(*this, kContent, "ContentFrame", Palette::Panel);
  Highlight = Views::PutRect(*this, EntryRect(DeviceInfo), "Highlight", Palette::Orange);
  for (int32_t i = 0; i < kEntries; i++) {
    Core::Rect r = EntryRect(i);
    Icons[i] = Views::PutImage(*this, {r.x1, r.y1 + 10, r.x2, r.y1 + 52}, std::string("Icon") + std::to_string(i),
                               "BitmapCommonIcons40", kMenu[i].icon, Palette::White);
    Texts[i] = Views::PutText(*this, {r.x1, r.y1 + 52, r.x2, r.y2 - 4}, std::string("Text") + std::to_string(i),
                              kMenu[i].text, Resources::FontN19(), Palette::White);
    Texts[i]->SetWrapText(true);
    if (i + 1 < kEntries) Dividers[i] = PutLine(*this, {15, r.y2}, {kMenuW - 15, r.y2}, kDivider);
  }
  for (int32_t i = 0; i < kEntries; i++) {
    Touches[i] = Core::Put<Core::SimpleTouchHandler>(*this, EntryRect(i), std::string("Touch") + std::to_string(i));
    Touches[i]->OnPress = Core::Slot(self, &System::TouchOnPress);
    Touches[i]->OnRelease = Core::Slot(self, &System::TouchOnRelease);
  }
  // The sub-screens measure and read once as they are built.
  Vendor = Core::Put<SystemVendor>(*this, kContent, "Vendor");
  NetworkPage = Core::Put<SystemNetwork>(*this, kContent, "Network");
  ParamXml = Core::Put<SystemParamXml>(*this, kContent, "ParamXml");
  StoragePage = Core::Put<SystemStorage>(*this, kContent, "Storage");
  Info = Core::Put<SystemInfo>(*this, kContent, "Info");
  HideAllSubScreen();
  Info->SetVisible(true);
  Info->SetEnabled(true);
  ApplyAccessLevel();
}

void System::ApplyAccessLevel() {
  bool service = Application::Device()->AccessLevel == 2;
  for (int32_t i : {DebugEntry, VendorEntry}) {
    Icons[i]->SetVisible(service);
    Texts[i]->SetVisible(service);
    Touches[i]->SetVisible(service);
    Touches[i]->SetEnabled(service);
  }
  Dividers[DebugEntry]->SetVisible(service);
}

int32_t System::EntryOf(Core::Object* sender) const {
  for (int32_t i = 0; i < kEntries; i++)
    if (Touches[i].get() == sender) return i;
  return -1;
}

void System::TouchOnPress(Core::Object* sender) {
  int32_t i = EntryOf(sender);
  if (i < 0 || i == DebugEntry) return;
  Highlight->SetBounds(EntryRect(i));
}

void System::HideAllSubScreen() {
  for (Core::Ref<Core::Group> page : std::initializer_list<Core::Ref<Core::Group>>{Vendor, NetworkPage, ParamXml,
                                                                                   StoragePage, Info}) {
    page->SetVisible(false);
    page->SetEnabled(false);
  }
}

void System::Show(const Core::Ref<Core::Group>& page) {
  page->SetVisible(true);
  page->SetEnabled(true);
}

void System::TouchOnRelease(Core::Object* sender) {
  int32_t i = EntryOf(sender);
  if (i < 0) return;
  Application::Device()->SoundTap();
  switch (i) {
    case BackHome:
      if (!OnClose.IsNull()) Core::signal(OnClose, this);
      return;
    case DeviceInfo:
      HideAllSubScreen();
      Show(Info);
      return;
    case Storage:
      HideAllSubScreen();
      StoragePage->Refresh();
      Show(StoragePage);
      return;
    case Network:
      HideAllSubScreen();
      NetworkPage->Refresh();
      Show(NetworkPage);
      return;
    case Xml:
      HideAllSubScreen();
      ParamXml->Refresh();
      Show(ParamXml);
      return;
    case VendorEntry:
      HideAllSubScreen();
      Show(Vendor);
      return;
    case DebugEntry:
      PresentDebug();
      return;
    default:
      return;
  }
}

void System::PresentDebug() {
  auto dev = Application::Device();
  auto root = GetRoot();
  if (dev->DebugPageOpen || !root) return;
  auto page = Core::New<Page::Debug>();
  page->SetOpacity(150);
  root->Add(page);
  dev->DebugPageOpen = true;
  DebugPage = page;
}

}  // namespace Page

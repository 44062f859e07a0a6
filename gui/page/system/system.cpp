#include "gui/page/system/system.hpp"

#include "gui/application/device.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr int32_t kMenuW = 190, kTop = 40, kEntryH = 108;
constexpr Core::Rect kContent = {kMenuW, kTop, 1280, 800};

Unit::MenuColumn::Place PlaceEntry(int32_t i, int32_t n) {
  Core::Rect r{0, kTop + i * kEntryH, kMenuW, kTop + (i + 1) * kEntryH};
  return {r, r, {r.x1, r.y1 + 10, r.x2, r.y1 + 52}, {r.x1, r.y1 + 52, r.x2, r.y2 - 4}, i + 1 < n ? r.y2 : -1};
}

// A dark column with a square orange highlight; labels wrap under the icons.
const Unit::MenuColumn::Look kLook = {
    .backgroundName = "MenuFrame",
    .backgroundColor = Graphics::Hex(0x3A3A3A),
    .highlightBitmap = nullptr,
    .highlightColor = Palette::Orange,
    .iconBitmap = "BitmapCommonIcons40",
    .font = Resources::FontN19,
    .wrapLabels = true,
    .separatorX1 = 15,
    .separatorX2 = kMenuW - 15,
    .separatorColor = Graphics::Hex(0x5A5A5A),
    .place = PlaceEntry,
};

bool ServiceLevel() { return Application::Device()->AccessLevel == 2; }

}  // namespace

void System::Init() {
  SetBounds({0, 0, 1280, 800});
  // Touches beside the entries go nowhere, not to the home screen behind.
  Core::Put<Core::SimpleTouchHandler>(*this, {0, kTop, 1280, 800}, "Cover");
  // Text and frame of BitmapCommonIcons40 of each entry, and its page.
  BuildColumn(kLook,
              {
                  {.label = "Back\nHome", .name = "BackHome", .frame = 57, .action = [this] { Leave(); }},
                  {.label = "Device\ninfo", .name = "DeviceInfo", .frame = 2, .page = "Info"},
                  {.label = "Storage", .name = "Storage", .frame = 50, .page = "Storage"},
                  {.label = "Network", .name = "Network", .frame = 18, .page = "Network"},
                  {.label = "<XML/>", .name = "Xml", .frame = 38, .page = "ParamXml"},
                  // Over the content area, which stays.
                  {.label = "Debug",
                   .name = "Debug",
                   .frame = 87,
                   .action = [this] { PresentDebug(); },
                   .marks = false,
                   .shown = ServiceLevel},
                  {.label = "Vendor", .name = "Vendor", .frame = 85, .page = "Vendor", .shown = ServiceLevel},
              },
              DeviceInfo);
  // The sub-screens measure and read once as they are built.
  BuildPages(kContent, "ContentFrame", Palette::Panel,
             {
                 {"Vendor", MakeInto(Vendor)},
                 {"Network", MakeInto(NetworkPage), ShowRefreshed(NetworkPage)},
                 {"ParamXml", MakeInto(ParamXml), ShowRefreshed(ParamXml)},
                 {"Storage", MakeInto(StoragePage), ShowRefreshed(StoragePage)},
                 {"Info", MakeInto(Info)},
             });
  Open(DeviceInfo);
}

void System::Leave() {
  if (!OnClose.IsNull()) Core::signal(OnClose, this);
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

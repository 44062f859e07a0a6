/*
 * Holds the system hub's shared parts: the menu column's look and entry geometry, the
 * service-level test, leaving through OnClose, and opening the debug page once at a time, guarded
 * by the device's DebugPageOpen flag.
 */
#include "gui/page/system/system.hpp"

#include "gui/application/device.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr int32_t kMenuW = 190, kTop = 40, kEntryH = 108;

// Entry i takes a 108-pixel band from y 40: i 2 spans 256 to 364, with its icon at 266 to 308 and
// label at 308 to 360. The last entry (i + 1 == n) gets -1 instead of a separator y.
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

}  // namespace

System::~System() = default;

const Unit::MenuColumn::Look& System::ColumnLook() { return kLook; }
// Only access level 2 counts as service level.
bool System::ServiceLevel() { return Application::Device()->AccessLevel == 2; }

void System::Leave() {
  // With no slot set, leaving does nothing.
  if (!OnClose.IsNull()) Core::signal(OnClose, this);
}

void System::PresentDebug() {
  auto dev = Application::Device();
  auto root = GetRoot();
  // The flag is device-wide and is cleared by the debug page's close button.
  if (dev->DebugPageOpen || !root) return;
  auto page = Core::New<Page::Debug>();
  page->SetOpacity(150);
  // The page is added to the root, not this hub, and DebugPage refers to it only weakly.
  root->Add(page);
  dev->DebugPageOpen = true;
  DebugPage = page;
}

}  // namespace Page

#include "gui/page/settings/setting.hpp"

#include "resources/palette.hpp"

namespace Page {

namespace {

// n equal rows from the top of the content area (whole pixels); the last one
// runs to the bottom.
Unit::MenuColumn::Place PlaceEntry(int32_t i, int32_t n) {
  int32_t h = (800 - Setting::kContent.y1) / n;
  int32_t y = Setting::kContent.y1 + i * h;
  Core::Rect r{0, y, Setting::kContent.x1, i == n - 1 ? 800 : y + h};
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

Setting::~Setting() = default;

const Unit::MenuColumn::Look& Setting::ColumnLook() { return kLook; }

void Setting::Leave() {
  NetworkPage->RunPendingNow();  // a Wi-Fi restart still waiting: wlan0 up now
  SharePage->RunPendingNow();    // an FTP start still waiting: started now
  if (BarcodePage->Visible()) BarcodePage->Hide();
  Core::signal(OnExit, this);
}

}  // namespace Page

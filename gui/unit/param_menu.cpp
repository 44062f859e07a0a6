#include "gui/unit/param_menu.hpp"

#include "gui/unit/fit_text.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
const ParamMenu::Tab kBack{"Back", "home", "BitmapSettingIcons70", 0};

const std::vector<ParamMenu::Tab> kKJTabs = {
    kBack,
    {"Fastening", "fastening", "BitmapCommonIcons60", 47},
    {"Advanced", "advanced", "BitmapCommonIcons60", 48},
    {"Controller", "controller", "BitmapCommonIcons60", 4},
    {"Multi\nSequence", "multi seq", "BitmapCommonIcons60", 49},
    {"Network", "network", "BitmapCommonIcons60", 18},
    {"Barcode", "barcode", "BitmapCommonIcons60", 58},
};

// Where a tab's icon place ends.
constexpr int32_t kIconRight = 78;

// Rows of kTabHeight; the highlight 5 px inside its row.
MenuColumn::Place PlaceTab(int32_t i, int32_t n) {
  const int32_t h = ParamMenu::kTabHeight, y = h * i;
  // A separator over every tab but the first; under "Back" when it is alone.
  int32_t separator = i > 0 ? y : (n == 1 ? h : -1);
  return {{0, y, 190, y + h}, {5, y + 5, 185, y + h - 5}, {8, y, kIconRight, y + h}, {60, y, 180, y + h}, separator};
}

// The menu is a group of its own: its column starts at the top. Each tab
// names its icon bitmap.
const MenuColumn::Look kLook = {
    .column = {0, 0, 190, 760},
    .backgroundBitmap = "BitmapRoundRectTopRight",
    .backgroundColor = Palette::Ink,
    .highlightColor = Palette::SelectedBlue,
    .separatorColor = Palette::LineGrey,
    .parked = {10, 780, 190, 854},
    .place = PlaceTab,
};

}  // namespace

void ParamMenu::Init() {
  SetBounds({0, 0, 190, 760});
  std::vector<Item> items;
  for (const Tab& tab : Tabs())
    items.push_back({.label = tab.label, .name = tab.keyword, .frame = tab.frame, .bitmap = tab.strip});
  // The highlight starts on the tab after "Back".
  BuildColumn(kLook, std::move(items), 1);
  // A label too wide to clear its icon when centred on the tab is centred
  // right of the icon's place, in a smaller face where it needs one.
  for (auto& label : Labels) {
    double x1, y1, x2, y2;
    if (!label->InkBounds(x1, y1, x2, y2) || x1 >= kIconRight) continue;
    const Core::Rect r = label->Bounds();
    label->SetBounds({kIconRight, r.y1, r.x2, r.y2});
    FitFace(*label, {Resources::FontN25(), Resources::FontN22(), Resources::FontN19()});
  }
}

void ParamMenu::Choose(int32_t entry) { Outlet.Set(Core::S(Tabs()[size_t(entry)].keyword)); }

const std::vector<ParamMenu::Tab>& ParamMenuLN::Tabs() const {
  static const std::vector<Tab> tabs = {
      kBack,
      {"Fastening", "fastening", "BitmapCommonIcons70", 47},
      {"I/O", "io", "BitmapSettingIcons70", 2},
      {"Screw\ncount", "screw count", "BitmapCommonIcons50", 74},
      {"Advanced", "advanced", "BitmapCommonIcons60", 48},
      {"Controller", "controller", "BitmapCommonIcons60", 4},
      {"Multi\nSequence", "multi seq", "BitmapCommonIcons60", 49},
      {"Model", "model", "BitmapCommonIcons60", 37},
      {"Network", "network", "BitmapCommonIcons60", 18},
  };
  return tabs;
}

const std::vector<ParamMenu::Tab>& ParamMenuKJ::Tabs() const { return kKJTabs; }
const std::vector<ParamMenu::Tab>& ParamMenuKW::Tabs() const { return kKJTabs; }

const std::vector<ParamMenu::Tab>& ParamMenuNone::Tabs() const {
  static const std::vector<Tab> tabs = {kBack};
  return tabs;
}

}  // namespace Unit

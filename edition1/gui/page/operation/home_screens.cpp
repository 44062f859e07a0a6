// The screens the home menus open in the earlier edition. Its own screens come
// in later; until then each tile says "Not available.".
#include "edition1/gui/page/monitor/monitor_entries.hpp"
#include "edition1/gui/page/tools/remote_entries.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::Monitor] = ed1::Page::MakeMonitor;
  makers[Home::Remote] = ed1::Page::MakeRemote;
  return makers;
}

// No parameter maps to parse.
std::function<void()> HomeScreenData() { return {}; }

// No parameter backup of its tools yet.
TopDownBox::ParamAreas TopDownBoxAreas() { return {}; }

}  // namespace Page

// The screens the home menus open in the earlier edition. Its own screens come
// in later; until then each tile says "Not available.".
#include "edition1/gui/page/params/parameters.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::Parameters] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<ed1::Page::Parameters>();
    page->OnClose = onDismiss;
    return page;
  };
  return makers;
}

// No parameter maps to parse.
std::function<void()> HomeScreenData() { return {}; }

// No parameter backup of its tools yet.
TopDownBox::ParamAreas TopDownBoxAreas() { return {}; }

}  // namespace Page

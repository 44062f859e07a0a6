// The screens the home menus open in the earlier edition. Its own screens come
// in later; until then each tile says "Not available.".
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::JobManager] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::JobManager>();
    page->OnBack = onDismiss;
    return page;
  };
  return makers;
}

// No parameter maps to parse.
std::function<void()> HomeScreenData() { return {}; }

// No parameter backup of its tools yet.
TopDownBox::ParamAreas TopDownBoxAreas() { return {}; }

}  // namespace Page

// The top-down tool box over every screen the home menus open, with toolsim
// tools: a wipe down from the status bar opens it there (not over the modal
// file browser), and a tool chosen in it becomes the current tool of the
// screen beneath; the parameter screen reads that tool's page.
#include "gui/page/params/parameters.hpp"
#include "tests/integration/box_over_screens.hpp"

namespace {

using Page::Home;

class BoxOverScreens : public tools_env::BoxOverScreens {};

TEST_F(BoxOverScreens, AWipeFromTheStatusBarOpensTheBoxOverEveryScreen) {
  ASSERT_NO_FATAL_FAILURE(Start(toolsim::Profile::Current, [this] { InstallMap("KJ.xml"); }));
  auto readsOfK2 = [this] {
    int n = 0;
    for (auto& a : sim.Accesses(2)) n += a.fn != 6;
    return n;
  };
  auto parameters = [&](Core::Group& g) {
    auto& p = static_cast<Page::Parameters&>(g);
    EXPECT_TRUE(p.Fastening->Visible());
    EXPECT_GT(readsOfK2(), 0) << "K2's page read";
  };
  Run(EveryScreen(
      {"parameter", 0, "Parameter", Home::Parameters, &Home::DismissParameter, true, nullptr, parameters}));
}

}  // namespace

// The earlier edition's top-down tool box over every screen the home menus
// open, with tools of the earlier profile: a wipe down from the status bar
// opens it there (not over the modal file browser), and a tool chosen in it
// becomes the current tool of the screen beneath; the parameter screen, its
// "Network" tab selected, shows that tool's network page.
#include "edition1/gui/page/params/parameters.hpp"
#include "tests/integration/box_over_screens.hpp"

namespace {

using ed1::ParamNetwork;
using ed1::Parameters;
using Page::Home;

class Ed1BoxOverScreens : public tools_env::BoxOverScreens {};

TEST_F(Ed1BoxOverScreens, AWipeFromTheStatusBarOpensTheBoxOverEveryScreen) {
  ASSERT_NO_FATAL_FAILURE(Start(toolsim::Profile::Earlier));
  auto shown = [](const Core::Ref<Core::Group>& v) { return v && v->Visible() && v->Enabled(); };
  auto port = [](Parameters& p) { return Core::ToUtf8(p.NetworkPage->Numbers[ParamNetwork::kPort]->String); };
  auto networkTab = [&](Core::Group& g) {
    auto& p = static_cast<Parameters&>(g);
    sim.SetReg(1, 281, 5020);
    sim.SetReg(2, 281, 5093);
    Tap(*p.Touches[Parameters::Network]);
    ASSERT_TRUE(shown(p.NetworkPage));
    EXPECT_EQ("5020", port(p));
  };
  auto k2Network = [&](Core::Group& g) {
    auto& p = static_cast<Parameters&>(g);
    EXPECT_TRUE(shown(p.NetworkPage));
    EXPECT_EQ("5093", port(p)) << "K2's network page read";
  };
  Run(EveryScreen({"parameter, network tab", 0, "Parameter", Home::Parameters, &Home::DismissParameter, true,
                   networkTab, k2Network}));
}

}  // namespace

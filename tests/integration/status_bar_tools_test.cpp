// The status bar follows the tools that toolsim brings and drops, through the
// real device layer on loopback and the device object's events.
#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "kit/core/examine.hpp"
#include "tests/integration/gui_tools_env.hpp"

namespace {

class StatusBarTools : public tools_env::GuiToolsEnv {
 protected:
  std::string Count() { return Core::TextOf(*app->StatusBar->CountText); }
  Graphics::Color Tint(int i) { return app->StatusBar->ToolIcons[i]->GetColor(); }
};

constexpr Graphics::Color kGreen = Graphics::RGBA(25, 178, 48), kGrey = Graphics::RGBA(176, 176, 176);

TEST_F(StatusBarTools, ToolsAppearTurnGreyWhenDroppedAndGreenWhenBack) {
  AddTool("K1", 2);
  AddTool("L2", 4);
  StartAll();
  StartApp();
  Application::Device()->TriggerEwInitDone();
  ASSERT_TRUE(GuiUntil([&] { return Count() == "(0/0)"; }));

  // Both found and registered: one icon each, green once connected.
  int calls = 0;
  ASSERT_TRUE(GuiUntil([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return ToolManager_GetDiscoToolsLen() == 2;
  }));
  for (int n = 1; n <= 2; n++) {
    auto mac = sim.Mac(n);
    int di = ToolManager_FindDiscoTdx_ByMac(mac.data());
    ASSERT_GE(di, 0);
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(di));
  }
  ASSERT_TRUE(GuiUntil([&] { return Count() == "(2/2)"; })) << Count();
  EXPECT_EQ(kGreen, Tint(0));
  EXPECT_EQ(kGreen, Tint(1));
  EXPECT_EQ(3, app->StatusBar->ToolIcons[0]->GetFrameNumber());
  EXPECT_EQ(73, app->StatusBar->ToolIcons[1]->GetFrameNumber());
  EXPECT_FALSE(app->StatusBar->ToolIcons[2]->Visible());

  // The second tool leaves the network: dismissed once it has missed three
  // scans (scans go on until then; a loaded machine may take a few more).
  // Its icon goes from green to grey once, never back in between.
  sim.SetSilent(2, true);
  calls = 0;
  std::string tints;
  ASSERT_TRUE(GuiUntil([&] {
    if (calls++ % 100 == 0) Disco_Send_ScanReq(1);
    char c = Tint(1) == kGreen ? 'G' : Tint(1) == kGrey ? 'g' : '?';
    if (tints.empty() || tints.back() != c) tints += c;
    return Count() == "(1/2)" && Tint(1) == kGrey && calls > 300;
  })) << Count();
  EXPECT_EQ("Gg", tints);
  EXPECT_EQ(kGreen, Tint(0));
  EXPECT_TRUE(app->StatusBar->ToolIcons[1]->Visible()) << "still registered";

  // It answers again: connected and green.
  sim.SetSilent(2, false);
  calls = 0;
  ASSERT_TRUE(GuiUntil([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(1);
    return Count() == "(2/2)";
  })) << Count();
  EXPECT_EQ(kGreen, Tint(1));
}

}  // namespace

// The monitor against simulated tools on loopback: the lock and auto-lock
// registers before, while and after the screen is open, the emergency lock
// meanwhile, and the error monitor listing the errors a tool sent with the
// texts of its parameter map.
#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/unit/error_item.hpp"
#include "native/xml.h"
#include "tests/integration/gui_tools_env.hpp"

namespace {

constexpr int kLock = 4001, kAutoLock = 283;

class MonitorTools : public tools_env::GuiToolsEnv {
 protected:
  void SetUp() override {
    AddTool("K1", 2);
    AddTool("L2", 4);
    StartAll();
    DiscoverAndRegisterAll();
    StartDriver();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->OnSetCurrTdx(0);
  }
  void TearDown() override {
    page.reset();
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
    GuiToolsEnv::TearDown();
  }
  void Open() {
    page = Core::New<Page::Monitor>();
    page->OnExit = Core::Slot::Function([this](Core::Object*) { exits++; });
    driver->root()->PresentDialog(page);
    driver->RunUntilIdle();
  }
  void Tab(Page::Monitor::Tab t) { Tap(*page->Touches[t]); }
  // Lock and auto-lock of both tools: {lock 1, auto 1, lock 2, auto 2}.
  std::vector<int> Locks() {
    return {sim.Reg(1, kLock), sim.Reg(1, kAutoLock), sim.Reg(2, kLock), sim.Reg(2, kAutoLock)};
  }
  void Error(int n, uint16_t code) {
    toolsim::Result r;
    r.status = 2;
    r.error = code;
    sim.Fasten(n, r);
  }
  std::vector<std::string> ErrorRow(int i) {
    auto row = std::dynamic_pointer_cast<Unit::ErrorItem>(page->Error->List->ViewForItem(i));
    if (!row) return {};
    return {Core::TextOf(*row->NoText), Core::TextOf(*row->CodeText), Core::TextOf(*row->DescText)};
  }

  Core::Ref<Page::Monitor> page;
  int exits = 0;
};

TEST_F(MonitorTools, ToolsUnlockedWhileOpenAndLockedWithTheirAutoLockAfter) {
  sim.SetReg(1, kLock, 1);
  sim.SetReg(2, kLock, 1);
  sim.SetReg(1, kAutoLock, 1);
  sim.SetReg(2, kAutoLock, 0);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), Locks());

  Open();
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Locks()) << "open: unlocked, auto-lock off";

  // The emergency lock meanwhile: locked at once, unlocked when released.
  auto dev = Application::Device();
  dev->OnSetEmergencyLock(true);
  EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), Locks());
  dev->OnSetEmergencyLock(false);
  driver->RunUntilIdle();
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Locks());

  Tab(Page::Monitor::BackHomeTab);
  EXPECT_EQ(1, exits);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), Locks()) << "left: locked, each auto-lock as before";
  driver->root()->DismissDialog(page);
  page.reset();

  // Opened while the emergency lock is on: the tools stay locked, auto-lock off.
  dev->OnSetEmergencyLock(true);
  Open();
  EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), Locks());
  Tab(Page::Monitor::BackHomeTab);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), Locks());
  driver->root()->DismissDialog(page);
  page.reset();
  dev->OnSetEmergencyLock(false);
  driver->RunUntilIdle();
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), Locks()) << "the closed screen unlocks nothing";
}

TEST_F(MonitorTools, ErrorMonitorListsTheToolsErrorsWithTheirMapTexts) {
  // The map in place, not parsed yet: the error page parses the maps itself.
  g_mkdir_with_parents("xmap", 0755);
  test::WriteFile("xmap/KJ.xml", test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/KJ.xml"));
  ASSERT_EQ(0, xml_IsParsingDone());
  Error(1, 104);   // in the map
  Error(1, 777);   // not in the map
  Error(1, 2000);  // no description above 999
  Error(2, 123);   // the other tool's

  Open();
  Tab(Page::Monitor::ErrorTab);
  ASSERT_TRUE(page->Error->Visible());
  EXPECT_EQ((std::vector<std::string>{"1", "E2000", ""}), ErrorRow(0));
  EXPECT_EQ((std::vector<std::string>{"2", "E777", ""}), ErrorRow(1));
  EXPECT_EQ((std::vector<std::string>{"3", "E104", "Under voltage"}), ErrorRow(2));
  for (int i = 3; i < 8; i++) EXPECT_EQ((std::vector<std::string>{std::to_string(i + 1), "", ""}), ErrorRow(i));

  // A new error shows once the tab is opened again, not before.
  Error(1, 123);
  driver->RunFor(1000);
  EXPECT_EQ("E2000", ErrorRow(0)[1]);
  Tab(Page::Monitor::ErrorTab);
  EXPECT_EQ((std::vector<std::string>{"1", "E123", "Wi-Fi connection failed"}), ErrorRow(0));
  EXPECT_EQ("E104", ErrorRow(3)[1]);

  // The other tool chosen: its errors, from the LNV map (not installed: codes only).
  Application::Device()->OnSetCurrTdx(1);
  driver->RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"1", "E123", ""}), ErrorRow(0));
  EXPECT_EQ(4, page->Error->ModelType);
}

}  // namespace

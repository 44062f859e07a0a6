// The settings screen with toolsim tools through the real device layer: the
// emergency lock given to an input on the I/O page and that input raised and
// dropped (locking and, on the operation screen, unlocking the tools), the
// function moved away while the lock holds; and the barcode page switching
// the tools' result events on and off.
#include <glib/gstdio.h>

#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/page/settings/setting.hpp"
#include "tests/integration/gui_tools_env.hpp"

namespace {

using Page::Setting;

// "w4001=1" for each write; reads left out.
std::vector<std::string> Writes(const std::vector<toolsim::Access>& log, int addr) {
  std::vector<std::string> out;
  for (auto& a : log)
    if (a.fn == 6 && a.addr == addr) out.push_back("w" + std::to_string(a.addr) + "=" + std::to_string(a.value));
  return out;
}

class SettingsTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    hub.reset();
    home.reset();
    GuiToolsEnv::TearDown();
    for (auto& v : in_val) v = 0;
  }
  // Tools K1 and K2 registered and connected, then the program's root object
  // on the real device object, logged in as administrator.
  void Start() {
    setting = dft_setting;
    // The digital inputs and outputs as sysfs files under a test root, all low.
    test::MakeGpioFiles(dir / "root");
    MakeOutputFiles();
    g_mkdir_with_parents("files/setting", 0755);
    AddTool("K1", 2);
    AddTool("K2", 2);
    StartAll();
    DiscoverAndRegisterAll();
    StartAppWithDriver();
    dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->nativeServices.netInit = [] { return 0; };
    dev->OnSetBackupManager(false);
    InstallMap("KJ.xml");
    home = app->Home;
    driver->RunUntilIdle();
    dev->AccessLevel = 1;
  }
  void Tap(const Core::View& v) {
    GuiToolsEnv::Tap(v);
    driver->RunUntilIdle();
  }
  void OpenHub() {
    home->PresentSetting(nullptr);
    hub = std::dynamic_pointer_cast<Setting>(home->OpenScreen(Page::Home::Setting));
    ASSERT_TRUE(hub);
  }
  void LeaveHub() {
    Tap(*hub->Touches[Setting::BackHome]);
    EXPECT_FALSE(home->OpenScreen(Page::Home::Setting));
    EXPECT_FALSE(home->ErrorPopup);
    hub.reset();
  }
  // Input port's level as the GPIO watch reports it: the value file, then the event.
  void SetInput(int port, int level) {
    test::WriteFile(test::GpioDir(dir / "root", gpio_in_no[port]) + "/value",
                    level ? "1\n" : "0\n");
    in_val[port] = (uint8_t)level;
    EwDriver_PushMsgQ_RecvInput(port, level);
    GuiPass();
  }
  // Gives input port the function through its row of the I/O page.
  void Assign(int port, int func) {
    Tap(*hub->Touches[Setting::Io]);
    auto row = std::dynamic_pointer_cast<Unit::SettingIo>(hub->IoPage->InputList->ViewForItem(port));
    ASSERT_TRUE(row);
    Tap(*row);
    ASSERT_TRUE(row->InputSel);
    Tap(*row->InputSel->Radios[(size_t)func]);
    Tap(*row->InputSel->OkButton);
    ASSERT_FALSE(row->InputSel);
    ASSERT_EQ(func, dev->GetSysInputFunc(port));
  }
  bool Locked(int value) { return sim.Reg(1, 4001) == value && sim.Reg(2, 4001) == value; }
  void ClearLocks() {
    for (int n = 1; n <= 2; n++) {
      sim.SetReg(n, 4001, 0);
      sim.ClearAccesses(n);
    }
  }

  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<Page::Home> home;
  Core::Ref<Setting> hub;
};

TEST_F(SettingsTools, EmergencyLockInputLocksTheToolsAndKeepsItsStateWhenMovedAway) {
  Start();
  ClearLocks();
  constexpr int kPort = 4;  // input 5

  // Given to a low input: nothing is locked.
  OpenHub();
  Assign(kPort, 16);
  EXPECT_FALSE(dev->EmergencyLock);
  EXPECT_TRUE(Writes(sim.Accesses(1), 4001).empty());

  // The input rises: every tool is locked at once, on this screen too.
  SetInput(kPort, 1);
  ASSERT_TRUE(GuiUntil([&] { return Locked(1); }));
  EXPECT_TRUE(dev->EmergencyLock);
  SetInput(kPort, 0);
  EXPECT_FALSE(dev->EmergencyLock);
  LeaveHub();
  EXPECT_EQ(16u, setting.io.input[kPort]);
  EXPECT_NE(std::string::npos, test::ReadFile("files/setting/setting.lumo").find("input.5                       = emergency lock"));

  // On the without-job screen the tools work until the input rises, and
  // again when it falls.
  dev->OnSetOpmode(1);
  home->PresentOperation(nullptr);
  auto screen = home->OpenScreen(Page::Home::OperationWithoutJob);
  ASSERT_TRUE(screen);
  ASSERT_TRUE(GuiUntil([&] { return Locked(0) && sim.Reg(1, 4015) != 0 && sim.Reg(2, 4015) != 0; }));
  SetInput(kPort, 1);
  ASSERT_TRUE(GuiUntil([&] { return Locked(1); }));
  SetInput(kPort, 0);
  ASSERT_TRUE(GuiUntil([&] { return Locked(0); }));
  Tap(*std::dynamic_pointer_cast<Page::OperationWithoutJob>(screen)->BackArea);
  ASSERT_FALSE(home->OpenScreen(Page::Home::OperationWithoutJob));

  // The lock holds while the function moves to another input function: the
  // state is kept and the tools stay locked, also when the input falls.
  ClearLocks();
  SetInput(kPort, 1);
  ASSERT_TRUE(GuiUntil([&] { return Locked(1); }));
  OpenHub();
  Assign(kPort, 9);  // Skip
  EXPECT_TRUE(dev->EmergencyLock);
  SetInput(kPort, 0);
  for (int i = 0; i < 10; i++) GuiPass();
  EXPECT_TRUE(dev->EmergencyLock);
  EXPECT_TRUE(Locked(1));
  for (int n = 1; n <= 2; n++) EXPECT_EQ(std::vector<std::string>{"w4001=1"}, Writes(sim.Accesses(n), 4001)) << n;
  LeaveHub();
}

TEST_F(SettingsTools, TheBarcodePageSwitchesTheToolsEventsOnWhileShown) {
  Start();
  OpenHub();
  for (int n = 1; n <= 2; n++) sim.ClearAccesses(n);
  struct Case {
    const char* how;
    Setting::Entry leave;
  } cases[] = {{"another entry", Setting::Log}, {"the barcode entry again", Setting::Barcode},
               {"Back/Home", Setting::BackHome}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    Tap(*hub->Touches[Setting::Barcode]);
    ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) == 2 && sim.Reg(2, 4015) == 2; }));
    EXPECT_TRUE(hub->BarcodePage->Visible());
    Tap(*hub->Touches[c.leave]);
    if (c.leave == Setting::Barcode) {
      // Chosen again: off, then on again.
      for (int n = 1; n <= 2; n++) {
        auto w = Writes(sim.Accesses(n), 4015);
        ASSERT_GE(w.size(), 3u);
        EXPECT_EQ((std::vector<std::string>{"w4015=0", "w4015=2"}), std::vector<std::string>(w.end() - 2, w.end()));
      }
      continue;
    }
    ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) == 0 && sim.Reg(2, 4015) == 0; }));
  }
  EXPECT_FALSE(home->OpenScreen(Page::Home::Setting));
  hub.reset();
}

TEST_F(SettingsTools, TheBarcodePageFollowsTheCurrentToolOnlyWhileShown) {
  Start();
  OpenHub();
  auto page = hub->BarcodePage;
  dev->OnSetCurrTdx(0);
  driver->RunUntilIdle();
  EXPECT_FALSE(page->Visible()) << "a change while another page shows does nothing";
  Tap(*hub->Touches[Setting::Barcode]);
  EXPECT_FALSE(page->NoToolText->Visible());
  EXPECT_TRUE(page->Switch->Visible());
  dev->OnSetCurrTdx(-1);
  driver->RunUntilIdle();
  EXPECT_TRUE(page->NoToolText->Visible());
  EXPECT_TRUE(page->Visible());
  dev->OnSetCurrTdx(1);
  driver->RunUntilIdle();
  EXPECT_FALSE(page->NoToolText->Visible());
  LeaveHub();
}

}  // namespace

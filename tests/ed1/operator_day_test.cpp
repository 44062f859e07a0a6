// One operator's day on the earlier edition's program: its own start-up and
// main loop with its real screens, tools of the earlier profile on eth0 and
// wlan0. Results are counted by the day's log: job mode keeps none in the
// ring. Needs root.
#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/gui/page/settings/setting_operation.hpp"
#include "edition1/native/ring.h"
#include "native/operation.h"
#include "tests/ed1/working_folder.hpp"
#include "tests/integration/operator_day.hpp"

namespace {

using namespace e2e;
using Page::Home;

class Ed1OperatorDay : public DayEnv {
 protected:
  Ed1OperatorDay() : DayEnv(toolsim::Profile::Earlier) {}
  int Kept() override { return (int)progrun::TodaysLogRows().size(); }
  // The settings file as the current program left it, with keys this one
  // has no use for: the emergency lock input and the proxy.
  void PrepareRoot() override {
    DayEnv::PrepareRoot();
    g_mkdir_with_parents("files/setting", 0755);
    test::WriteFile(SETTING_FILE, std::string(kLockInput) + kProxyEnable + kProxyPort);
  }
  static constexpr const char* kLockInput = "input.5                       = emergency lock\n";
  static constexpr const char* kProxyEnable = "proxy enable                  = true\n";
  static constexpr const char* kProxyPort = "proxy port                    = 1502\n";
  static bool HasLine(const std::string& line) { return test::ReadFile(SETTING_FILE).find(line) != std::string::npos; }
  void DropScreens() override {
    withoutJob.reset();
    DayEnv::DropScreens();
  }
  // On the settings' one operation page: without job (row 0), and the
  // backup data manager switched on; leaving saves the file.
  void WithoutJobAndBackupManager() {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    auto op = std::dynamic_pointer_cast<ed1::SettingOperation>(Core::FindByName(hub, "OperationPage"));
    ASSERT_TRUE(op && op->Visible());
    Press(*op->Radios[1]);
    int r = 0;
    constexpr int kRadioRows = ed1::SettingOperation::kRadioRows;
    while (r < ed1::SettingOperation::kSwitchRows &&
           Core::TextOf(*op->Titles[(size_t)(kRadioRows + r)]).find("ackup") == std::string::npos)
      r++;
    ASSERT_LT(r, ed1::SettingOperation::kSwitchRows) << "a backup manager switch";
    Press(*op->Switches[(size_t)r]);
    ASSERT_NO_FATAL_FAILURE(LeaveSettings());
  }
  Core::Ref<ed1::OperationWithoutJob> withoutJob;
};

TEST_F(Ed1OperatorDay, OneDayOfSetUpJobAndFreeFasteningWithADroppedToolAndARestart) {
  auto dev = Application::Device();
  EXPECT_FALSE(Login("0000"));
  ASSERT_TRUE(Login("1")) << "the default login password";
  ASSERT_NO_FATAL_FAILURE(RegisterFromToolBox("LNVRW1", "E2"));
  ASSERT_NO_FATAL_FAILURE(ChangeSettings("Line7"));
  EXPECT_EQ(1u, setting.log.a1) << "off by default here";
  // Saved on leaving; the current program's own keys kept as they were.
  for (const char* line : {kLockInput, kProxyEnable, kProxyPort}) EXPECT_TRUE(HasLine(line)) << line;
  ASSERT_NO_FATAL_FAILURE(MakeJob(u"LNVRW1"));

  // Job mode: the job chosen on the operation screen; OK, NG (not counted),
  // OK.
  ASSERT_TRUE(TapText("Operation"));
  page = std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
  ASSERT_TRUE(page);
  ASSERT_TRUE(TapText("Open Job"));
  ASSERT_TRUE(page->JobSelector);
  ASSERT_TRUE(TapText("Door"));
  ASSERT_TRUE(Until([&] { return page->Sdx == 0 && page->StepTdx == kTdxW1 && sim.Reg(kW1, 4001) == 0; }));
  EXPECT_EQ(1, sim.Reg(kE2, 4001)) << "the other tool locked";
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 2, 2, 17));
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 1, 2));
  EXPECT_EQ(0, ed1::get_fet_len()) << "job mode keeps nothing in the ring";
  ASSERT_TRUE(Until([&] { return page->Sdx == 1; }));
  SetInput(0, true);
  ASSERT_TRUE(Until([&] { return Out(2) == 1; })) << "output 3 high";
  ASSERT_TRUE(Until([&] { return page->DisplayJobResult == 1; }));
  SetInput(0, false);
  Settle(2500);
  ASSERT_TRUE(TapText("Back Home"));
  ASSERT_TRUE(page->Confirm) << "the job is still loaded";
  Press(*page->Confirm->OkButton);
  ASSERT_FALSE(home->OpenScreen(Home::OperationWithJob));
  page.reset();

  // Without job: every registered tool fastens; the list shows each result.
  ASSERT_NO_FATAL_FAILURE(WithoutJobAndBackupManager());
  ASSERT_EQ(1, dev->OnGetOpmode());
  ASSERT_EQ(1u, setting.operation.backup_manager);
  ASSERT_TRUE(TapText("Operation"));
  withoutJob = std::dynamic_pointer_cast<ed1::OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob));
  ASSERT_TRUE(withoutJob);
  ASSERT_TRUE(Until([&] { return sim.Reg(kE2, 4001) == 0 && sim.Reg(kW1, 4001) == 0; })) << "both unlocked";
  ASSERT_NO_FATAL_FAILURE(Fasten(kE2, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Fasten(kE2, 2, 2, 5));
  ASSERT_TRUE(Until([&] { return withoutJob->List->NoOfItems() == 2; }));

  // W1 drops off the network and keeps its next result; back on the network
  // the backup data manager offers it, and it is fetched and logged once,
  // not listed.
  sim.SetSilent(kW1, true);
  ASSERT_TRUE(Until([&] { return RegRecord(kTdxW1).state != TOOL_STATE_CONNECTED; })) << "W1 lost";
  toolsim::Result stored;
  stored.status = 1;
  stored.screw = 3;
  stored.converted = 1205;
  sim.Fasten(kW1, stored);
  ASSERT_EQ(1, sim.Stored(kW1));
  int before = Kept();
  InFar([&] { sim.SetSilent(kW1, false); });
  ASSERT_TRUE(Until([&] { return withoutJob->Results->ManagerOpen(); }, 20000)) << "the backup data manager";
  auto manager = withoutJob->Results->BackupManagerPopup;
  Settle();
  ASSERT_TRUE(manager->Row(kTdxW1));
  Press(*manager->Row(kTdxW1)->BackupButton);
  Press(*manager->OkButton);
  manager.reset();
  ASSERT_TRUE(Until([&] { return Kept() == before + 1 && sim.Stored(kW1) == 0; }, 20000));
  ASSERT_TRUE(Until([&] { return !withoutJob->Results->ManagerOpen(); }));
  Settle(1000);
  EXPECT_EQ(before + 1, Kept());
  EXPECT_EQ(2, withoutJob->List->NoOfItems()) << "stored results are logged, not listed";
  // W1's live results are listed again.
  ASSERT_TRUE(Until([&] { return sim.Reg(kW1, 4001) == 0; })) << "W1 unlocked";
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 1, 4));
  ASSERT_TRUE(Until([&] { return withoutJob->List->NoOfItems() == 3; }));
  EXPECT_EQ(3, ed1::get_fet_len());

  struct Want {
    const char* job;
    const char* tool;
    const char* status;
  } want[] = {{"Door", "LNVRW1", "1"}, {"Door", "LNVRW1", "2"}, {"Door", "LNVRW1", "1"},
              {"", "E2", "1"},         {"", "E2", "2"},         {"", "LNVRW1", "1"}, {"", "LNVRW1", "1"}};
  auto rows = progrun::TodaysLogRows();
  ASSERT_EQ(7u, rows.size());
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ(want[i].job, rows[i][1]) << i;
    EXPECT_EQ(want[i].tool, rows[i][4]) << i;
    EXPECT_EQ(want[i].status, rows[i][16]) << i;
  }
  EXPECT_EQ(5, sim.Acks(kW1));
  EXPECT_EQ(2, sim.Acks(kE2));
  Press(*withoutJob->HomeButton);
  ASSERT_FALSE(home->OpenScreen(Home::OperationWithoutJob));
  withoutJob.reset();

  // The program restarts: settings and tools are back, the day's log stays
  // as it was and the ring starts empty.
  regEvents.clear();
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_FALSE(home->AdminMenu) << "a restart starts as guest";
  EXPECT_FALSE(Login("1"));
  ASSERT_TRUE(Login("Line7"));
  EXPECT_EQ(1u, setting.operation.opmode) << "without Job";
  EXPECT_EQ(1u, setting.operation.backup_manager);
  // The fifteen log columns of this edition, barcode to snug.
  for (uint32_t* c = &setting.log.barcode; c <= &setting.log.snug; c++)
    EXPECT_EQ(1u, *c) << "log column " << c - &setting.log.barcode;
  for (const char* line : {kLockInput, kProxyEnable, kProxyPort}) EXPECT_TRUE(HasLine(line)) << line;
  EXPECT_TRUE(HasLine("operation mode                = without job\n")) << "written by this program";
  ASSERT_TRUE(Until([&] { return Saw(kTdxW1, TOOL_STATE_CONNECTED) && Saw(kTdxE2, TOOL_STATE_CONNECTED); }))
      << "the registered tools come back";
  EXPECT_EQ("LNVRW1", std::string(RegRecord(kTdxW1).name));
  EXPECT_EQ(0, ed1::get_fet_len());
  Settle(1000);
  EXPECT_EQ(rows, progrun::TodaysLogRows()) << "nothing logged again";

  // The day's folder handed to the current program, run as a program of its
  // own: it changes nothing (it adds its factory sounds), and its reader
  // takes this program's rows.
  DropScreens();
  driver.reset();
  EwDone();
  running = false;
  handoff::Files earlier = handoff::Snapshot();
  ASSERT_NO_FATAL_FAILURE(handoff::RunProgram(QTDAPP_BIN));
  EXPECT_EQ((std::map<std::string, std::string>{}), handoff::Changed(earlier, handoff::Snapshot(), "./files/sound"));
  DayLog_t day = read_day_log(progrun::TodaysLog().c_str());
  ASSERT_EQ(rows.size(), day.count);
  for (size_t i = 0; i < rows.size(); i++) {
    FetItem_t item{};
    ASSERT_TRUE(day.Get(i, &item));
    EXPECT_EQ(0, item.kind) << i;
    EXPECT_STREQ(want[i].job, item.job_name) << i;
    EXPECT_STREQ(want[i].tool, item.tool_name) << i;
    EXPECT_EQ(std::stoi(want[i].status), item.values[11]) << i;
  }
}

}  // namespace

// Results that a tool sends while the job manager or its step editor is open:
// acknowledged on the tool, and then written to the CSV log and the history
// once each, through the real device layer and toolsim on loopback.
#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "gui/page/job/job_manager.hpp"
#include "native/job.h"
#include "native/operation.h"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/program_run.hpp"

namespace {

class JobManagerTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    jm.reset();
    GuiToolsEnv::TearDown();
  }
  // One tool, registered and connected; then the GUI on the device object.
  void Connect() {
    AddTool("K1", 2);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    StartApp();
    Operation_Init();
    g_mkdir_with_parents("files/job", 0755);
    load_job();
    ASSERT_EQ(1, Application::Device()->GetTdxToolConn(0));
  }
  // CSV rows of today's log, without the header.
  int LoggedRows() {
    std::string text = g_file_test(progrun::TodaysLog().c_str(), G_FILE_TEST_EXISTS)
                           ? test::ReadFile(progrun::TodaysLog())
                           : std::string();
    int lines = (int)std::count(text.begin(), text.end(), '\n');
    return lines > 0 ? lines - 1 : 0;
  }

  Core::Ref<Page::JobManager> jm;
};

TEST_F(JobManagerTools, LiveResultsAreAcknowledgedAndLoggedOnceWhileTheJobScreensAreOpen) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto dev = Application::Device();

  // Opening the job manager turns the tool's results on (mode 2).
  jm = Core::New<Page::JobManager>();
  app->PresentDialog(jm);
  EXPECT_EQ(2, sim.Reg(1, 4015));

  toolsim::Result r;
  r.status = 1;
  r.target = 1200;
  r.converted = 1210;
  r.screw = 1;
  sim.Fasten(1, r);
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) == 1 && get_fet_len() == 1; }));
  EXPECT_EQ(0, sim.Unacked(1));
  EXPECT_EQ(1, LoggedRows());
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(0, &item));
  EXPECT_STREQ("KJK1", item.tool_name);  // the registered name: family and serial
  EXPECT_EQ(1210, item.values[FET_CTORQUE]);

  // With the step editor over it, the step editor takes the result: once.
  ASSERT_EQ(0, dev->JobCreateNew(u"job"));
  jm->RefreshJobs();
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
  ASSERT_TRUE(jm->StepEditor);
  r.status = 2;
  r.screw = 2;
  sim.Fasten(1, r);
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) == 2 && get_fet_len() == 2; }));
  for (int i = 0; i < 20; i++) GuiPass();
  EXPECT_EQ(2, get_fet_len());
  EXPECT_EQ(2, LoggedRows());
  EXPECT_EQ(0, sim.Unacked(1));

  // A barcode read by the tool goes into a barcode delay shown in the editor.
  auto se = jm->StepEditor;
  test::TapHandler(*se->AddButtons[3]->Touch);
  ASSERT_TRUE(se->Delay->Visible());
  se->Delay->OnSetDelayType(2);
  toolsim::Result code;
  code.status = 7;
  code.barcode = "LOT-9";
  sim.Fasten(1, code);
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) == 3; }));
  for (int i = 0; i < 20; i++) GuiPass();
  EXPECT_EQ(u"LOT-9", se->Delay->CodeBox->OnGetString());
  EXPECT_EQ(0, se->Delay->BarcodeRange);
  EXPECT_EQ(3, get_fet_len());

  // Home: the tool's results are off again.
  jm->BackHome(nullptr);
  EXPECT_EQ(0, sim.Reg(1, 4015));
}

// Results stored while no screen listened: the job manager offers them in
// the backup data manager and logs each fetched one once, also while the step
// editor is open above it; "Cancel" there closes the job manager.
TEST_F(JobManagerTools, StoredResultsAreFetchedThroughTheBackupDataManager) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto dev = Application::Device();
  dev->OnSetBackupManager(true);
  toolsim::Result r;
  r.status = 1;
  for (int i = 1; i <= 3; i++) {
    r.screw = (uint16_t)i;
    sim.Fasten(1, r);
  }
  ASSERT_EQ(3, sim.Stored(1));

  // Opening: the manager comes 100 ms later, the tool's connection stays off.
  bool left = false;
  jm = Core::New<Page::JobManager>();
  jm->OnBack = Core::Slot::Function([&](Core::Object*) { left = true; });
  app->PresentDialog(jm);
  EXPECT_EQ(0, sim.Reg(1, 4015));
  ASSERT_TRUE(GuiUntil([&] { return jm->Results->ManagerOpen(); }));
  auto m = jm->Results->BackupManagerPopup;
  auto row = m->Row(0);
  ASSERT_TRUE(row);
  EXPECT_EQ(3, row->PP_no_data);

  // The step editor is open over the job manager when the transfer runs.
  ASSERT_EQ(0, dev->JobCreateNew(u"job"));
  jm->RefreshJobs();
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
  ASSERT_TRUE(jm->StepEditor);
  row->OnSetPP_backup(1);
  jm->Results->CloseBackupManager(m->OkButton.get());
  EXPECT_EQ(1, sim.Reg(1, 4015)) << "the tool sends what it stored";
  ASSERT_TRUE(GuiUntil([&] { return !jm->Results->ManagerOpen(); }));
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) == 3; }));
  for (int i = 0; i < 20; i++) GuiPass();
  EXPECT_EQ(3, get_fet_len());
  EXPECT_EQ(3, LoggedRows());
  EXPECT_EQ(0, sim.Stored(1));
  EXPECT_EQ(0, sim.Unacked(1));
  EXPECT_EQ(0, dev->PendingResults[0]);
  EXPECT_FALSE(left);

  // A new screen with stored results again: "Cancel" turns every connection off
  // and leaves the job manager.
  jm->CancelStepEditor(nullptr);
  jm->BackHome(nullptr);
  EXPECT_TRUE(left);
  app->DismissDialog(jm);
  left = false;
  sim.Fasten(1, r);
  ASSERT_EQ(1, sim.Stored(1));
  jm = Core::New<Page::JobManager>();
  jm->OnBack = Core::Slot::Function([&](Core::Object*) { left = true; });
  app->PresentDialog(jm);
  ASSERT_TRUE(GuiUntil([&] { return jm->Results->ManagerOpen(); }));
  jm->Results->CloseBackupManager(jm->Results->BackupManagerPopup->CancelButton.get());
  EXPECT_TRUE(left);
  EXPECT_EQ(0, sim.Reg(1, 4015));
  EXPECT_EQ(1, sim.Stored(1)) << "kept on the tool";
  EXPECT_EQ(3, get_fet_len());
}

}  // namespace

// A job made on the job manager and step editor screens, run on the job-mode
// operation screen with a toolsim tool, all through the home screen and the
// real device layer: its results judged, the output driven, and each result
// in the CSV log and the history once.
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/unit/select_job.hpp"
#include "native/job.h"
#include "native/operation.h"
#include "tests/integration/gui_tools_env.hpp"

namespace {

using Core::ToUtf8;
using Page::Home;

class JobMadeAndRun : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    home.reset();
    job_free();
    GuiToolsEnv::TearDown();
  }
  void Press(const Core::View& v) {
    Tap(v);
    driver->RunUntilIdle();
  }
  bool TapText(const std::string& text) {
    bool found = driver->TapText(text);
    driver->RunUntilIdle();
    return found;
  }
  Core::Ref<Home> home;
};

// The list's row i, tapped at its centre.
template <class List>
void TapItem(Core::TestDriver& d, const List& list, int i) {
  d.Tap(list->AbsoluteOrigin() + list->GetItemRect(i).Center() - list->Bounds().Origin());
  d.RunUntilIdle();
}

TEST_F(JobMadeAndRun, AJobMadeOnTheScreensRunsWithAToolAndItsResultsAreLogged) {
  AddTool("K1", 2);
  StartAll();
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
  setting = dft_setting;
  MakeOutputFiles();
  g_mkdir_with_parents("files/job", 0755);
  Operation_Init();
  load_job();
  StartAppWithDriver();
  auto dev = Application::Device();
  dev->nativeServices.sound = [](int) {};
  dev->OnSetBackupManager(false);
  InstallMap("KJ.xml");
  home = app->Home;
  driver->RunUntilIdle();
  const std::u16string tool = dev->GetTdxToolName(0);
  ASSERT_FALSE(tool.empty());

  // Log in and open the job manager.
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  ASSERT_TRUE(TapText("Login"));
  ASSERT_TRUE(home->Password);
  home->Password->TextBox->OnSetString(u"2468");
  Press(*home->Password->OkButton);
  ASSERT_TRUE(TapText("Job Manager"));
  auto jm = std::dynamic_pointer_cast<Page::JobManager>(home->OpenScreen(Home::JobManager));
  ASSERT_TRUE(jm);

  // A new job "Door".
  ASSERT_TRUE(TapText("New"));
  ASSERT_TRUE(jm->Popups.InputName);
  jm->Popups.InputName->TextBox->OnSetString(u"Door");
  Press(*jm->Popups.InputName->OkButton);
  ASSERT_EQ(1, jm->List->NoOfItems());
  TapItem(*driver, jm->List, 0);
  ASSERT_TRUE(TapText("Edit"));
  auto se = jm->StepEditor;
  ASSERT_TRUE(se);

  // Fastening: the tool, preset 1, two screws.
  Press(*se->AddButtons[0]);
  auto& f = se->Fastening;
  Press(*f->ToolBox);
  ASSERT_TRUE(f->SelectTool);
  TapItem(*driver, f->SelectTool->List, 0);
  EXPECT_EQ(tool, f->ToolBox->Text->GetString());
  Press(*f->PresetBox);
  ASSERT_TRUE(f->SelectPreset);
  Press(*f->SelectPreset->Buttons[0]);
  while (f->OnGetScrewCount() < 2) Press(*f->ScrewBar->PlusTouch);
  // Output: output 3 held high.
  Press(*se->AddButtons[2]);
  Press(*se->Output->Row(2)->CheckBox);
  Press(*se->Output->Row(2)->TypeButtons[1]);
  // Delay: a time, so the output can be seen before the job ends.
  Press(*se->AddButtons[3]);
  Press(*se->Delay->TimeBar->PlusTouch);
  ASSERT_EQ(3, se->List->NoOfItems());
  Press(*se->SaveButton);
  ASSERT_TRUE(se->Popups.Confirm);
  Press(*se->Popups.Confirm->OkButton);
  EXPECT_FALSE(jm->StepEditor);
  // The test keeps both screens: once closed they take no results.
  Press(*jm->HomeButton);
  EXPECT_FALSE(home->OpenScreen(Home::JobManager));

  // Job mode: the job chosen on the operation screen.
  ASSERT_TRUE(TapText("Operation"));
  auto page = std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
  ASSERT_TRUE(page);
  ASSERT_TRUE(TapText("Open Job"));
  ASSERT_TRUE(page->JobSelector);
  ASSERT_TRUE(TapText("Door"));
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepTdx == 0; }));
  ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4001) == 0; })) << "the step's tool unlocked";

  // OK, NG, OK: two screws done, the NG not counted.
  auto send = [&](const toolsim::Result& r) {
    int before = get_fet_len();
    sim.Fasten(1, r);
    ASSERT_TRUE(GuiUntil([&] { return get_fet_len() == before + 1; }));
    for (int i = 0; i < 10; i++) GuiPass();
    EXPECT_EQ(before + 1, get_fet_len()) << "logged once";
  };
  send(tools_env::Res(1, 1, 1262));
  EXPECT_EQ(1, page->ScrewDone);
  send(tools_env::Res(2, 2, 1603, 104));
  EXPECT_EQ(1, page->ScrewDone);
  send(tools_env::Res(1, 2, 1251));
  // The output step, then the delay with output 3 high.
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 2; }));
  EXPECT_EQ(1, Out(2));
  ASSERT_TRUE(GuiUntil([&] { return page->DisplayJobResult == 1; }));
  EXPECT_EQ(0, page->JobNg);
  EXPECT_EQ(2, page->JobScrewDone);
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) == 3; }));
  for (int i = 0; i < 20; i++) GuiPass();

  // Each result once in the log and the history, with the job, step and tool.
  auto rows = CsvRows();
  ASSERT_EQ(3u, rows.size());
  ASSERT_EQ(3, get_fet_len());
  const int status[] = {1, 2, 1};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ("Door", rows[(size_t)i][1]) << i;
    EXPECT_EQ("fastening-1", rows[(size_t)i][2]) << i;
    EXPECT_EQ(ToUtf8(tool), rows[(size_t)i][4]) << i;
    EXPECT_EQ(std::to_string(status[i]), rows[(size_t)i][16]) << i;
    FetItem_t item{};
    ASSERT_TRUE(fet_get_item(i, &item));
    EXPECT_STREQ("Door", item.job_name) << i;
    EXPECT_STREQ("fastening-1", item.step_name) << i;
    EXPECT_EQ(status[i], item.values[FET_STATUS]) << i;
  }
}

}  // namespace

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
#include "tests/integration/job_screens.hpp"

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
 public:
  // Touches, each followed by running the screens (used by the job-making helpers).
  void Press(const Core::View& v) {
    Tap(v);
    driver->RunUntilIdle();
  }
  bool TapText(const std::string& text) {
    bool found = driver->TapText(text);
    driver->RunUntilIdle();
    return found;
  }
  template <class List>
  void TapItem(const List& list, int i) {
    driver->Tap(list->AbsoluteOrigin() + list->GetItemRect(i).Center() - list->Bounds().Origin());
    driver->RunUntilIdle();
  }

 protected:
  Core::Ref<Home> home;
};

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
  // The job "Door": two screws of the tool on preset 1, output 3 held high,
  // then a 1 s delay so the output can be seen before the job ends.
  Core::Ref<Page::JobManager> jm;
  Core::Ref<Page::StepEditor> se;
  ASSERT_NO_FATAL_FAILURE(jobscreens::NewJob(*this, *home, u"Door", jm, se));
  ASSERT_NO_FATAL_FAILURE(jobscreens::AddFastening(*this, *se, 0, 0, 2));
  EXPECT_EQ(tool, se->Fastening->ToolBox->Text->GetString());
  Press(*se->AddButtons[2]);
  Press(*se->Output->Row(2)->CheckBox);
  Press(*se->Output->Row(2)->TypeButtons[1]);
  Press(*se->AddButtons[3]);
  Press(*se->Delay->TimeBar->PlusTouch);
  ASSERT_EQ(3, se->List->NoOfItems());
  // The test keeps both screens: once closed they take no results.
  ASSERT_NO_FATAL_FAILURE(jobscreens::SaveAndGoHome(*this, *home, *jm));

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

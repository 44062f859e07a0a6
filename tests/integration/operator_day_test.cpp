// One operator's day on the whole controller: the program's own start-up and
// main loop with its real screens, driven through the kit's test driver, in a
// network namespace with simulated tools on eth0 and wlan0. Needs root.
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/operation_history.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "kit/testing/driver.hpp"
#include "native/io.h"
#include "tests/integration/job_screens.hpp"
#include "tests/integration/program_env.hpp"
#include "tests/support/entry.hpp"

namespace {

using namespace e2e;
using Core::ToUtf8;
using Page::Home;

class OperatorDay : public ProgramEnv {
 protected:
  void SetUp() override {
    ProgramEnv::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    root = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
    ASSERT_TRUE(root && root->Home);
    home = root->Home;
    // The kit's test driver on the program's root; its clock follows the real
    // one, so the services' timing and the screens' timers agree.
    driver = std::make_unique<Core::TestDriver>(root, Core::Clock::Now());
    realStart = progrun::NowUs();
    clockStart = Core::Clock::Now();
    eachPass = [this] { Track(); };
  }
  void TearDown() override {
    withoutJob.reset();
    history.reset();
    jm.reset();
    home.reset();
    root.reset();
    ProgramEnv::TearDown();
    driver.reset();
    Core::Clock::UseVirtual(false);
  }
  // The outputs and inputs as kernel files under the test root.
  void PrepareRoot() override {
    for (int p = 0; p < GPIO_PORTS; p++)
      for (uint32_t n : {gpio_out_no[p], gpio_in_no[p]}) {
        std::string d = Gpio(n);
        g_mkdir_with_parents(d.c_str(), 0755);
        test::WriteFile(d + "/value", "0\n");
      }
  }
  std::string Gpio(uint32_t n) const { return dir / ("root/sys/class/gpio/gpio" + std::to_string(n)); }
  // Moves the screens' clock up to the real one (taps may have run it ahead).
  void Track() {
    int64_t want = clockStart + (progrun::NowUs() - realStart) / 1000;
    if (want > Core::Clock::Now()) Core::Clock::Advance(want - Core::Clock::Now());
  }
  bool Until(const std::function<bool()>& pred, int ms = 15000) { return Run(pred, ms); }
  // Runs the program for ms; taps are that far apart, never a rapid series.
  void Settle(int ms = 400) {
    int64_t end = progrun::NowUs() + (int64_t)ms * 1000;
    Until([&] { return progrun::NowUs() >= end; }, ms + 1000);
  }
 public:
  // Touches, each followed by running the screens (used by the job-making helpers).
  bool TapText(const std::string& text) {
    Track();
    bool found = driver->TapText(text);
    Settle();
    return found;
  }
  void Press(const Core::View& v) {
    Track();
    test::TouchView(*driver, v);
    Settle();
  }
  template <class List>
  void TapItem(const List& list, int i) {
    Track();
    driver->Tap(list->AbsoluteOrigin() + list->GetItemRect(i).Center() - list->Bounds().Origin());
    Settle();
  }

 protected:
  // Input port p raised or lowered, as the GPIO service reports it.
  void SetInput(int p, bool level) {
    test::WriteFile(Gpio(gpio_in_no[p]) + "/value", level ? "1\n" : "0\n");
    EwDriver_PushMsgQ_RecvInput(p, level);
  }
  int Out(int p) const { return test::ReadFile(Gpio(gpio_out_no[p]) + "/value") == "1\n"; }
  // A result of tool n, waited for until the history holds it.
  void Fasten(int n, uint16_t status, uint16_t screw, uint16_t error = 0) {
    int before = get_fet_len();
    toolsim::Result r;
    r.status = status;
    r.screw = screw;
    r.target = 1200;
    r.converted = status == 1 ? 1210 : 1530;
    r.error = error;
    sim.Fasten(n, r);
    ASSERT_TRUE(Until([&] { return get_fet_len() == before + 1; })) << "result of tool " << n;
  }
  void Login() {
    ASSERT_TRUE(TapText("Login"));
    ASSERT_TRUE(home->Password);
    home->Password->TextBox->OnSetString(u"1");  // the default login password
    Press(*home->Password->OkButton);
    ASSERT_TRUE(home->AdminMenu) << "logged in";
  }
  // The job "Door" made on the job manager: two screws of W1 on preset 1,
  // then wait for input 1, then output 3 held high.
  void MakeJob() {
    Core::Ref<Page::StepEditor> se;
    ASSERT_NO_FATAL_FAILURE(jobscreens::NewJob(*this, *home, u"Door", jm, se));
    ASSERT_NO_FATAL_FAILURE(jobscreens::AddFastening(*this, *se, kTdxW1, 0, 2));
    ASSERT_EQ(u"LNVRW1", se->Fastening->ToolBox->Text->GetString());
    Press(*se->AddButtons[1]);
    Press(*se->Input->Row(0)->CheckBox);
    Press(*se->AddButtons[2]);
    Press(*se->Output->Row(2)->CheckBox);
    Press(*se->Output->Row(2)->TypeButtons[1]);
    ASSERT_EQ(3, se->List->NoOfItems());
    ASSERT_NO_FATAL_FAILURE(jobscreens::SaveAndGoHome(*this, *home, *jm));
  }

  Core::Ref<Application::Application> root;
  Core::Ref<Home> home;
  std::unique_ptr<Core::TestDriver> driver;
  int64_t realStart = 0, clockStart = 0;
  Core::Ref<Page::JobManager> jm;
  Core::Ref<Page::OperationHistory> history;
  Core::Ref<Page::OperationWithoutJob> withoutJob;
};

TEST_F(OperatorDay, JobAndFreeFasteningWithADroppedToolAllLoggedOnce) {
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());
  auto dev = Application::Device();
  ASSERT_NO_FATAL_FAILURE(Login());
  ASSERT_NO_FATAL_FAILURE(MakeJob());

  // Job mode: the job chosen on the operation screen.
  ASSERT_TRUE(TapText("Operation"));
  page = std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
  ASSERT_TRUE(page);
  ASSERT_TRUE(TapText("Open Job"));
  ASSERT_TRUE(page->JobSelector);
  ASSERT_TRUE(TapText("Door"));
  ASSERT_TRUE(Until([&] { return page->Sdx == 0 && page->StepTdx == kTdxW1 && sim.Reg(kW1, 4001) == 0; }));
  EXPECT_EQ(1, sim.Reg(kE2, 4001)) << "the other tool locked";

  // OK, then NG (not counted).
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 2, 2, 17));
  EXPECT_EQ(1, page->ScrewDone);

  // W1 drops off the network mid-job and keeps its next result.
  sim.SetSilent(kW1, true);
  ASSERT_TRUE(Until([&] { return RegRecord(kTdxW1).state != TOOL_STATE_CONNECTED; })) << "W1 lost";
  toolsim::Result stored;
  stored.status = 1;
  stored.screw = 2;
  stored.converted = 1205;
  sim.Fasten(kW1, stored);
  ASSERT_EQ(1, sim.Stored(kW1));
  int before = get_fet_len();
  // Back on the network: the stored result is fetched and logged once.
  InFar([&] { sim.SetSilent(kW1, false); });
  ASSERT_TRUE(Until([&] { return get_fet_len() == before + 1 && sim.Stored(kW1) == 0; }, 20000));
  Settle(1000);
  EXPECT_EQ(before + 1, get_fet_len());

  // The step is done; the input step waits for input 1.
  ASSERT_TRUE(Until([&] { return page->Sdx == 1; }));
  SetInput(0, true);
  ASSERT_TRUE(Until([&] { return Out(2) == 1; })) << "output 3 high";
  ASSERT_TRUE(Until([&] { return page->DisplayJobResult == 1; }));
  EXPECT_EQ(0, page->JobNg);
  SetInput(0, false);

  // Back home, then without-job mode with E2 as the current tool.
  Settle(2500);
  ASSERT_TRUE(TapText("Back Home"));
  ASSERT_TRUE(page->Confirm) << "the job is still loaded";
  Press(*page->Confirm->OkButton);
  ASSERT_FALSE(home->OpenScreen(Home::OperationWithJob));
  page.reset();
  dev->OnSetOpmode(1);
  dev->OnSetCurrTdx(kTdxE2);
  ASSERT_TRUE(TapText("Operation"));
  withoutJob = std::dynamic_pointer_cast<Page::OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob));
  ASSERT_TRUE(withoutJob);
  ASSERT_TRUE(Until([&] { return sim.Reg(kE2, 4001) == 0; })) << "E2 unlocked";
  ASSERT_NO_FATAL_FAILURE(Fasten(kE2, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Fasten(kE2, 2, 2, 5));

  // Every result once: CSV rows and history items alike, in order.
  Settle(1000);
  struct Want {
    const char* job;
    const char* tool;
    const char* status;
  } want[] = {{"Door", "LNVRW1", "1"}, {"Door", "LNVRW1", "2"}, {"Door", "LNVRW1", "1"},
              {"", "KWVE2", "1"},      {"", "KWVE2", "2"}};
  auto rows = progrun::TodaysLogRows();
  ASSERT_EQ(5u, rows.size());
  ASSERT_EQ(5, get_fet_len());
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ(want[i].job, rows[i][1]) << i;
    EXPECT_EQ(want[i].tool, rows[i][4]) << i;
    EXPECT_EQ(want[i].status, rows[i][16]) << i;
    FetItem_t item{};
    ASSERT_TRUE(fet_get_item((int)i, &item));
    EXPECT_STREQ(want[i].job, item.job_name) << i;
    EXPECT_STREQ(want[i].tool, item.tool_name) << i;
    EXPECT_EQ(rows[i][0], item.time) << i;
  }
  EXPECT_EQ(3, sim.Acks(kW1));
  EXPECT_EQ(2, sim.Acks(kE2));
}

}  // namespace

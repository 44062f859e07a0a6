// The job-mode operation screen opened from the home screen: jobs of each step
// kind run by the sequencer on the virtual clock, with the digital inputs and
// outputs as sysfs files under the test root, the end of the job with its
// outputs and result, restart and release, and the loading errors.
#include <functional>

#include "gui/page/job/screw_position.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/unit/bitmap.hpp"
#include "native/io.h"
#include "native/result_status.h"
#include "native/xml.h"
#include "tests/support/canvas.hpp"
#include "tests/support/gpio.hpp"
#include "native/job.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/own_process.hpp"
#include "tests/support/images.hpp"

namespace {

using Page::Home;
using Page::OperationWithJob;
using test::stubs;

constexpr int kOk = 0, kNg = 1, kEtc = 2;

class OperationWithJobTest : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    test::MakeGpioFiles(dir / "root", true);
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
  }
  void TearDown() override {
    page.reset();
    job_free();
    ScreensFixture::TearDown();
  }
  std::string Gpio(uint32_t n) const { return test::GpioDir(dir / "root", n); }
  // Output port p's level as the kernel file holds it.
  int Out(int p) const { return test::ReadFile(Gpio(gpio_out_no[p]) + "/value") == "1\n" ? 1 : 0; }
  // Input port p changes: its file, then the event the GPIO watch sends.
  void In(int p, int level) {
    test::WriteFile(Gpio(gpio_in_no[p]) + "/value", level ? "1\n" : "0\n");
    EwDriver_PushMsgQ_RecvInput(p, level);
    EwDriver_ProcessData();
    driver->RunFor(1);
  }

  // A job made through the job store: each fill call edits one new step.
  using Fill = std::function<void(Step_t&)>;
  int32_t MakeJob(const std::string& name, const std::vector<std::pair<int, Fill>>& steps) {
    EXPECT_EQ(0, dev->JobCreateNew(Core::S(name)));
    int32_t jdx = dev->GetJobsLen() - 1;
    EXPECT_EQ(0, dev->JobLoad(jdx));
    for (auto& [kind, fill] : steps) {
      dev->StepCreateNew(kind);
      if (fill) fill(*get_step(dev->GetStepsLen() - 1));
    }
    EXPECT_EQ(0, dev->JobSave(jdx));
    dev->JobFree();
    return jdx;
  }
  static Fill Message(const char* line) {
    return [line](Step_t& s) { g_strlcpy(s.message.lines[0], line, sizeof s.message.lines[0]); };
  }
  static Fill Delay(uint32_t value, uint32_t unit) {
    return [value, unit](Step_t& s) {
      s.delay.kind = 0;
      s.delay.time.value = value;
      s.delay.time.unit = unit;
    };
  }
  static Fill Input(uint32_t mode, std::vector<int> inputs) {
    return [mode, inputs](Step_t& s) {
      s.input.mode = mode;
      for (int i : inputs) s.input.inputs[i] = 1;
    };
  }
  static Fill Fastening(const char* tool, uint32_t screws) {
    return [tool, screws](Step_t& s) {
      g_strlcpy(s.fasten.tool_name, tool, sizeof s.fasten.tool_name);
      s.fasten.screws = screws;
    };
  }

  // The home screen opens the job-mode screen for the Operation tile.
  void Open() {
    dev->OnSetOpmode(0);
    Start();
    home->PresentOperation2(nullptr);
    driver->RunUntilIdle();
    page = std::dynamic_pointer_cast<OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
    ASSERT_TRUE(page);
  }
  // The program starts with "Operation mode on boot" into this default job.
  void StartInto(const char16_t* job) {
    dev->OnSetAutoStartJobOnBoot(true);
    dev->SetDefaultJobName(job);
    Start();
    dev->TriggerEwInitDone();
    driver->Pass();
    page = std::dynamic_pointer_cast<OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
    ASSERT_TRUE(page);
  }
  void Run(int64_t ms) { driver->RunFor(ms); }
  std::string Text(const Core::Ref<Views::Text>& t) const { return Core::ToUtf8(t->GetString()); }
  // The panel shown (0 fastening .. 4 message), -1 none.
  int ShownPanel() const {
    Core::Ref<Core::Group> panels[] = {page->FasteningPanel, page->InputPanel, page->OutputPanel, page->DelayPanel,
                                       page->MsgPanel};
    int shown = -1;
    for (int k = 0; k < 5; k++)
      if (panels[k]->Visible()) {
        EXPECT_EQ(-1, shown) << "two panels shown";
        shown = k;
      }
    return shown;
  }

  // Answers the open confirmation with OK (no time passes).
  void ConfirmOk() {
    ASSERT_TRUE(page->Confirm);
    int64_t gap = driver->TapGap;
    driver->TapGap = 0;
    Touch(*page->Confirm->OkButton);
    driver->TapGap = gap;
  }

  Core::Ref<OperationWithJob> page;
};

TEST_F(OperationWithJobTest, TheOperationTileOpensItAndBackHomeClosesIt) {
  setting.io.output[9] = 7;  // Ready
  dev->OnSetDispJobReset(false);
  dev->SetSysOutLevel(7, 1);
  Open();
  EXPECT_EQ(2, dev->CurrPage);
  EXPECT_EQ(-1, page->Jdx);
  EXPECT_EQ(1, page->OutFuncCount[7]);
  EXPECT_FALSE(page->ResetJobButton->Visible());
  EXPECT_TRUE(page->ResetStepButton->Visible());
  EXPECT_EQ(0, ShownPanel());  // the empty fastening panel until the first switch
  EXPECT_TRUE(page->JobName->OnGetString().empty());
  for (auto* label : {"Open Job", "Log", "Previous Job", "Next Job", "Full Screen", "Back Home", "Back", "Skip",
                      "Reset Step", "No", "Type", "Name"})
    EXPECT_TRUE(Shown(label)) << label;

  // Log shows the history panel as a dialog of the screen; its close dismisses it.
  ASSERT_TRUE(TapText("Log"));
  driver->RunUntilIdle();
  EXPECT_TRUE(page->IsDialog(page->History.get()));
  int taps = Sounds(3);
  page->OffLogSlot(nullptr);
  driver->RunUntilIdle();
  EXPECT_FALSE(page->IsDialog(page->History.get()));
  EXPECT_EQ(taps + 1, Sounds(3));

  ASSERT_TRUE(TapText("Back Home"));
  driver->RunUntilIdle();
  EXPECT_FALSE(home->OpenScreen(Home::OperationWithJob));
  EXPECT_EQ(0, dev->CurrPage);
  EXPECT_EQ(1, Out(9)) << "leaving without a job leaves Ready as it was";
}

TEST_F(OperationWithJobTest, AutoStartOpensTheScreenWithTheDefaultJob) {
  MakeJob("Other", {{STEP_MESSAGE, Message("x")}});
  MakeJob("Door", {{STEP_INPUT, Input(0, {1})}});
  ASSERT_NO_FATAL_FAILURE(StartInto(u"Door"));
  EXPECT_EQ(1, page->Jdx);
  EXPECT_EQ("Door", Core::ToUtf8(page->JobName->OnGetString()));
  Run(150);
  EXPECT_EQ(1, ShownPanel());
}

// The start into the default job opens the screen as its tile does: the
// tool's map, not read before, explains an NG's code, and keeps doing so
// after the job is opened again.
TEST_F(OperationWithJobTest, AStartIntoTheJobExplainsAnNgByTheToolsMap) {
  if (test::RanInOwnProcess()) return;  // the maps are read once per process
  ASSERT_EQ(0, xml_IsParsingDone());
  g_mkdir_with_parents("xmap", 0755);
  test::WriteFile("xmap/KJ.xml", test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/KJ.xml"));
  AddTool("Front door left", "A1B2C3D4", 2, 3201, 0);
  const int32_t jdx = MakeJob("Door", {{STEP_FASTENING, Fastening("Front door left", 3)}});
  ASSERT_NO_FATAL_FAILURE(StartInto(u"Door"));
  ASSERT_EQ(jdx, page->Jdx);
  Run(150);
  auto ng = Core::New<Unit::FastenEventData>();
  ng->ResultStatus = uint16_t(FetStatus::Ng);
  ng->Error = 336;
  page->JudgeResult(ng);
  EXPECT_EQ("E336 : Over torque", Text(page->FasteningPanel->ErrorText));
  page->JobLoad(jdx);  // as "Open Job" does
  Run(150);
  page->JudgeResult(ng);
  EXPECT_EQ("E336 : Over torque", Text(page->FasteningPanel->ErrorText));
}

// Back home gives back the job's work picture and what was kept of the
// pictures the screen's views painted; opened again, the screen shows the
// picture again and gives it back again.
TEST_F(OperationWithJobTest, BackHomeGivesBackTheWorkPictureAndWhatWasKeptForTheScreen) {
  AddTool("Front door left", "A1B2C3D4", 2, 3201, 0);
  g_mkdir_with_parents("files/image", 0755);
  test::WritePng("files/image/part.png", 400, 256, {PNG_COLOR_TYPE_RGB, 8}, [](int x, int y, uint16_t* v) {
    v[0] = x & 0xFF;
    v[1] = y & 0xFF;
    v[2] = 0x80;
  });
  int32_t jdx = MakeJob("Door", {{STEP_FASTENING, [](Step_t& s) {
                                    g_strlcpy(s.fasten.tool_name, "Front door left", sizeof s.fasten.tool_name);
                                    s.fasten.screws = 2;
                                    s.fasten.use_image = 1;
                                    g_strlcpy(s.fasten.image, "files/image/part.png", sizeof s.fasten.image);
                                  }}});
  // The pictures kept by all named bitmaps.
  auto kept = [] {
    size_t n = 0;
    for (auto& name : Resources::BitmapNames()) n += Resources::GetBitmap(name)->KeptCount();
    return n;
  };
  dev->OnSetOpmode(0);
  Start();
  driver->RunUntilIdle();
  const size_t before = kept();
  auto picture = Bitmap::BitmapOperImageView();
  for (int round = 1; round <= 2; round++) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_TRUE(TapText("Operation"));
    driver->RunUntilIdle();
    page = std::dynamic_pointer_cast<OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
    ASSERT_TRUE(page);
    page->JobLoad(jdx);
    driver->RunFor(300);
    // The step shows its picture over the whole screen (the screen opens in full-screen mode).
    ASSERT_TRUE(page->ImageView->Visible());
    EXPECT_FALSE(picture->IsEmpty());
    EXPECT_EQ(1u, picture->KeptCount()) << "the picture scaled to the screen";
    page->OnSetFullScreenMode(false);
    driver->RunUntilIdle();
    ASSERT_TRUE(TapText("Back Home"));
    ConfirmOk();
    driver->RunUntilIdle();
    ASSERT_FALSE(home->OpenScreen(Home::OperationWithJob));
    page.reset();
    driver->RunUntilIdle();
    EXPECT_TRUE(picture->IsEmpty());
    EXPECT_EQ(0u, picture->KeptCount());
    EXPECT_EQ(before, kept()) << "nothing kept for the closed screen";
  }
}

// A job of message steps runs through at 100 ms a step and ends with
// "Job OK !!!" and the Job OK pulse; then it restarts or is released.
class JobEndTest : public OperationWithJobTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JobEndTest, TheEndOfTheJobRestartsOrReleasesIt) {
  bool restart = GetParam();
  setting.io.output[2] = 5;  // Job OK
  setting.io.output[3] = 7;  // Ready
  setting.io.output[4] = 6;  // Job NG
  dev->OnSetAutoRestartJob(restart);
  int32_t jdx = MakeJob("Three", {{STEP_MESSAGE, Message("one")}, {STEP_MESSAGE, Message("two")},
                                  {STEP_MESSAGE, Message("three")}});
  dev->SetSysOutLevel(7, 1);
  Open();
  page->JobLoad(jdx);
  EXPECT_EQ(0, Out(3)) << "Ready off while a job is loaded";
  EXPECT_EQ(3, page->StepList->NoOfItems());
  Run(100);
  EXPECT_EQ(0, page->Sdx);
  EXPECT_EQ(4, ShownPanel());
  EXPECT_EQ("one", Text(page->MsgPanel->Lines[0]));
  EXPECT_EQ(0, page->StepList->SelectedItem());
  Run(200);
  EXPECT_EQ(2, page->Sdx);
  EXPECT_EQ("three", Text(page->MsgPanel->Lines[0]));
  int oks = Sounds(kOk);
  Run(100);
  EXPECT_EQ(oks + 1, Sounds(kOk));
  EXPECT_TRUE(Shown("Job OK !!!"));
  EXPECT_EQ(1, page->DisplayJobResult);
  EXPECT_EQ(1, Out(2));
  EXPECT_EQ(0, Out(4));
  Run(100);
  EXPECT_EQ(0, Out(2)) << "a 100 ms pulse";
  Run(1899);
  EXPECT_TRUE(Shown("Job OK !!!"));
  Run(1);
  EXPECT_FALSE(Shown("Job OK !!!"));
  if (restart) {
    EXPECT_EQ(jdx, page->Jdx);
    EXPECT_EQ(-1, page->Sdx);
    for (int p = 0; p < 16; p++) EXPECT_EQ(0, Out(p)) << p;
    Run(100);
    EXPECT_EQ(0, page->Sdx);
    EXPECT_EQ(0, Out(3)) << "Ready is never set between runs";
  } else {
    EXPECT_EQ(-1, page->Jdx);
    EXPECT_EQ(0, page->StepList->NoOfItems());
    EXPECT_EQ(-1, ShownPanel());
    EXPECT_TRUE(page->JobName->OnGetString().empty());
    EXPECT_EQ(1, Out(3)) << "Ready stays on until the next job";
    Run(500);
    EXPECT_EQ(1, Out(3));
  }
}

INSTANTIATE_TEST_SUITE_P(RestartOrRelease, JobEndTest, ::testing::Bool());

TEST_F(OperationWithJobTest, AnNgRunEndsWithJobNg) {
  setting.io.output[4] = 6;  // Job NG
  int32_t jdx = MakeJob("Ng", {{STEP_INPUT, Input(0, {1})}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  int ngs = Sounds(kNg);
  page->SkipSlot(nullptr);  // skipping an input step makes the job NG
  ConfirmOk();
  Run(100);
  EXPECT_TRUE(Shown("Job NG !!!"));
  EXPECT_EQ(0, page->DisplayJobResult);
  EXPECT_EQ(ngs + 1, Sounds(kNg));
  EXPECT_EQ(1, Out(4));
}

// A step's tool name shows as the job holds it, on the panel and in the
// warning that no registered tool bears it.
TEST_F(OperationWithJobTest, AStepsToolNameShowsAsItIs) {
  int32_t jdx = MakeJob("Marks", {{STEP_FASTENING, Fastening("KJ%1~^{clr1}", 1)}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  EXPECT_EQ("KJ%1~^{clr1}  /  P1", Core::TextOf(*page->FasteningPanel->ToolText));
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ("The tool of this step could not be found.\n\nKJ%1~^{clr1}", Core::TextOf(*page->Dialog1->Message));
}

TEST_F(OperationWithJobTest, EdgeInputStepWaitsForEachOfItsPlainInputs) {
  setting.io.input[3] = 9;  // Skip: listed by name, not waited for
  int32_t jdx = MakeJob("In", {{STEP_INPUT, Input(0, {2, 3, 9})}, {STEP_MESSAGE, Message("after")}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  auto& panel = *page->InputPanel;
  EXPECT_EQ(1, ShownPanel());
  EXPECT_EQ("Avtive high", Text(panel.HeaderValue));
  EXPECT_EQ("Logical in", Core::ToUtf8(panel.LineName(2)));
  EXPECT_EQ("Skip", Core::ToUtf8(panel.LineName(3)));
  EXPECT_EQ("Logical in", Core::ToUtf8(panel.LineName(9)));
  EXPECT_EQ("", Core::ToUtf8(panel.LineName(0)));
  EXPECT_TRUE(panel.Lamps[2]->Visible());
  EXPECT_FALSE(panel.Lamps[3]->Visible());
  EXPECT_FALSE(panel.Lamps[0]->Visible());
  EXPECT_EQ(1, Core::FrameOf(*panel.Lamps[2]));
  EXPECT_EQ(2, page->EdgeInputsLeft);
  EXPECT_EQ("both\n", test::ReadFile(Gpio(gpio_in_no[2]) + "/edge"));
  EXPECT_EQ(1, page->StepWaits);

  In(2, 0);  // the wrong level counts nothing
  In(2, 1);
  In(2, 0);
  In(2, 1);  // a second edge of the same input counts once
  EXPECT_EQ(1, page->EdgeInputsLeft);
  EXPECT_EQ(0, Core::FrameOf(*panel.Lamps[2]));
  Run(500);
  EXPECT_EQ(0, page->Sdx) << "still waiting for input 10";
  In(9, 1);
  EXPECT_EQ(0, page->EdgeInputsLeft);
  EXPECT_EQ(0, page->StepWaits);
  Run(100);
  EXPECT_EQ(1, page->Sdx);
  EXPECT_EQ(4, ShownPanel());
  // The plain inputs are not heard after the step.
  EXPECT_FALSE(page->InputHandlers[2]->Enabled);
  EXPECT_TRUE(page->InputHandlers[3]->Enabled) << "a system input is heard from entry on";
}

struct StatusCase {
  uint32_t mode;
  int unmet, met;
  const char* name;
};
class StatusInputTest : public OperationWithJobTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusInputTest, PassesWhenEveryPlainInputHasItsLevel) {
  const auto& c = GetParam();
  test::WriteFile(Gpio(gpio_in_no[4]) + "/value", c.met ? "1\n" : "0\n");  // met already
  test::WriteFile(Gpio(gpio_in_no[6]) + "/value", c.unmet ? "1\n" : "0\n");
  int32_t jdx = MakeJob("Status", {{STEP_INPUT, Input(c.mode, {4, 6})}, {STEP_MESSAGE, Message("after")}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  EXPECT_EQ(c.name, Text(page->InputPanel->HeaderValue));
  EXPECT_EQ(0, Core::FrameOf(*page->InputPanel->Lamps[4]));
  EXPECT_EQ(1, Core::FrameOf(*page->InputPanel->Lamps[6]));
  EXPECT_EQ(1, page->StepWaits);
  In(4, c.unmet);  // input 5 no longer met
  In(6, c.met);
  EXPECT_EQ(1, page->StepWaits);
  EXPECT_EQ(1, Core::FrameOf(*page->InputPanel->Lamps[4]));
  In(4, c.met);
  EXPECT_EQ(0, page->StepWaits);
  Run(100);
  EXPECT_EQ(1, page->Sdx);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StatusInputTest,
                         ::testing::Values(StatusCase{2, 0, 1, "Status high"}, StatusCase{3, 1, 0, "Status low"}),
                         [](const auto& info) { return std::string(info.param.mode == 2 ? "High" : "Low"); });

TEST_F(OperationWithJobTest, AStatusStepWhoseInputsAreMetPassesAtOnce) {
  test::WriteFile(Gpio(gpio_in_no[4]) + "/value", "1\n");
  int32_t jdx = MakeJob("Met", {{STEP_INPUT, Input(2, {4})}, {STEP_INPUT, Input(0, {})}, {STEP_MESSAGE, Message("after")}});
  Open();
  page->JobLoad(jdx);
  Run(300);
  EXPECT_EQ(2, page->Sdx) << "an edge step without plain inputs passes too";
}

TEST_F(OperationWithJobTest, OutputStepSetsAndPulsesItsOutputs) {
  setting.io.output[6] = 1;  // Fastening OK: untouched by the step
  dev->SetSysOutLevel(1, 1);
  dev->SetGpioOutVal(4, 1);  // plain and unused: switched off
  int32_t jdx = MakeJob("Out", {{STEP_OUTPUT,
                                 [](Step_t& s) {
                                   s.output.outputs[0] = 1;  // impulse
                                   s.output.outputs[1] = 1;
                                   s.output.values[1] = 1;  // high
                                   s.output.outputs[6] = 1;
                                   s.output.impulse_ms = 300;
                                 }},
                                {STEP_DELAY, Delay(1, 0)}});
  Open();
  EXPECT_FALSE(page->OutputPanel->Lamps[6]->Visible()) << "a system output has no lamp";
  page->JobLoad(jdx);
  Run(100);
  auto& panel = *page->OutputPanel;
  EXPECT_EQ(2, ShownPanel());
  EXPECT_EQ("300 ms", Text(panel.HeaderValue));
  EXPECT_EQ("Logical out (impulse)", Core::ToUtf8(panel.LineName(0)));
  EXPECT_EQ("Logical out (high)", Core::ToUtf8(panel.LineName(1)));
  EXPECT_EQ(1, Out(0));
  EXPECT_EQ(1, Out(1));
  EXPECT_EQ(0, Out(4));
  EXPECT_EQ(1, Out(6));
  EXPECT_EQ(2, Core::FrameOf(*panel.Lamps[0]));
  EXPECT_FALSE(panel.Lamps[2]->Visible());
  Run(299);
  EXPECT_EQ(1, Out(0));
  EXPECT_EQ(0, page->Sdx);
  Run(1);
  EXPECT_EQ(0, Out(0));
  EXPECT_EQ(3, Core::FrameOf(*panel.Lamps[0]));
  EXPECT_EQ(2, Core::FrameOf(*panel.Lamps[1]));
  Run(100);
  EXPECT_EQ(1, page->Sdx);
  EXPECT_EQ(1, Out(1)) << "a high output stays high into the next steps";
  // Releasing the job switches the plain outputs off, not the system ones.
  page->JobRelease(1);
  EXPECT_EQ(0, Out(1));
  EXPECT_EQ(1, Out(6));
}

TEST_F(OperationWithJobTest, DelaySteps) {
  int32_t jdx = MakeJob("Delays", {{STEP_DELAY, Delay(500, 1)},
                                   {STEP_DELAY, Delay(2, 0)},
                                   {STEP_DELAY,
                                    [](Step_t& s) {
                                      s.delay.kind = 1;
                                      g_strlcpy(s.delay.lines[1], "Check the cover", 128);
                                    }},
                                   {STEP_DELAY,
                                    [](Step_t& s) {
                                      s.delay.kind = 2;
                                      g_strlcpy(s.delay.barcode.code, "ABCDEF", 33);
                                      s.delay.barcode.from = 2;
                                      s.delay.barcode.to = 4;
                                    }},
                                   {STEP_DELAY, Delay(0, 0)}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  auto& p = *page->DelayPanel;
  EXPECT_EQ(3, ShownPanel());
  EXPECT_EQ("Time ( 500 ms )", Text(p.HeaderValue));
  EXPECT_EQ("0.500", Text(p.TotalTime));
  EXPECT_EQ(0, Core::FrameOf(*p.KindImage));
  EXPECT_FALSE(p.OkButton->Visible());
  Run(250);
  EXPECT_NE("0.000", Text(p.RunningTime));
  int etc = Sounds(kEtc);
  Run(260);
  EXPECT_EQ("0.500", Text(p.RunningTime));
  EXPECT_EQ(etc + 1, Sounds(kEtc));
  Run(100);
  EXPECT_EQ(1, page->Sdx);
  EXPECT_EQ("Time ( 2 sec )", Text(p.HeaderValue));
  EXPECT_EQ("2.0", Text(p.TotalTime));
  Run(1900);
  EXPECT_EQ(1, page->Sdx);
  Run(250);
  // The message delay waits for its "OK".
  EXPECT_EQ(2, page->Sdx);
  EXPECT_EQ("Message", Text(p.HeaderValue));
  EXPECT_EQ("Check the cover", Text(p.Lines[1]));
  EXPECT_FALSE(p.TotalTime->Visible());
  Run(3000);
  EXPECT_EQ(2, page->Sdx);
  Touch(*p.OkButton);
  Run(100);
  // The barcode delay shows the compared part in red and waits.
  EXPECT_EQ(3, page->Sdx);
  EXPECT_EQ("Barcode", Text(p.HeaderValue));
  EXPECT_EQ("{parc}{fnt0}{clr0}A{clr1}BCD{clr0}EF", Text(p.BarcodeText));
  EXPECT_EQ(1, Core::FrameOf(*p.KindImage));
  EXPECT_EQ(1, page->StepWaits);
  // A time of 0 does not wait: skip the barcode and the job ends.
  page->NextStep();
  Run(100);
  EXPECT_EQ(4, page->Sdx);
  EXPECT_EQ("0.0", Text(p.TotalTime));
  Run(100);
  EXPECT_TRUE(Shown("Job OK !!!")) << "skipping a delay does not make the job NG";
}

TEST_F(OperationWithJobTest, AMessageStaysShownWhileAFollowingTimeDelayRuns) {
  int32_t jdx = MakeJob("Msg", {{STEP_MESSAGE, Message("Put the part in")}, {STEP_DELAY, Delay(3, 0)}});
  Open();
  page->JobLoad(jdx);
  Run(200);
  EXPECT_EQ(1, page->Sdx);
  EXPECT_EQ(4, ShownPanel());
  EXPECT_TRUE(Shown("Put the part in"));
  Run(2990);
  EXPECT_EQ(1, page->Sdx);
  EXPECT_TRUE(Shown("Put the part in"));
  Run(120);
  EXPECT_TRUE(Shown("Job OK !!!"));
}

// Message lines of the full 127 characters the step editors take show whole:
// 127 of the widest letter, and a sentence that wraps between its words. They
// stay above the message's picture and the message delay's "OK".
TEST_F(OperationWithJobTest, MessageLinesShowAllTheirCharacters) {
  std::string sentence;
  while (sentence.size() < 127) sentence += "Seat the hinge bolts and check the seal ";
  sentence.resize(127);
  const struct {
    std::string line;
    bool words;  // the wrap falls between words
  } cases[] = {{std::string(127, 'W'), false}, {sentence, true}};
  std::vector<std::pair<int, Fill>> steps;
  for (auto& c : cases) {
    const char* line = c.line.c_str();
    steps.push_back({STEP_MESSAGE, [line](Step_t& s) {
                       for (auto& l : s.message.lines) g_strlcpy(l, line, sizeof l);
                     }});
    steps.push_back({STEP_DELAY, [line](Step_t& s) {
                       s.delay.kind = 1;
                       for (auto& l : s.delay.lines) g_strlcpy(l, line, sizeof l);
                     }});
  }
  int32_t jdx = MakeJob("Long lines", steps);
  Open();
  driver->TapGap = 0;  // the next message passes while time runs
  page->JobLoad(jdx);
  auto& msg = *page->MsgPanel;
  auto& delay = *page->DelayPanel;
  for (size_t n = 0; n < std::size(cases); n++) {
    SCOPED_TRACE(n);
    for (int t = 0; t < 20 && !(page->Sdx == int(2 * n) && msg.Visible()); t++) Run(50);
    ASSERT_EQ(4, ShownPanel());
    for (size_t k = 0; k < 3; k++) {
      EXPECT_EQ("", test::NotWhole(*msg.Lines[k], cases[n].words)) << "message line " << k;
      EXPECT_EQ(127u, Core::TextOf(*msg.Lines[k]).size());
    }
    EXPECT_LE(msg.Lines[2]->Bounds().y2, msg.Picture->Bounds().y1);
    EXPECT_GE(msg.Picture->Bounds().H(), 240) << "the picture keeps its room";
    for (int t = 0; t < 20 && !(page->Sdx == int(2 * n + 1) && delay.Visible()); t++) Run(50);
    ASSERT_EQ(3, ShownPanel());
    for (size_t k = 0; k < 3; k++) EXPECT_EQ("", test::NotWhole(*delay.Lines[k], cases[n].words)) << "delay line " << k;
    EXPECT_LE(delay.Lines[2]->Bounds().y2, delay.OkButton->Bounds().y1);
    Touch(*delay.OkButton);
  }
}

// A picture shows over the screen while the full-screen mode is on; a tap on
// it switches the mode off until "Full Screen" is pressed again.
TEST_F(OperationWithJobTest, MessagePicturesFollowTheFullScreenMode) {
  g_mkdir_with_parents("files/image", 0755);
  test::WriteJpeg("files/image/part.jpg", 64, 48, 3, 200, 120, 40);
  auto picture = [](Step_t& s) { g_strlcpy(s.message.image, "files/image/part.jpg", sizeof s.message.image); };
  int32_t jdx = MakeJob("Pictures", {{STEP_MESSAGE, picture}, {STEP_DELAY, Delay(2, 0)},
                                     {STEP_MESSAGE, picture}, {STEP_DELAY, Delay(2, 0)},
                                     {STEP_MESSAGE, Message("no picture")}, {STEP_DELAY, Delay(2, 0)}});
  Open();
  page->JobLoad(jdx);
  Run(200);
  EXPECT_TRUE(page->ImageView->IsShown());
  Touch(*page->ImageView->Touch);
  EXPECT_FALSE(page->FullScreenMode);
  EXPECT_FALSE(page->ImageView->IsShown());
  Run(2200);
  EXPECT_EQ(3, page->Sdx);
  EXPECT_FALSE(page->ImageView->IsShown()) << "pictures stay hidden";
  EXPECT_TRUE(page->MsgPanel->IsShown());
  ASSERT_TRUE(TapText("Full Screen"));
  EXPECT_TRUE(page->ImageView->IsShown());
  Run(2200);
  EXPECT_EQ(5, page->Sdx);
  EXPECT_FALSE(page->ImageView->IsShown()) << "a message without a picture hides it";
  EXPECT_TRUE(Bitmap::BitmapOperImageView()->OnGetName().empty());
}

// "Job OK" tints what the operator sees: the whole screen over a full-screen
// picture, else the screen under the status bar; it follows the picture when
// the full-screen mode changes while it is shown.
TEST_F(OperationWithJobTest, TheJobResultCoversThePictureShownOrTheScreenUnderTheStatusBar) {
  g_mkdir_with_parents("files/image", 0755);
  test::WriteJpeg("files/image/part.jpg", 64, 48, 3, 200, 120, 40);
  auto picture = [](Step_t& s) { g_strlcpy(s.message.image, "files/image/part.jpg", sizeof s.message.image); };
  const Core::Rect kWhole{0, 0, 1280, 800}, kUnderBar{0, 40, 1280, 800};
  int32_t withPicture = MakeJob("Picture", {{STEP_MESSAGE, picture}});
  int32_t plain = MakeJob("Plain", {{STEP_MESSAGE, Message("no picture")}});
  Open();
  struct Case {
    const char* what;
    int32_t jdx;
    bool fullScreen;
    Core::Rect area;
  } cases[] = {
      {"full-screen picture", withPicture, true, kWhole},
      {"picture, full-screen mode off", withPicture, false, kUnderBar},
      {"no picture", plain, true, kUnderBar},
  };
  auto result = [&] {
    EXPECT_TRUE(page->JobResultRect->IsShown());
    EXPECT_EQ(page->JobResultText->AbsoluteBounds(), page->JobResultRect->AbsoluteBounds());
    return page->JobResultRect->AbsoluteBounds();
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    page->OnSetFullScreenMode(c.fullScreen);
    page->JobLoad(c.jdx);
    Run(200);
    ASSERT_TRUE(Shown("Job OK !!!"));
    EXPECT_EQ(c.area == kWhole, page->ImageView->IsShown());
    EXPECT_EQ(c.area, result());
    Run(2000);
    EXPECT_FALSE(page->JobResultRect->IsShown());
  }
  page->OnSetFullScreenMode(true);
  page->JobLoad(withPicture);
  Run(200);
  ASSERT_EQ(kWhole, result());
  Touch(*page->ImageView->Touch);
  EXPECT_FALSE(page->ImageView->IsShown());
  EXPECT_EQ(kUnderBar, result());
  ASSERT_TRUE(TapText("Full Screen"));
  EXPECT_TRUE(page->ImageView->IsShown());
  EXPECT_EQ(kWhole, result());
}

// Screw circles placed by touch on the screw-position screen sit, when their
// step runs, on the same screen pixels and over the same pixels of the picture,
// which both screens show scaled to fit and centred on the whole screen.
struct PictureCase {
  int w, h;
  std::array<int, 4> shown;  // where the picture lands on the screen
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.w << " x " << c.h; }

class ScrewCirclesTest : public OperationWithJobTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  using Xy = std::pair<int, int>;
  static Xy Centre(const Core::View& v) {
    Core::Rect b = v.AbsoluteBounds();
    return {b.x1 + b.W() / 2, b.y1 + b.H() / 2};
  }
  static std::array<int, 4> Shown(Views::Image& picture) {
    Core::Rect r = picture.DestArea().Move(picture.AbsoluteBounds().Origin());
    return {r.x1, r.y1, r.x2, r.y2};
  }
  // The frame as the screen shows it now, from column x1 to column x2.
  void Frame(test::Canvas& c, int x1, int x2) { app->Paint(c.cr, {x1, 0, x2, 800}); }
};

TEST_P(ScrewCirclesTest, CirclesPlacedOnThePictureAreShownWhereTheyWerePlaced) {
  const PictureCase c = GetParam();
  g_mkdir_with_parents("files/image", 0755);
  // Every pixel of the picture differs from its neighbours.
  test::WritePng("files/image/part.png", c.w, c.h, {PNG_COLOR_TYPE_RGB, 8}, [](int x, int y, uint16_t* v) {
    v[0] = x & 0xFF;
    v[1] = y & 0xFF;
    v[2] = (x >> 8) << 4 | (y >> 8);
  });
  auto step = [](Step_t& s) {
    g_strlcpy(s.fasten.tool_name, "absent", sizeof s.fasten.tool_name);
    s.fasten.screws = 3;
    s.fasten.use_image = 1;
    g_strlcpy(s.fasten.image, "files/image/part.png", sizeof s.fasten.image);
  };
  int32_t jdx = MakeJob("Circles", {{STEP_FASTENING, step}});
  Open();

  // The screw-position screen on the step, opened as the step editor opens it.
  // Each screw is placed by a tap beside the tuner, which then changes sides;
  // the frame is taken of the half the tuner leaves free.
  ASSERT_EQ(0, dev->JobLoad(jdx));
  Bitmap::BitmapFasteningStepPreview()->OnSetName(u"files/image/part.png");
  auto editor = Core::New<Page::ScrewPosition>();
  editor->StepIdx = 0;
  editor->OnSetNoScrews(3);
  editor->Tuner->ImageBox->OnSetString(u"files/image/part.png");
  app->PresentDialog(editor);
  editor->BeginModal();
  driver->RunUntilIdle();
  const Xy at[3] = {{400, 60}, {600, 690}, {900, 400}};
  auto place = [&](int k) {
    editor->Tuner->ScrewBar->Value = k + 1;
    editor->Tuner->ScrewBar->Outlet.Set(k + 1);
    driver->Tap({at[k].first, at[k].second});
    EXPECT_EQ(at[k], Centre(*editor->Circles[(size_t)k])) << "screw " << k + 1;
  };
  place(0);
  place(1);
  Touch(*editor->Tuner->SideLeftButton);
  place(2);
  test::Canvas placed;
  Frame(placed, 640, 1280);
  Touch(*editor->Tuner->SideRightButton);
  Frame(placed, 0, 640);
  const std::array<int, 4> shown = Shown(*editor->Picture);
  EXPECT_EQ(c.shown, shown);
  std::vector<Core::Rect> circles;
  for (int k = 0; k < 3; k++) circles.push_back(editor->Circles[(size_t)k]->AbsoluteBounds().Inflate(2));
  Touch(*editor->Tuner->OkButton);
  editor->EndModal();
  app->DismissDialog(editor);
  driver->RunUntilIdle();
  ASSERT_EQ(0, dev->JobSave(jdx));
  dev->JobFree();

  // The step runs: the warning of its absent tool closed, the picture full screen.
  page->JobLoad(jdx);
  Run(100);
  ASSERT_EQ(0, page->Sdx);
  if (page->Dialog1) Touch(*page->Dialog1->OkButton);
  driver->RunUntilIdle();
  auto& view = *page->ImageView;
  ASSERT_TRUE(view.IsShown());
  for (int k = 0; k < 3; k++) EXPECT_EQ(at[k], Centre(*view.Circles[(size_t)k].Stroke)) << "screw " << k + 1;
  EXPECT_EQ(shown, Shown(*view.Picture));
  test::Canvas running;
  Frame(running, 0, 1280);
  // The picture pixel by pixel, but for the circles and their numbers.
  int differ = 0;
  Xy first;
  for (int y = shown[1]; y < shown[3]; y++)
    for (int x = shown[0]; x < shown[2]; x++) {
      if (std::any_of(circles.begin(), circles.end(), [&](const Core::Rect& r) { return r.Contains({x, y}); }))
        continue;
      if (placed.Px(x, y) != running.Px(x, y) && !differ++) first = {x, y};
    }
  EXPECT_EQ(0, differ) << "the first at " << first.first << ", " << first.second;
}

INSTANTIATE_TEST_SUITE_P(PictureSizes, ScrewCirclesTest,
                         ::testing::Values(PictureCase{800, 600, {106, 0, 1173, 800}},
                                           PictureCase{1280, 800, {0, 0, 1280, 800}},
                                           PictureCase{1920, 1080, {0, 40, 1280, 760}},
                                           PictureCase{600, 900, {373, 0, 906, 800}}));

// Skip, reset step and reset job keep the step index and the counts in range.
TEST_F(OperationWithJobTest, SkipAndResetsKeepTheCountsInsideTheStep) {
  setting.io.output[5] = 4;  // Step NG
  int32_t jdx = MakeJob("Many", {{STEP_FASTENING, Fastening("absent", 150)}, {STEP_INPUT, Input(0, {1})}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  ASSERT_EQ(0, page->StepType);
  EXPECT_EQ(150, page->StepScrews);
  EXPECT_EQ(1, page->StepWaits);
  ASSERT_TRUE(page->Dialog1) << "the step's tool is not registered";
  Touch(*page->Dialog1->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(page->Dialog1);
  EXPECT_EQ("150", Text(page->FasteningPanel->TotalText));

  // Screws past the 100 results: counted, never written past the table.
  for (int k = 0; k < 120; k++) page->NextScrewProc();
  EXPECT_EQ(120, page->ScrewDone);
  EXPECT_EQ(120, page->JobScrewDone);
  EXPECT_EQ(1, page->ScrewResultLost);
  page->MarkScrew(-1, 1);
  page->MarkScrew(1000, 1);
  EXPECT_EQ(0, page->ScrewResultAt(1000));
  for (int k = 0; k < 130; k++) page->BackScrewProc();
  EXPECT_EQ(0, page->ScrewDone);
  EXPECT_EQ(0, page->JobScrewDone);

  // Reset step: the step's screws leave the job count; the step starts again.
  page->NextScrewProc();
  page->NextScrewProc();
  page->ResetStepProc();
  EXPECT_EQ(1, page->JobNg);
  EXPECT_EQ(0, page->JobScrewDone);
  EXPECT_EQ(-1, page->Sdx);
  Run(100);
  EXPECT_EQ(0, page->Sdx);
  EXPECT_EQ(0, page->ScrewDone);
  EXPECT_EQ(1, page->JobNg) << "the run stays NG";
  if (page->Dialog1) Touch(*page->Dialog1->OkButton);

  // Skipping the fastening step pulses "Step NG"; skipping the input step is NG too.
  ASSERT_TRUE(TapText("Skip"));  // one screw
  ConfirmOk();
  EXPECT_EQ(1, page->ScrewDone);
  page->NextStep();
  EXPECT_EQ(1, Out(5));
  Run(100);
  EXPECT_EQ(0, Out(5));
  EXPECT_EQ(1, page->Sdx);
  EXPECT_EQ(1, ShownPanel());
  page->ResetStepProc();
  Run(100);
  EXPECT_EQ(1, page->Sdx) << "the input step again";
  page->ResetJobProc();
  EXPECT_EQ(-1, page->Sdx);
  Run(100);
  EXPECT_EQ(0, page->Sdx);
  EXPECT_EQ(0, page->JobNg) << "a new run";
  // Reset step before the first tick keeps the index at -1.
  page->ResetJobProc();
  page->ResetStepProc();
  EXPECT_EQ(-1, page->Sdx);
  Run(100);
  EXPECT_EQ(0, page->Sdx);
}

TEST_F(OperationWithJobTest, ADamagedJobFileIsRefusedAndTheScreenStaysUsable) {
  int32_t bad = MakeJob("Broken", {{STEP_MESSAGE, Message("a")}, {STEP_MESSAGE, Message("b")}});
  int32_t good = MakeJob("Good", {{STEP_MESSAGE, Message("fine")}});
  std::string path = std::string(JOB_DIR) + "/Broken.job";
  ASSERT_EQ(0, truncate(path.c_str(), sizeof(JobHeader_t) + STEP_SIZE + 100));
  Open();
  page->JobLoad(bad);
  EXPECT_EQ(-1, page->Jdx);
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ("The job could not be loaded.\n\nBroken", Core::ToUtf8(page->Dialog1->Message->GetString()));
  EXPECT_EQ(0, page->StepList->NoOfItems());
  Run(500);
  EXPECT_EQ(-1, ShownPanel());
  Touch(*page->Dialog1->OkButton);
  driver->RunUntilIdle();
  // The job chooser still loads the good one.
  ASSERT_TRUE(TapText("Open Job"));
  driver->RunUntilIdle();
  ASSERT_TRUE(page->JobSelector);
  ASSERT_TRUE(TapText("Good"));
  driver->RunUntilIdle();
  EXPECT_FALSE(page->JobSelector);
  EXPECT_EQ(good, page->Jdx);
  Run(100);
  EXPECT_TRUE(Shown("fine"));
}

TEST_F(OperationWithJobTest, NextAndPreviousJobAndALoadDuringTheResult) {
  int32_t a = MakeJob("A", {{STEP_MESSAGE, Message("in A")}});
  int32_t b = MakeJob("B", {{STEP_INPUT, Input(0, {1})}});
  Open();
  page->JobLoad(a);
  ASSERT_TRUE(TapText("Previous Job"));
  ConfirmOk();
  EXPECT_EQ(a, page->Jdx) << "nothing before the first job";
  Run(200);
  EXPECT_TRUE(Shown("Job OK !!!"));
  // The next job loaded while A's result shows is not released by A's timer.
  ASSERT_TRUE(TapText("Next Job"));
  ConfirmOk();
  EXPECT_EQ(b, page->Jdx);
  EXPECT_FALSE(Shown("Job OK !!!"));
  Run(2500);
  EXPECT_EQ(b, page->Jdx);
  EXPECT_EQ(0, page->Sdx);
  EXPECT_EQ(1, page->StepWaits);
  ASSERT_TRUE(TapText("Next Job"));
  ConfirmOk();
  EXPECT_EQ(b, page->Jdx) << "nothing after the last job";
  page->JobLoad(7);
  EXPECT_EQ(-1, page->Jdx);
}

TEST_F(OperationWithJobTest, StepPanels) {
  dev->OnSetScrewCountDir(1);
  dev->OnSetScrewCountUnit(1);
  Open();
  auto& io = *page->InputPanel;
  for (int k = 0; k < 8; k++) {
    EXPECT_EQ(" : " + std::to_string(k + 1) + " -",
              Core::TextOf(*std::dynamic_pointer_cast<Page::OperationIoLine>(io.LeftNo->ViewForItem(k))->Text));
    EXPECT_EQ(" - " + std::to_string(k + 9) + " : ",
              Core::TextOf(*std::dynamic_pointer_cast<Page::OperationIoLine>(io.RightNo->ViewForItem(k))->Text));
  }
  auto& f = *page->FasteningPanel;
  EXPECT_EQ("Remaining of job", Text(f.CounterTitle));
  f.OnSetSign(1);
  EXPECT_TRUE(f.SignText->Visible());
  Run(1500);
  f.OnSetSign(2);  // a second result shows its sign a full 2 s
  EXPECT_EQ("NG", Text(f.SignText));
  Run(1999);
  EXPECT_TRUE(f.SignText->Visible());
  Run(1);
  EXPECT_FALSE(f.SignText->Visible());
  f.OnSetSign(1);
  f.OnSetSign(-1);
  EXPECT_FALSE(f.SignFrame->Visible());
  EXPECT_FALSE(f.SignTimer->Enabled());

  // Work image: circles are addressed only inside 0..98.
  auto& v = *page->ImageView;
  v.OnSetCdx(99);
  EXPECT_EQ(0, v.Cdx);
  v.OnSetCdx(98);
  v.NextScrew();
  EXPECT_TRUE(v.CircleShown(98));
  EXPECT_FALSE(v.BlinkTimer->Enabled());
  v.OnSetCdx(0);
  v.PrevScrew();
  EXPECT_FALSE(v.CircleShown(0));
  v.ClearCircle();
  for (int k = 0; k < 99; k++) EXPECT_FALSE(v.CircleShown(k));
}

// Binary job selection reads the code once it has held for a while: inputs
// that change one after the other load no job on the way.
TEST_F(OperationWithJobTest, BinaryJobSelectionActsOnceTheCodeHasSettled) {
  setting.io.input[0] = 1;
  setting.io.input[1] = 2;
  dev->OnSetJobSelType(0);
  for (const char* name : {"J1", "J2", "J3"}) MakeJob(name, {{STEP_INPUT, Input(0, {5})}});
  Open();
  In(0, 1);
  Run(30);
  EXPECT_EQ(-1, page->Jdx) << "code 1 did not hold";
  In(1, 1);
  Run(40);
  EXPECT_EQ(-1, page->Jdx);
  Run(20);
  EXPECT_EQ(2, page->Jdx) << "code 3";
  // A short dip of one input leaves the running job alone.
  In(1, 0);
  Run(20);
  In(1, 1);
  Run(200);
  EXPECT_EQ(2, page->Jdx);
  EXPECT_EQ(0, page->Sdx) << "not loaded again";
  // Both low: the job is released.
  In(0, 0);
  Run(10);
  In(1, 0);
  Run(100);
  EXPECT_EQ(-1, page->Jdx);
  In(0, 1);
  Run(100);
  EXPECT_EQ(0, page->Jdx);
}

TEST_F(OperationWithJobTest, DirectJobSelectionLoadsOnAHighLevelOnly) {
  setting.io.input[3] = 2;
  dev->OnSetJobSelType(1);
  MakeJob("J1", {{STEP_INPUT, Input(0, {5})}});
  int32_t j2 = MakeJob("J2", {{STEP_INPUT, Input(0, {5})}});
  Open();
  In(3, 1);
  EXPECT_EQ(j2, page->Jdx);
  In(3, 0);
  Run(100);
  EXPECT_EQ(j2, page->Jdx);
}

// Codes select jobs through the job barcode table; a code that matches no
// entry shows "Job not found" on the banner, which fades out in a second.
TEST_F(OperationWithJobTest, ABarcodeSelectsAJobThroughTheJobBarcodeTable) {
  int32_t door = MakeJob("Door", {{STEP_INPUT, Input(0, {5})}});
  int32_t hood = MakeJob("Hood", {{STEP_INPUT, Input(0, {5})}});
  ASSERT_EQ(0, dev->BarcodeAddJob(8, u"XX123YY", 1, 3, 5, u"Hood"));
  ASSERT_EQ(0, dev->BarcodeAddJob(8, u"DOOR-1", 0, 0, 0, u"Door"));
  ASSERT_EQ(0, dev->BarcodeAddJob(8, u"GONE", 0, 0, 0, u"Gone"));
  Open();
  auto scan = [&](const char* code) {
    dev->TriggerBcode(code);
    driver->Pass();
  };
  scan("ab123zzzz");
  EXPECT_EQ(hood, page->Jdx) << "characters 3 to 5";
  Run(100);
  // With "code update" a code only shows on the fastening panel.
  scan("DOOR-1");
  EXPECT_EQ(hood, page->Jdx);
  EXPECT_EQ("DOOR-1", Text(page->FasteningPanel->BarcodeText));
  // Codes are shown as scanned, the text views' marks ("%", "^", "~") and all.
  scan("P%1~2^3");
  EXPECT_EQ(u"P%1~2^3", Views::DisplayText(page->FasteningPanel->BarcodeText->GetString()));
  // With "abort and load new" it releases the running job and selects.
  dev->OnSetBarcodeScanJobRunning(1);
  scan("DOOR-1");
  EXPECT_EQ(door, page->Jdx);
  EXPECT_FALSE(page->BcodeDisp && page->BcodeDisp->Shown());
  scan("ab12");
  EXPECT_EQ(-1, page->Jdx) << "too short for the range: released, nothing found";
  ASSERT_TRUE(page->BcodeDisp && page->BcodeDisp->Shown());
  EXPECT_EQ("Job not found\nab12", Text(page->BcodeDisp->Text));
  Run(500);
  scan("zz");
  EXPECT_EQ("Job not found\nzz", Text(page->BcodeDisp->Text));
  scan("z%~");
  EXPECT_EQ(u"Job not found\nz%~", Views::DisplayText(page->BcodeDisp->Text->GetString()));
  EXPECT_EQ(255, page->BcodeDisp->Opacity()) << "the fade starts again";
  Run(900);
  EXPECT_TRUE(page->BcodeDisp->Shown());
  Run(200);
  EXPECT_FALSE(page->BcodeDisp->Shown());
  // An entry naming a job that is gone loads nothing.
  page->JobLoad(door);
  scan("GONE");
  EXPECT_EQ(-1, page->Jdx);
  EXPECT_FALSE(page->BcodeDisp->Shown());
}

// A barcode delay step waits for its code; with a range only those characters count.
TEST_F(OperationWithJobTest, ABarcodeDelayStepEndsOnItsCode) {
  int32_t jdx = MakeJob("Scan", {{STEP_DELAY,
                                  [](Step_t& s) {
                                    s.delay.kind = 2;
                                    g_strlcpy(s.delay.barcode.code, "AB-77-X", sizeof s.delay.barcode.code);
                                    s.delay.barcode.range = 1;
                                    s.delay.barcode.from = 4;
                                    s.delay.barcode.to = 5;
                                  }},
                                 {STEP_INPUT, Input(0, {5})}});
  dev->OnSetBarcodeScanJobRunning(1);
  Open();
  page->JobLoad(jdx);
  Run(100);
  ASSERT_EQ(3, page->StepType);
  dev->TriggerBcode("zz-78");
  driver->Pass();
  Run(200);
  EXPECT_EQ(0, page->Sdx) << "no match";
  EXPECT_EQ(jdx, page->Jdx) << "compared with the step only";
  dev->TriggerBcode("QQ-77");
  driver->Pass();
  Run(100);
  EXPECT_EQ(1, page->Sdx);
}

// With a job running, a job chosen in the selector is confirmed first;
// Cancel there leaves the selector open. With "job sel without pwd" off the
// selector needs the password, and Cancel there opens nothing.
TEST_F(OperationWithJobTest, OpenJobWhileAJobRunsAsksFirst) {
  int32_t a = MakeJob("Alpha", {{STEP_INPUT, Input(0, {5})}});
  int32_t b = MakeJob("Beta", {{STEP_INPUT, Input(0, {5})}});
  Open();
  page->JobLoad(a);
  Run(100);
  ASSERT_TRUE(TapText("Open Job"));
  ASSERT_TRUE(page->JobSelector);
  ASSERT_TRUE(TapText("Beta"));
  ASSERT_TRUE(page->Confirm);
  EXPECT_EQ("The running job is stopped.\nDo you want to run it?", Text(page->Confirm->Message));
  Touch(*page->Confirm->CancelButton);
  EXPECT_FALSE(page->Confirm);
  ASSERT_TRUE(page->JobSelector) << "still open";
  EXPECT_EQ(a, page->Jdx);
  ASSERT_TRUE(TapText("Beta"));
  ConfirmOk();
  EXPECT_FALSE(page->JobSelector);
  EXPECT_EQ(b, page->Jdx);

  dev->OnSetJobSelWithoutPwd(false);
  ASSERT_TRUE(TapText("Open Job"));
  ASSERT_TRUE(page->Password);
  EXPECT_FALSE(page->JobSelector);
  Touch(*page->Password->CancelButton);
  EXPECT_FALSE(page->Password);
  EXPECT_FALSE(page->JobSelector);
}

// The history panel is closed by its icon on this screen, not by a wipe.
TEST_F(OperationWithJobTest, TheHistoryPanelClosesByItsIcon) {
  Open();
  auto& h = *page->History;
  EXPECT_FALSE(h.WipeHandler->Enabled());
  EXPECT_TRUE(h.CloseArea->Enabled());
  EXPECT_EQ(26, h.CloseIcon->GetFrameNumber());
  ASSERT_TRUE(TapText("Log"));
  driver->RunUntilIdle();
  ASSERT_TRUE(page->IsDialog(page->History.get()));
  Touch(*h.CloseArea);
  driver->RunUntilIdle();
  EXPECT_FALSE(page->IsDialog(page->History.get()));
}

// OK results past the 100 screw results of a step are counted without
// touching anything past the table; the step stays OK.
TEST_F(OperationWithJobTest, OkResultsPastTheResultTableAreCountedAndJudged) {
  int32_t jdx = MakeJob("Long", {{STEP_FASTENING, Fastening("absent", 130)}});
  Open();
  page->JobLoad(jdx);
  Run(100);
  if (page->Dialog1) Touch(*page->Dialog1->OkButton);
  auto ok = Core::New<Unit::FastenEventData>();
  ok->ResultStatus = 1;
  for (int k = 0; k < 129; k++) page->JudgeResult(ok);
  EXPECT_EQ(129, page->ScrewDone);
  EXPECT_EQ(0, page->StepNg);
  EXPECT_EQ(0, page->ScrewResultLost);
  page->BackScrewProc();  // the screw taken back had been OK
  EXPECT_EQ(1, page->StepNg);
  page->JudgeResult(ok);
  page->JudgeResult(ok);
  EXPECT_EQ(130, page->ScrewDone);
  EXPECT_EQ(0, page->StepWaits) << "the step is done";
}

}  // namespace

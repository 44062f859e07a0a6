// The job-mode operation screen judging results of toolsim tools through the
// real device layer: fastening steps on two tools with OK and NG results, the
// tool writes in order, the CSV log and the history; skip, back, reset and
// leaving with their confirmations and passwords; results a tool stored while
// no screen took them, fetched on entry or let through as ordinary results.
#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/page/operation/current_policies.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/io.h"
#include "native/job.h"
#include "native/operation.h"
#include "native/setting.h"
#include "resources/bitmaps.hpp"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/program_run.hpp"

namespace {

using Page::OperationWithJob;

using tools_env::Res;

// "w4001=1" for a write; reads left out.
std::vector<std::string> Writes(const std::vector<toolsim::Access>& log) {
  std::vector<std::string> out;
  for (auto& a : log)
    if (a.fn == 6) out.push_back("w" + std::to_string(a.addr) + "=" + std::to_string(a.value));
  return out;
}

class OperationWithJobResults : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    page.reset();
    job_free();
    GuiToolsEnv::TearDown();
  }
  // Tools K1, K2 (model 2) registered and connected, stored[k] results kept
  // by tool k + 1; then the GUI on the real device object.
  void Start(const std::vector<int>& stored, bool backupManager = false) {
    setting = dft_setting;
    MakeOutputFiles();
    for (size_t k = 0; k < stored.size(); k++) AddTool("K" + std::to_string(k + 1), 2);
    StartAll();
    DiscoverAndRegisterAll();
    for (size_t k = 0; k < stored.size(); k++)
      for (int i = 1; i <= stored[k]; i++) sim.Fasten((int)k + 1, Res(1, (uint16_t)(10 * (k + 1) + i)));
    for (size_t k = 0; k < stored.size(); k++) ASSERT_EQ(stored[k], sim.Stored((int)k + 1));
    StartDriver();
    dev = Application::Device();
    dev->nativeServices.sound = [](int n) { sounds.push_back(n); };
    sounds.clear();
    dev->OnSetBackupManager(backupManager);
    dev->ClearFet();
    InstallMap("KJ.xml");
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    for (int n = 1; n <= sim.Count(); n++) sim.ClearAccesses(n);
  }
  // A job of fastening steps: {tool index, preset index, screws, name} each.
  struct Fasten {
    int tdx, preset, screws;
    const char* name;
  };
  int32_t MakeJob(const std::string& name, const std::vector<Fasten>& steps, bool withMessage = false) {
    EXPECT_EQ(0, dev->JobCreateNew(Core::S(name)));
    int32_t jdx = dev->GetJobsLen() - 1;
    EXPECT_EQ(0, dev->JobLoad(jdx));
    int32_t sdx = 0;
    for (auto& s : steps) {
      dev->StepCreateNew(STEP_FASTENING);
      dev->SetFastenToolName(sdx, dev->GetTdxToolName(s.tdx));
      dev->SetFastenPresetNo(sdx, s.preset);
      dev->SetFastenNoScrews(sdx, s.screws);
      dev->SetStepName(sdx, Core::S(s.name));
      sdx++;
    }
    if (withMessage) dev->StepCreateNew(STEP_MESSAGE);
    EXPECT_EQ(0, dev->JobSave(jdx));
    dev->JobFree();
    return jdx;
  }
  void Open() {
    page = Core::New<OperationWithJob>(Page::CurrentWithJobPolicy());
    driver->root()->Add(page);
    page->OnDismiss = Core::Slot::Function([this](Core::Object*) { dismissed++; });
  }
  // A result of tool n, waited for until it is in the history.
  // Fastens and waits until the result is logged and, after that, acknowledged
  // to the tool by the acknowledging thread.
  void Send(int n, const toolsim::Result& r) {
    int before = get_fet_len();
    sim.Fasten(n, r);
    ASSERT_TRUE(GuiUntil([&] { return get_fet_len() == before + 1; })) << "result of tool " << n;
    ASSERT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Unacked(n) == 0; }, 5000)) << "acknowledged to tool " << n;
  }
  void TapConfirm(bool ok) {
    ASSERT_TRUE(page->Confirm);
    Tap(ok ? *page->Confirm->OkButton : *page->Confirm->CancelButton);
  }
  void EnterPassword(const char* text) {
    ASSERT_TRUE(page->Password);
    page->Password->TextBox->OnSetString(Core::S(text));
    Tap(*page->Password->OkButton);
  }
  std::string Text(const Core::Ref<Views::Text>& t) const { return Core::ToUtf8(t->GetString()); }
  FetItem_t Item(int i) {
    FetItem_t item{};
    EXPECT_TRUE(fet_get_item(i, &item));
    return item;
  }
  int Sounds(int n) const { return (int)std::count(sounds.begin(), sounds.end(), n); }

  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<OperationWithJob> page;
  int dismissed = 0;
  static inline std::vector<int> sounds;
};

TEST_F(OperationWithJobResults, TwoFasteningStepsOnTwoToolsAreJudgedLoggedAndDriveTheirTools) {
  ASSERT_NO_FATAL_FAILURE(Start({0, 0}));
  sim.SetReg(1, 15 * 1 + 2, 1250);  // target torque of preset 2
  int32_t jdx = MakeJob("Door", {{0, 1, 2, "Hinge"}, {1, 0, 1, "Latch"}});
  for (int f = 1; f <= 5; f++) setting.io.output[f - 1] = (uint32_t)f;  // Fastening OK .. Job OK on outputs 0..4
  Open();
  // Which pulses are on, outputs 0..4.
  auto pulses = [&] {
    std::string on;
    for (int p = 0; p < 5; p++) on += Out(p) ? '1' : '0';
    return on;
  };
  // Entry: both tools get auto lock and live results with their stored ones.
  for (int n = 1; n <= 2; n++) EXPECT_EQ((std::vector<std::string>{"w283=1", "w4015=1"}), Writes(sim.Accesses(n)));
  page->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0; }));
  EXPECT_EQ(0, page->StepTdx);
  // The step's tool: every tool locked, preset, screws, auto lock, then it alone unlocked.
  EXPECT_EQ((std::vector<std::string>{"w283=1", "w4015=1", "w4001=1", "w4004=2", "w247=2", "w283=1", "w4001=0"}),
            Writes(sim.Accesses(1)));
  EXPECT_EQ(1, sim.Reg(2, 4001));
  auto& f = *page->FasteningPanel;
  EXPECT_NE(std::string::npos, Core::ToUtf8(f.TorqueText->GetString()).find(" 0.00 / 12.50")) << "target";

  // OK on the first screw.
  sim.ClearAccesses(1);
  Send(1, Res(1, 1, 1262));
  EXPECT_EQ("10000", pulses());
  driver->RunFor(100);
  EXPECT_EQ("00000", pulses());
  EXPECT_EQ(1, page->ScrewDone);
  EXPECT_EQ(1, f.Sign);
  EXPECT_EQ("1", Text(f.CounterText));
  EXPECT_EQ("{parc}{fnt0}{clr0}12.62{clr2} / 12.50{fnt1}   N.m", Core::ToUtf8(f.TorqueText->GetString()));
  EXPECT_EQ(1, Sounds(0));
  // NG on the second: not counted, the tool's error text from its parameter map.
  Send(1, Res(2, 2, 1603, 104));
  EXPECT_EQ("01000", pulses());
  EXPECT_EQ(1, page->ScrewDone);
  EXPECT_EQ(2, f.Sign);
  EXPECT_EQ("E104 : Under voltage", Text(f.ErrorText));
  EXPECT_EQ("{parc}{fnt0}{clr1}16.03{clr2} / 12.50{fnt1}   N.m", Core::ToUtf8(f.TorqueText->GetString()));
  EXPECT_EQ(1, Sounds(1));
  // An error code the map does not list shows the code alone, with no dangling colon.
  Send(1, Res(2, 2, 1603, 3));
  EXPECT_EQ("E3", Text(f.ErrorText));
  EXPECT_EQ(0, page->Sdx);
  // Fastened again: OK, and the step is done and judged OK.
  driver->RunFor(100);
  Send(1, Res(1, 2, 1251));
  EXPECT_EQ("10100", pulses()) << "Fastening OK and Step OK";
  EXPECT_EQ(2, page->ScrewDone);
  EXPECT_EQ("", Text(f.ErrorText));
  EXPECT_EQ(0, page->StepNg);
  EXPECT_EQ(0, page->StepWaits);
  EXPECT_EQ((std::vector<std::string>{"w4016=1", "w4016=1", "w4016=1", "w4016=1", "w4001=1"}),
            Writes(sim.Accesses(1)))
      << "each result acknowledged, then the tool locked";

  // The second step on the other tool.
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 1; }));
  EXPECT_EQ(1, page->StepTdx);
  EXPECT_EQ(1, sim.Reg(2, 4004));
  EXPECT_EQ(1, sim.Reg(2, 247));
  EXPECT_EQ(0, sim.Reg(2, 4001));
  EXPECT_EQ(1, sim.Reg(1, 4001));
  // The emergency lock released: only the step's tool is unlocked again.
  dev->OnSetEmergencyLock(true);
  GuiPass();
  EXPECT_EQ(1, sim.Reg(2, 4001));
  dev->OnSetEmergencyLock(false);
  GuiPass();
  EXPECT_EQ(0, sim.Reg(2, 4001));
  EXPECT_EQ(1, sim.Reg(1, 4001));
  // A result of the other tool is logged, not judged.
  sim.SetReg(1, 4001, 0);
  Send(1, Res(1, 7));
  EXPECT_EQ(0, page->ScrewDone);
  Send(2, Res(1, 1));
  ASSERT_TRUE(GuiUntil([&] { return page->DisplayJobResult == 1; }));
  EXPECT_EQ('1', pulses()[4]) << "Job OK";
  EXPECT_EQ(0, page->JobNg);
  EXPECT_EQ(3, page->JobScrewDone);

  // The log: one row per result, in order, with the job and the step it
  // belonged to, and the history holding the same.
  auto rows = CsvRows();
  struct Row {
    const char* step;
    const char* tool;
    int screw, status, error;
  } want[] = {{"Hinge", "KJK1", 1, 1, 0}, {"Hinge", "KJK1", 2, 2, 104}, {"Hinge", "KJK1", 2, 2, 3},
              {"Hinge", "KJK1", 2, 1, 0}, {"Latch", "KJK1", 7, 1, 0},   {"Latch", "KJK2", 1, 1, 0}};
  ASSERT_EQ(6u, rows.size());
  ASSERT_EQ(6, get_fet_len());
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ("Door", rows[i][1]) << i;
    EXPECT_EQ(want[i].step, rows[i][2]) << i;
    EXPECT_EQ(want[i].tool, rows[i][4]) << i;
    EXPECT_EQ(std::to_string(want[i].screw), rows[i][13]) << i;
    EXPECT_EQ(std::to_string(want[i].error), rows[i][14]) << i;
    EXPECT_EQ(std::to_string(want[i].status), rows[i][16]) << i;
    auto item = Item((int)i);
    EXPECT_STREQ(want[i].tool, item.tool_name) << i;
    EXPECT_EQ(want[i].screw, item.values[FET_SCREW_NO]) << i;
    EXPECT_EQ(want[i].status, item.values[FET_STATUS]) << i;
  }
  EXPECT_EQ(0, sim.Unacked(1) + sim.Unacked(2));
  EXPECT_EQ(6, page->History->List->NoOfItems()) << "the history panel follows each result";
}

// An undo before any screw is counted leaves the counts at 0; an undo of the
// screw counted last takes it back; one of another screw only sounds.
TEST_F(OperationWithJobResults, UndoResultsNeverTakeTheCountsBelowZero) {
  ASSERT_NO_FATAL_FAILURE(Start({0}));
  dev->OnSetScrewCountDir(1);
  int32_t jdx = MakeJob("Undo", {{0, 0, 3, "Three"}});
  Open();
  page->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepTdx == 0; }));
  Send(1, Res(8, 0));
  EXPECT_EQ(0, page->ScrewDone);
  EXPECT_EQ(0, page->JobScrewDone);
  EXPECT_EQ("3", Text(page->FasteningPanel->CounterText));
  Send(1, Res(1, 1));
  Send(1, Res(8, 5));
  EXPECT_EQ(1, page->ScrewDone) << "not the screw counted last";
  Send(1, Res(8, 2));
  EXPECT_EQ(0, page->ScrewDone);
  EXPECT_EQ(0, page->JobScrewDone);
  EXPECT_EQ("3", Text(page->FasteningPanel->CounterText));
  Send(1, Res(8, 3));
  EXPECT_EQ(0, page->ScrewDone);
  EXPECT_EQ(0, page->JobScrewDone);
}

// Skip, back and reset step ask first; with the "without pwd" settings off
// they ask for the login password too. A wrong one leaves everything.
TEST_F(OperationWithJobResults, SkipBackAndResetAskForConfirmationAndPassword) {
  ASSERT_NO_FATAL_FAILURE(Start({0}));
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  int32_t jdx = MakeJob("Guarded", {{0, 0, 3, "Three"}});
  Open();
  page->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepTdx == 0; }));

  struct Case {
    const char* button;
    const char* question;
    bool withPassword;
  } cases[] = {{"Skip", "Skip ?", false}, {"Skip", "Skip ?", true}, {"Back", "Back ?", false},
               {"Back", "Back ?", true}};
  int done = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.withPassword ? " with password" : ""));
    dev->OnSetSkipWithoutPwd(!c.withPassword);
    dev->OnSetBackWithoutPwd(!c.withPassword);
    bool skip = std::string(c.button) == "Skip";
    // Cancel does nothing.
    ASSERT_TRUE(driver->TapText(c.button));
    ASSERT_TRUE(page->Confirm);
    EXPECT_EQ(c.question, Text(page->Confirm->Message));
    TapConfirm(false);
    EXPECT_FALSE(page->Confirm);
    EXPECT_EQ(done, page->ScrewDone);
    ASSERT_TRUE(driver->TapText(c.button));
    TapConfirm(true);
    EXPECT_FALSE(page->Confirm);
    if (c.withPassword) {
      EXPECT_EQ(done, page->ScrewDone);
      EnterPassword("1111");
      ASSERT_TRUE(page->Password) << "a wrong password keeps the pop-up";
      EXPECT_EQ(u"", page->Password->TextBox->String);
      EXPECT_EQ(done, page->ScrewDone);
      EnterPassword("2468");
      EXPECT_FALSE(page->Password);
    }
    done += skip ? 1 : -1;
    EXPECT_EQ(done, page->ScrewDone);
    EXPECT_EQ(3 - done, sim.Reg(1, 247)) << "the tool's screw count follows";
  }
  EXPECT_EQ(0, page->JobNg) << "a skipped screw taken back leaves no mark";

  // Reset step with its password: the step starts again.
  dev->OnSetResetWithoutPwd(false);
  page->NextScrewProc();
  ASSERT_TRUE(driver->TapText("Reset Step"));
  EXPECT_EQ("Reset step ?", Text(page->Confirm->Message));
  TapConfirm(true);
  ASSERT_TRUE(page->Password);
  Tap(*page->Password->CancelButton);
  EXPECT_FALSE(page->Password);
  EXPECT_EQ(1, page->ScrewDone) << "cancelled";
  ASSERT_TRUE(driver->TapText("Reset Step"));
  TapConfirm(true);
  EnterPassword("2468");
  EXPECT_EQ(1, page->JobNg);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepWaits == 1; }));
  EXPECT_EQ(0, page->ScrewDone);
  EXPECT_EQ(3, sim.Reg(1, 247));

  // Back Home with a job: asked first; OK leaves with every tool locked and
  // its event connection off.
  ASSERT_TRUE(driver->TapText("Back Home"));
  EXPECT_EQ("job is running.\nAre you sure you want to quit?", Text(page->Confirm->Message));
  TapConfirm(false);
  EXPECT_EQ(0, dismissed);
  ASSERT_TRUE(driver->TapText("Back Home"));
  TapConfirm(true);
  EXPECT_EQ(1, dismissed);
  EXPECT_EQ(-1, page->Jdx);
  EXPECT_EQ(1, sim.Reg(1, 4001));
  EXPECT_EQ(0, sim.Reg(1, 4015));
}

// The skip input skips a screw without any password, even with the setting off.
TEST_F(OperationWithJobResults, TheSkipInputSkipsAScrewWithoutPassword) {
  ASSERT_NO_FATAL_FAILURE(Start({0}));
  setting.io.input[2] = 9;  // Skip
  dev->OnSetSkipWithoutPwd(false);
  int32_t jdx = MakeJob("Input", {{0, 0, 2, "Two"}});
  Open();
  page->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepTdx == 0; }));
  dev->TriggerInput(2, 1);
  GuiPass();
  EXPECT_EQ(1, page->ScrewDone);
  EXPECT_FALSE(page->Password);
  dev->TriggerInput(2, 0);
  GuiPass();
  EXPECT_EQ(1, page->ScrewDone) << "a low level does nothing";
}

// With the setting on, the operator chooses to fetch: every stored result is
// logged once, without job and step, and the tool is released for work.
TEST_F(OperationWithJobResults, StoredResultsFetchedThroughTheBackupManagerAreLoggedOnce) {
  ASSERT_NO_FATAL_FAILURE(Start({3, 0}, true));
  Open();
  EXPECT_EQ(2, sim.Reg(2, 4015));
  EXPECT_EQ(0, sim.Reg(1, 4015));
  driver->RunFor(100);
  auto m = page->Results->BackupManagerPopup;
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->CancelButton->Visible()) << "no job loaded";
  driver->Pass();
  Tap(*m->Row(0)->BackupButton);
  Tap(*m->OkButton);
  ASSERT_TRUE(GuiUntil([&] { return !page->Results->ManagerOpen(); })) << get_fet_len();
  driver->RunFor(600);
  GuiPass();
  ASSERT_EQ(3, get_fet_len());
  auto rows = CsvRows();
  ASSERT_EQ(3u, rows.size());
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(11 + i, Item(i).values[FET_SCREW_NO]);
    EXPECT_EQ("", rows[(size_t)i][1]);
    EXPECT_EQ("", rows[(size_t)i][2]);
  }
  EXPECT_EQ(0, sim.Stored(1) + sim.Unacked(1));
  EXPECT_EQ(0, dev->PendingResults[0]);
  EXPECT_EQ(1, sim.Reg(1, 283));
  EXPECT_EQ(0, Sounds(0)) << "stored results are not judged";
}

// With a job loaded when the manager opens there is no "Cancel"; the fetched
// results belong to no step and count no screw, even of the step's tool.
TEST_F(OperationWithJobResults, WithAJobLoadedTheManagerOffersNoCancelAndFetchedResultsCountNoScrew) {
  ASSERT_NO_FATAL_FAILURE(Start({2, 0}, true));
  int32_t jdx = MakeJob("Running", {{0, 0, 3, "Three"}});
  Open();
  page->JobLoad(jdx);
  driver->RunFor(100);
  auto m = page->Results->BackupManagerPopup;
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->CancelButton->Visible());
  EXPECT_FALSE(m->CancelButton->Enabled());
  driver->Pass();
  Tap(*m->Row(0)->BackupButton);
  Tap(*m->OkButton);
  ASSERT_TRUE(GuiUntil([&] { return !page->Results->ManagerOpen(); })) << get_fet_len();
  ASSERT_EQ(2, get_fet_len());
  for (auto& row : CsvRows()) EXPECT_EQ("", row[1]);
  EXPECT_EQ(0, page->ScrewDone);
  ASSERT_EQ(0, page->Sdx);
  // Released for work as the step's tool: its screws and unlocked.
  EXPECT_EQ(3, sim.Reg(1, 247));
  EXPECT_EQ(0, sim.Reg(1, 4001));
  Send(1, Res(1, 1));
  EXPECT_EQ(1, page->ScrewDone) << "a live result again";
}

// With the setting off they arrive as ordinary results: judged by the step
// that runs, each logged once.
TEST_F(OperationWithJobResults, WithTheManagerOffStoredResultsArriveAsOrdinaryResults) {
  ASSERT_NO_FATAL_FAILURE(Start({2}, false));
  Open();
  EXPECT_EQ(1, sim.Reg(1, 4015));
  ASSERT_TRUE(GuiUntil([&] { return get_fet_len() == 2; }));
  driver->RunFor(600);
  GuiPass();
  EXPECT_EQ(2, get_fet_len());
  // Acknowledged once logged, by the acknowledging thread.
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Stored(1) + sim.Unacked(1) == 0; }, 5000));
  EXPECT_EQ(11, Item(0).values[FET_SCREW_NO]);
  EXPECT_EQ(12, Item(1).values[FET_SCREW_NO]);
  EXPECT_FALSE(page->Results->ManagerOpen());
}

// The due tool drops out during its step and comes back with results it
// stored meanwhile: they are judged as results of the step, and its screw
// count is set again after the last of them.
TEST_F(OperationWithJobResults, TheDueToolBackWithStoredResultsHasThemJudgedInItsStep) {
  ASSERT_NO_FATAL_FAILURE(Start({0}));
  int32_t jdx = MakeJob("Back", {{0, 0, 4, "Four"}});
  Open();
  page->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepTdx == 0; }));
  Send(1, Res(1, 1));
  sim.SetSilent(1, true);
  ASSERT_TRUE(GuiUntil([&] { return page->DisconnFlag[0] == 1; }));
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ("The connection was lost.\n\nKJK1", Text(page->Dialog1->Message));
  sim.Fasten(1, Res(1, 2));
  sim.Fasten(1, Res(1, 3));
  ASSERT_EQ(2, sim.Stored(1));
  sim.SetSilent(1, false);
  int calls = 0;
  ASSERT_TRUE(GuiUntil([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return get_fet_len() == 3;
  })) << "fet " << get_fet_len() << " stored " << sim.Stored(1) << " state " << State(0) << " backlog "
      << page->BacklogLeft << " done " << page->ScrewDone << " 4015 " << sim.Reg(1, 4015) << " flag "
      << (int)page->DisconnFlag[0] << " pending " << dev->PendingResults[0];
  EXPECT_EQ(3, page->ScrewDone);
  EXPECT_FALSE(page->Dialog1);
  EXPECT_EQ(0, page->BacklogLeft);
  EXPECT_EQ(1, sim.Reg(1, 247));
  EXPECT_EQ(0, sim.Reg(1, 4001));
  EXPECT_EQ(0, page->DisconnFlag[0]);
}

// With the bit socket tray in slave mode the step's socket is chosen on the
// tray and the tray's alarm decides whether the step's tool may work.
TEST_F(OperationWithJobResults, TheTrayUnlocksTheStepsToolOnlyWithoutAlarm) {
  ASSERT_NO_FATAL_FAILURE(Start({0, 0}));
  static std::vector<std::pair<uint32_t, uint32_t>> pushed;
  static int forced;
  pushed.clear();
  forced = 0;
  auto& n = dev->nativeServices;
  n.bstStatus = [] { return 2; };  // open
  n.bstPreset = [] { return (int32_t)0; };
  n.bstAlarm = [] { return (int32_t)1; };
  n.bstOpmode = [] { return (int32_t)0; };
  n.bstNoSocket = [] { return (int32_t)4; };
  n.bstSetAlarm = [](int32_t) { forced++; };
  n.bstPush = [](uint32_t reg, uint32_t value) { pushed.emplace_back(reg, value); };
  dev->OnSetBitSocketTray(true);
  int32_t jdx = MakeJob("Tray", {{0, 2, 2, "Socket"}});
  Open();
  page->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0 && page->StepTdx == 0; }));
  ASSERT_FALSE(pushed.empty());
  EXPECT_EQ(std::make_pair(3200u, 3u), pushed.back()) << "socket of preset 3";
  EXPECT_EQ(1, forced);
  EXPECT_EQ(1, sim.Reg(1, 4001)) << "locked until the tray agrees";
  auto tray = [&](uint32_t changed, uint32_t alarm, uint32_t mode) {
    dev->TriggerBstEvent(changed, 2, alarm, mode);
    GuiPass();
  };
  tray(2, 0, 0);
  EXPECT_EQ(0, sim.Reg(1, 4001));
  EXPECT_EQ(1, sim.Reg(2, 4001));
  tray(2, 5, 0);
  EXPECT_EQ(1, sim.Reg(1, 4001)) << "alarm";
  tray(2, 0, 0);
  EXPECT_EQ(0, sim.Reg(1, 4001));
  dev->TriggerBstCommFail(1);
  GuiPass();
  EXPECT_EQ(1, sim.Reg(1, 4001)) << "no communication";
  tray(2, 0, 0);
  tray(4, 0, 1);
  EXPECT_EQ(1, sim.Reg(1, 4001)) << "master mode";
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ("In With job mode,\nBST should operate in Slave mode", Text(page->Dialog1->Message));
}

}  // namespace

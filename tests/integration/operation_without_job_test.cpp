// The without-job operation screen in the whole program on loopback: results
// of several simulated tools reach the result panel, the day's CSV log and the
// history, each once and in each tool's order; a result of a tool released
// meanwhile; a long history; presets outside the table; the history columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

#include "bench/program_bench.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "kit/core/examine.hpp"
#include "native/operation.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/own_process.hpp"
#include "tests/support/support.hpp"

namespace {

using Page::OperationWithoutJob;

// Fields of the day's CSV log.
std::vector<std::vector<std::string>> CsvRows() {
  std::vector<std::vector<std::string>> rows;
  std::string text = test::ReadFile(progrun::TodaysLog());
  size_t at = text.find('\n');  // after the header
  while (at != std::string::npos && at + 1 < text.size()) {
    size_t end = text.find('\n', at + 1);
    rows.push_back(csv_split_line(text.substr(at + 1, end - at - 1).c_str()));
    at = end;
  }
  return rows;
}

FetItem_t Item(int i) {
  FetItem_t item{};
  fet_get_item(i, &item);
  return item;
}

class OperationWithoutJobTools : public ::testing::Test {
 protected:
  // The whole program runs once per process.
  void SetUp() override {
    if (test::RanInOwnProcess()) GTEST_SKIP() << "run in a process of its own";
  }
  // Starts the program and toolsim with tools of these model types, each on
  // an address of this process's own; registers them all.
  void StartWith(const std::vector<uint8_t>& models, const std::function<void()>& settings = {}) {
    ASSERT_TRUE(program.Start());
    toolsim::Options o;
    o.discoPort = program.discoPort;
    sim = std::make_unique<toolsim::Sim>(o);
    int pid = getpid();
    for (size_t k = 0; k < models.size(); k++) {
      toolsim::ToolSpec s;
      s.name = "W" + std::to_string(k + 1);
      s.model = models[k];
      s.firmware = models[k] == 3 ? 1400 : 1000;
      s.addr = "127." + std::to_string((pid >> 8) & 0xff) + "." + std::to_string(pid & 0xff) + "." +
               std::to_string(80 + k);
      sim->Add(s);
    }
    for (int n = 1; n <= (int)models.size(); n++) sim->SetReg(n, 252, 2);  // N.m
    ASSERT_TRUE(sim->Start());
    ASSERT_TRUE(program.RegisterAll((int)models.size()));
    for (int n = 1; n <= (int)models.size(); n++) {
      tdxOf[n] = ToolManager_FindRegTdx_ByMac(sim->Mac(n).data());
      nameOf[n] = Core::ToUtf8(Application::Device()->GetTdxToolName(tdxOf[n]));
    }
    clear_fet();
    auto dev = Application::Device();
    dev->OnSetOpmode(1);
    if (settings) settings();
  }
  void TearDown() override {
    screen.reset();
    if (sim) {
      auto dev = Application::Device();
      for (int tdx = 0; tdx < dev->GetRegtoolsLen(); tdx++) dev->DisableDataBackup(tdx);
    }
    sim.reset();
    quiet.reset();
  }
  Core::Ref<Page::Home> Home() {
    auto app = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
    return app ? app->Home : nullptr;
  }
  // Opens the screen from the home screen and (unless told otherwise) waits
  // until the tools send results.
  void Open(bool waitForTools = true) {
    Home()->PresentOperation(nullptr);
    screen = std::dynamic_pointer_cast<OperationWithoutJob>(Home()->OpenScreen(Page::Home::OperationWithoutJob));
    ASSERT_TRUE(screen);
    ASSERT_EQ(3, Application::Device()->CurrPage);
    if (!waitForTools) return;
    for (int n = 1; n <= sim->Count(); n++) ASSERT_TRUE(program.Run([&] { return sim->Reg(n, 4015) == 1; }, 5000));
  }
  // Each tool fastens count[n - 1] times while no screen takes results (A1 numbers them).
  void Store(const std::vector<int>& count) {
    for (int n = 1; n <= (int)count.size(); n++)
      for (int i = 1; i <= count[(size_t)n - 1]; i++) {
        toolsim::Result r;
        r.a1 = (uint16_t)(n * 100 + i);
        sim->Fasten(n, r);
      }
    for (int n = 1; n <= (int)count.size(); n++) ASSERT_EQ(count[(size_t)n - 1], sim->Stored(n));
  }
  std::vector<int> LoggedA1() {
    std::vector<int> out;
    for (int i = 0; i < get_fet_len(); i++) out.push_back(Item(i).values[FET_A1]);
    return out;
  }
  bool WaitItems(int count, int ms = 20000) {
    return program.Run([&] { return get_fet_len() >= count; }, ms);
  }
  std::string Text(const Core::Ref<Views::Text>& t) { return Core::TextOf(*t); }

  benchprog::Program program;
  std::unique_ptr<benchprog::QuietStdout> quiet;
  std::unique_ptr<toolsim::Sim> sim;
  std::map<int, int> tdxOf;  // simulator's tool number -> tool index
  std::map<int, std::string> nameOf;  // -> registered name
  Core::Ref<OperationWithoutJob> screen;
};

TEST_F(OperationWithoutJobTools, ResultsOfInterleavedToolsReachPanelLogAndHistoryOnceInOrder) {
  StartWith({2, 4, 3});
  // Preset 2 of tool 2: control type 0, target 10.00, tolerance 10.00 %.
  sim->SetReg(2, 16, 0);
  sim->SetReg(2, 17, 1000);
  sim->SetReg(2, 18, 1000);
  // Preset 3 of tool 1 and preset 1 of tool 3: no tolerance, so no range.
  sim->SetReg(1, 33, 0);
  sim->SetReg(3, 3, 0);
  Open();
  EXPECT_EQ("0.00", Text(screen->TorqueText));
  EXPECT_EQ("", Text(screen->UnitText));

  // One result at a time: each shows on the panel with its tool.
  struct Shot {
    int n;
    uint16_t preset, converted, speed, time, a3, status;
    std::string range;
  } shots[] = {
      {1, 3, 1234, 310, 900, 45, 1, ""},
      {2, 2, 1001, 280, 650, 720, 2, "9.0 %~ 11.0"},
      {3, 1, 55, 100, 120, 30, 3, ""},
  };
  int items = 0;
  for (auto& s : shots) {
    SCOPED_TRACE(s.n);
    toolsim::Result r;
    r.preset = s.preset, r.converted = s.converted, r.speed = s.speed, r.timeMs = s.time, r.a3 = s.a3;
    r.status = s.status;
    sim->Fasten(s.n, r);
    ASSERT_TRUE(WaitItems(++items));
    int tdx = tdxOf[s.n];
    EXPECT_EQ(std::to_string(tdx + 1) + " : " + nameOf[s.n], Text(screen->ToolText));
    EXPECT_EQ(s.n == 2 ? 73 : 3, screen->ToolIcon->GetFrameNumber());
    EXPECT_EQ(Core::ToUtf8(Core::FromFloat(s.converted / 100.0, 2)), Text(screen->TorqueText));
    EXPECT_EQ("N.m", Text(screen->UnitText));
    EXPECT_EQ(std::to_string(s.preset), Text(screen->PresetText));
    EXPECT_EQ(std::to_string(s.speed), Text(screen->SpeedText));
    EXPECT_EQ(std::to_string(s.time), Text(screen->TimeText));
    EXPECT_EQ(std::to_string(s.a3), Text(screen->AngleText));
    EXPECT_EQ(s.range, Core::ToUtf8(screen->RangeText->GetString()));
  }

  // A burst from all three tools at once: A1 numbers each tool's results.
  const int perTool = 40;
  for (int i = 1; i <= perTool; i++)
    for (int n = 1; n <= 3; n++) {
      toolsim::Result r;
      r.a1 = (uint16_t)(n * 1000 + i);
      r.status = (uint16_t)(i % 3);
      sim->Fasten(n, r);
    }
  ASSERT_TRUE(WaitItems(items + 3 * perTool));
  program.RunFor(300);  // nothing more comes
  ASSERT_EQ(items + 3 * perTool, get_fet_len());
  auto rows = CsvRows();
  ASSERT_EQ((size_t)get_fet_len(), rows.size());
  std::map<std::string, int> numberOf;
  for (int n = 1; n <= 3; n++) numberOf[nameOf[n]] = n;
  std::map<std::string, int> next;  // tool name -> next A1 expected
  for (int i = items; i < (int)rows.size(); i++) {
    const auto& row = rows[(size_t)i];
    ASSERT_GE(row.size(), 18u);
    FetItem_t item = Item(i);
    // The history holds the same results in the same order as the log.
    EXPECT_EQ(row[4], std::string(item.tool_name)) << i;
    EXPECT_EQ(row[10], std::to_string(item.values[FET_A1])) << i;
    int n = numberOf[row[4]];
    ASSERT_NE(0, n) << row[4];
    int& want = next[row[4]];
    if (want == 0) want = n * 1000 + 1;
    EXPECT_EQ(std::to_string(want), row[10]) << "tool " << row[4] << " row " << i;
    want++;
  }
  for (int n = 1; n <= 3; n++) {
    EXPECT_EQ(n * 1000 + perTool + 1, next[nameOf[n]]) << n;
    EXPECT_EQ(perTool + 1, sim->Acks(n)) << n;
    EXPECT_EQ(0, sim->Stored(n)) << n;
    EXPECT_EQ(0, sim->Unacked(n)) << n;
  }
  // The history panel shows the newest on top.
  screen->WipeOnTop(nullptr);
  program.RunFor(300);
  auto top = std::dynamic_pointer_cast<Unit::FetItem>(screen->History->List->ViewForItem(0));
  ASSERT_TRUE(top);
  EXPECT_EQ(std::to_string(get_fet_len()), Text(top->NoText));
}

TEST_F(OperationWithoutJobTools, AResultOfAToolReleasedMeanwhileGoesToNoOtherTool) {
  StartWith({2, 2});
  Open();
  int first = 1, other = 2;
  if (tdxOf[1] != 0) std::swap(first, other);  // first: the tool at index 0
  // The first tool fastens; before the screen takes the result the tool is
  // released, and the other tool moves to index 0.
  toolsim::Result r;
  r.a1 = 777;
  sim->Fasten(first, r);
  ASSERT_TRUE(toolsim::Sim::WaitFor([&] { return sim->Unacked(first) == 1; }, 5000));
  usleep(200000);  // the frame is read and queued for the GUI
  ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(0));
  int acksOther = sim->Acks(other);
  program.RunFor(500);
  EXPECT_EQ(0, get_fet_len()) << "logged as another tool's result";
  EXPECT_EQ(acksOther, sim->Acks(other)) << "acknowledged to the other tool";
  EXPECT_EQ(1, sim->Stored(first) + sim->Unacked(first)) << "the released tool keeps its result";

  // The other tool's results still arrive as its own.
  toolsim::Result mine;
  mine.a1 = 42;
  sim->Fasten(other, mine);
  ASSERT_TRUE(WaitItems(1));
  FetItem_t item = Item(0);
  EXPECT_EQ(nameOf[other], std::string(item.tool_name));
  EXPECT_EQ(42, item.values[FET_A1]);
  // Acknowledged once logged, by the acknowledging thread.
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim->Acks(other) == acksOther + 1; }, 5000)) << sim->Acks(other);
}

TEST_F(OperationWithoutJobTools, AThousandResultsScrollToTheOldest) {
  StartWith({1, 5});
  Open();
  screen->WipeOnTop(nullptr);
  program.RunFor(300);
  ASSERT_TRUE(screen->IsDialog(screen->History.get()));
  for (int i = 1; i <= 500; i++)
    for (int n = 1; n <= 2; n++) {
      toolsim::Result r;
      r.a1 = (uint16_t)i;
      sim->Fasten(n, r);
    }
  ASSERT_TRUE(WaitItems(1000, 60000));
  program.RunFor(100);
  auto& list = *screen->History->List;
  ASSERT_EQ(1000, list.NoOfItems());
  EXPECT_EQ(0, list.ScrollOffset());
  auto& bar = *screen->History->ScrollBar;
  EXPECT_TRUE(bar.Visible());
  bar.SetPosition(bar.ContentArea() - bar.ViewArea());
  Core::signal(bar.OnScroll, &bar);
  program.RunFor(100);
  auto oldest = std::dynamic_pointer_cast<Unit::FetItem>(list.ViewForItem(999));
  ASSERT_TRUE(oldest);
  EXPECT_EQ("1", Core::TextOf(*oldest->NoText));
  EXPECT_LE(list.RowsMade(), Page::OperationHistory::kRows + 2);

  // The panel's downward wipe closes it.
  Core::signal(screen->History->OnClose, screen->History.get());
  program.RunFor(300);
  EXPECT_FALSE(screen->IsDialog(screen->History.get()));
}

TEST_F(OperationWithoutJobTools, PresetsOutsideTheTableShowNoRange) {
  StartWith({2});
  for (int p = 1; p <= 15; p++) {  // every preset in the table has a range
    sim->SetReg(1, 15 * (p - 1) + 1, 0);
    sim->SetReg(1, 15 * (p - 1) + 2, 2000);
    sim->SetReg(1, 15 * (p - 1) + 3, 500);
  }
  sim->SetReg(1, 15 * 15 + 1, 0);  // what lies behind the table
  sim->SetReg(1, 15 * 15 + 2, 3000);
  sim->SetReg(1, 15 * 15 + 3, 500);
  Open();
  struct Case {
    uint16_t preset;
    std::string range;
  } cases[] = {{15, "19.0 %~ 21.0"}, {16, ""}, {0, ""}, {65535, ""}, {1, "19.0 %~ 21.0"}};
  int items = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.preset);
    toolsim::Result r;
    r.preset = c.preset;
    sim->Fasten(1, r);
    ASSERT_TRUE(WaitItems(++items));
    EXPECT_EQ(std::to_string(c.preset), Text(screen->PresetText));
    EXPECT_EQ(c.range, Core::ToUtf8(screen->RangeText->GetString()));
  }
}

TEST_F(OperationWithoutJobTools, HistoryColumnsFollowTheLogSettings) {
  StartWith({2}, [] {
    auto dev = Application::Device();
    dev->OnSetLogJobName(false), dev->OnSetLogStepName(false), dev->OnSetLogBarcode(false);
    dev->OnSetLogFtime(false), dev->OnSetLogPreset(false), dev->OnSetLogTtorque(false);
    dev->OnSetLogSpeed(false), dev->OnSetLogA1(false), dev->OnSetLogA2(false), dev->OnSetLogA3(false);
    dev->OnSetLogScrewNo(false), dev->OnSetLogError(false), dev->OnSetLogDirection(false);
    dev->OnSetLogSnug(false), dev->OnSetLogSeating(false), dev->OnSetLogClamp(false);
    dev->OnSetLogPrevailing(false), dev->OnSetLogCompensation(false);
    dev->OnSetLogToolname(true), dev->OnSetLogCtorque(true), dev->OnSetLogStatus(true);
  });
  Open();
  toolsim::Result r;
  r.converted = 987;
  r.status = 2;
  sim->Fasten(1, r);
  ASSERT_TRUE(WaitItems(1));
  screen->WipeOnTop(nullptr);
  program.RunFor(300);
  auto& h = *screen->History;
  // Tool name, C/Torque and Status share the 1040 pixels after "Time".
  EXPECT_EQ(90 + 290, h.Layout.widths[3]);
  EXPECT_EQ(40 + 290, h.Layout.widths[7]);
  EXPECT_EQ(40 + 290, h.Layout.widths[15]);
  ASSERT_TRUE(h.Titles[3] && h.Titles[7] && h.Titles[15]);
  EXPECT_FALSE(h.Titles[0]);
  auto row = std::dynamic_pointer_cast<Unit::FetItem>(h.List->ViewForItem(0));
  ASSERT_TRUE(row);
  EXPECT_EQ(nameOf[1], Core::TextOf(*row->Cells[3]));
  EXPECT_EQ("9.87", Core::TextOf(*row->Cells[7]));
  EXPECT_EQ("NG", Core::TextOf(*row->Cells[15]));
  EXPECT_FALSE(row->Cells[5]);
}

TEST_F(OperationWithoutJobTools, EntryReleasesTheToolsAndLeavingLocksThemAll) {
  StartWith({2, 4});
  for (int n = 1; n <= 2; n++) sim->SetReg(n, 283, 1), sim->SetReg(n, 4001, 1);
  Open();
  for (int n = 1; n <= 2; n++) {
    EXPECT_EQ(0, sim->Reg(n, 4001)) << n;
    EXPECT_EQ(0, sim->Reg(n, 283)) << n;
    EXPECT_EQ(1, sim->Reg(n, 4015)) << n;
  }
  test::TapHandler(*screen->BackArea);
  program.RunFor(100);
  EXPECT_FALSE(Home()->OpenScreen(Page::Home::OperationWithoutJob));
  EXPECT_EQ(0, Application::Device()->CurrPage);
  for (int n = 1; n <= 2; n++) {
    EXPECT_EQ(1, sim->Reg(n, 4001)) << n;
    EXPECT_EQ(0, sim->Reg(n, 4015)) << n;
  }
  // Results now stay on the tools.
  toolsim::Result r;
  sim->Fasten(1, r);
  program.RunFor(300);
  EXPECT_EQ(0, get_fet_len());
  EXPECT_EQ(1, sim->Stored(1));
}

TEST_F(OperationWithoutJobTools, BarcodeResultsChooseThePresetFromTheToolsTable) {
  StartWith({2}, [] { Application::Device()->OnSetBarcodeIF(1); });
  auto dev = Application::Device();
  int tdx = tdxOf[1];
  dev->SetSettingBarcodeTdx(tdx, true);
  ASSERT_EQ(0, dev->BarcodeAddPreset(tdx, u"xxABCyy", 1, 3, 5, 4));
  ASSERT_EQ(0, dev->BarcodeAddPreset(tdx, u"CODE1", 0, 0, 0, 7));
  ASSERT_EQ(0, dev->BarcodeAddPreset(tdx, u"CODE1", 0, 0, 0, 9));
  Open();
  struct Case {
    std::string code;
    uint16_t preset;  // register 4004 afterwards; 0: untouched
  } cases[] = {{"CODE1", 7}, {"zzABCqq", 4}, {"zzAB", 0}, {"CODE2", 0}, {"ABC", 0}};
  int items = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.code);
    sim->SetReg(1, 4004, 0);
    toolsim::Result r;
    r.status = 7;
    r.barcode = c.code;
    sim->Fasten(1, r);
    ASSERT_TRUE(WaitItems(++items));
    EXPECT_EQ(c.preset, sim->Reg(1, 4004));
    EXPECT_EQ(c.code, std::string(Item(items - 1).barcode)) << "logged with the result's code";
  }
}

TEST_F(OperationWithoutJobTools, WithoutTheBackupManagerStoredResultsComeAsLiveOnes) {
  StartWith({2, 4});
  ASSERT_NO_FATAL_FAILURE(Store({2, 1}));
  Open();
  ASSERT_TRUE(WaitItems(3));
  program.RunFor(300);
  auto logged = LoggedA1();
  ASSERT_EQ(3u, logged.size());
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ((std::vector<int>{101, 102, 201}), logged);
  for (int n = 1; n <= 2; n++) EXPECT_EQ(0, sim->Stored(n) + sim->Unacked(n)) << n;
  EXPECT_NE("0.00", Text(screen->TorqueText)) << "shown like live results";
}

TEST_F(OperationWithoutJobTools, WithTheBackupManagerChosenStoredResultsAreFetchedOnce) {
  StartWith({2, 2}, [] { Application::Device()->OnSetBackupManager(true); });
  ASSERT_NO_FATAL_FAILURE(Store({3, 0}));
  int stored = 1, other = 2;
  for (int n = 1; n <= 2; n++) sim->SetReg(n, 283, 1), sim->SetReg(n, 4001, 1);
  Open(false);
  // The tool without stored results is released at once, results live only.
  ASSERT_TRUE(program.Run([&] { return sim->Reg(other, 4015) == 2; }, 5000));
  EXPECT_EQ(0, sim->Reg(other, 4001));
  EXPECT_EQ(0, sim->Reg(other, 283));
  EXPECT_EQ(0, sim->Reg(stored, 4015)) << "left alone until the operator has chosen";
  EXPECT_EQ(1, sim->Reg(stored, 4001));
  EXPECT_EQ(1, sim->Reg(stored, 283));
  // The manager opens 100 ms later with the stored tool's three results.
  ASSERT_TRUE(program.Run([&] { return screen->Results->ManagerOpen(); }, 2000));
  auto m = screen->Results->BackupManagerPopup;
  program.RunFor(50);
  auto row = m->Row(tdxOf[stored]);
  ASSERT_TRUE(row);
  row->OnSetPP_backup(1);
  Core::signal(m->OkButton->OnActivate, m->OkButton.get());
  ASSERT_TRUE(program.Run([&] { return !screen->Results->ManagerOpen(); }, 10000)) << get_fet_len();
  program.RunFor(300);
  EXPECT_EQ((std::vector<int>{101, 102, 103}), LoggedA1());
  auto rows = CsvRows();
  ASSERT_EQ(3u, rows.size());
  for (auto& r : rows) EXPECT_EQ("", r[1] + r[2]) << "no job, no step";
  EXPECT_EQ(0, sim->Stored(stored) + sim->Unacked(stored));
  EXPECT_EQ(0, sim->Reg(stored, 283)) << "released for work";
  EXPECT_EQ(0, sim->Reg(stored, 4001));
  EXPECT_EQ("0.00", Text(screen->TorqueText)) << "stored results are not shown";
  EXPECT_EQ(3, screen->History->List->NoOfItems());

  // Live results go on as usual.
  toolsim::Result r;
  r.a1 = 999;
  r.converted = 777;
  sim->Fasten(other, r);
  ASSERT_TRUE(WaitItems(4));
  EXPECT_EQ("7.77", Text(screen->TorqueText));
}

}  // namespace

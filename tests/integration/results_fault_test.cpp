// Fastening results while links fail: the whole program on loopback, four
// simulated tools fastening at random while their links are cut, closed,
// dropped and muted at random; every result must reach the log exactly once.
// The long run of the same is the benchmark bench_fault_soak.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "native/disco.h"
#include "tests/support/fault_run.hpp"
#include "tests/support/own_process.hpp"
#include "tests/support/power_cut.hpp"
#include "tests/support/ports.hpp"

namespace {

// Results acknowledged at once, and as the screens take them: logged first,
// then acknowledged by the acknowledging thread.
class ResultFaults : public ::testing::TestWithParam<bool> {};

TEST_P(ResultFaults, EveryResultIsLoggedOnceWhileLinksAreCutClosedDroppedAndMuted) {
  if (test::RanInOwnProcess()) return;  // the whole program: a process of its own
  // Addresses of this process's own (tests run in parallel).
  auto addr = [](int k) { return test::OwnLoopback(60 + k); };
  faultrun::Config cfg = faultrun::ShortRun(17);
  cfg.ackAfterLog = GetParam();
  faultrun::Report rep;
  std::string why;
  ASSERT_TRUE(faultrun::StartAndRun(cfg, addr, &rep, &why)) << why;
  printf("%s\n", rep.Text().c_str());
  RecordProperty("report", rep.Text());
  EXPECT_EQ("", rep.Failures(cfg, 100)) << rep.Text();
}

INSTANTIATE_TEST_SUITE_P(Acknowledged, ResultFaults, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "AfterLogging" : "AtOnce"; });

// However many results a tool holds unacknowledged when its event connection
// drops, it sends them all again after the reconnect: each is in the day's
// file and the history once. Before each drop two results are taken and
// acknowledged as usual.
struct HeldOutcome {
  int held;
  std::string stuck;  // the step that did not end in time; empty when none
  long taken;         // results the screens took
  std::string inFile, inHistory;  // what is there other than once: number x times
};

TEST(HeldResults, EachIsLoggedOnceWhenTheToolSendsThemAgainAfterTheEventConnectionDropped) {
  if (test::RanInOwnProcess()) return;  // the whole program: a process of its own
  const int kHeld[] = {0, 64, 65, 300};
  benchprog::Program program;
  ASSERT_TRUE(program.Start());
  auto sim = faultrun::MakeTools(program.discoPort, 1, [](int k) { return test::OwnLoopback(60 + k); });
  ASSERT_TRUE(sim->Start() && program.RegisterAll(1));
  std::vector<HeldOutcome> outcomes;
  {
    benchprog::QuietStdout quiet(program.Log());  // what the program says; the outcomes are told after
    auto dev = Application::Device();
    faultrun::Screen screen(true);
    dev->GetNoPendingEvent(0);
    dev->EnableDataBackup(0, 0);
    auto connected = [] {
      ToolManager_LockRegTools();
      bool up = ToolManager_GetRegTool(0)->state == TOOL_STATE_CONNECTED;
      ToolManager_UnlockRegTools();
      return up;
    };
    const std::string name = ToolManager_GetToolName_ByTdx(0);
    int seq = 0;
    auto fasten = [&](int n) {
      for (int i = 0; i < n; i++) {
        toolsim::Result r;
        r.a1 = (uint16_t)++seq;
        sim->Fasten(1, r);
      }
    };
    for (int held : kHeld) {
      HeldOutcome& o = outcomes.emplace_back(HeldOutcome{held, "", 0, "", ""});
      size_t rows0 = faultrun::LogRows().size();
      int items0 = get_fet_len(), first = seq + 1;
      long taken0 = screen.taker->count;
      fasten(2);
      if (!program.Run([&] { return screen.taker->count == taken0 + 2 && sim->Unacked(1) == 0; }, 10000))
        o.stuck = "the first two acknowledged";
      // Taken from the connection while no screen looks; then it drops.
      fasten(held);
      sim->CloseEvent(1);
      if (o.stuck.empty() && !toolsim::Sim::WaitFor([&] { return !connected(); }, 10000)) o.stuck = "the drop seen";
      // The screens take them, the tool comes back and sends them again.
      int calls = 0;
      if (o.stuck.empty() && !program.Run(
                                 [&] {
                                   if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
                                   return screen.taker->count >= taken0 + 2 + held && connected() &&
                                          sim->EventConnected(1) && sim->Stored(1) + sim->Unacked(1) == 0;
                                 },
                                 60000))
        o.stuck = "back, and all sent again";
      if (!o.stuck.empty()) break;
      program.RunFor(500);  // a last result on its way through the queues
      o.taken = screen.taker->count - taken0;
      std::map<int, int> inFile, inHistory;
      auto rows = faultrun::LogRows();
      for (size_t i = rows0; i < rows.size(); i++) {
        auto f = faultrun::SplitCsv(rows[i]);
        inFile[f.size() >= 12 && f[4] == name ? atoi(f[10].c_str()) : -1]++;
      }
      for (int i = items0; i < get_fet_len(); i++) {
        FetItem_t item{};
        fet_get_item(i, &item);
        inHistory[item.tool_name == name ? item.values[FET_A1] : -1]++;
      }
      auto notOnce = [&](std::map<int, int> seen) {
        std::string out;
        for (int n = first; n <= seq; n++) seen[n];
        for (auto& [n, times] : seen)
          if (n < first || n > seq || times != 1)
            out += " " + (n < first ? std::string("other") : std::to_string(n)) + "x" + std::to_string(times);
        return out;
      };
      o.inFile = notOnce(inFile);
      o.inHistory = notOnce(inHistory);
    }
    dev->DisableDataBackup(0);
  }
  for (const HeldOutcome& o : outcomes) {
    SCOPED_TRACE(std::to_string(o.held) + " held");
    ASSERT_EQ("", o.stuck);
    EXPECT_EQ(2 + o.held, o.taken);
    EXPECT_EQ("", o.inFile) << "in the day's file";
    EXPECT_EQ("", o.inHistory) << "in the history";
  }
  EXPECT_EQ(std::size(kHeld), outcomes.size());
}

// A power cut right after the tools let their results go, the log folder on
// a disk of its own: every result they let go is on the disk.
TEST(PowerCut, EveryResultTheToolsLetGoIsOnTheDisk) {
  if (test::RanInOwnProcess()) return;  // the whole program: a process of its own
  auto o = powercut::Run(toolsim::Profile::Current, [](int k) { return test::OwnLoopback(70 + k); }, 2, 15);
  if (!o.skip.empty()) GTEST_SKIP() << o.skip;
  EXPECT_EQ("", o.Failures(30));
}

}  // namespace

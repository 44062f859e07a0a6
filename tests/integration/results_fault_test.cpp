// Fastening results while links fail: the whole program on loopback, four
// simulated tools fastening at random while their links are cut, closed,
// dropped and muted at random; every result must reach the log exactly once.
// The long run of the same is the benchmark bench_fault_soak.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "tests/support/fault_run.hpp"
#include "tests/support/support.hpp"

namespace {

// Results acknowledged at once, and as the screens take them: logged first,
// then acknowledged by the acknowledging thread.
class ResultFaults : public ::testing::TestWithParam<bool> {};

TEST_P(ResultFaults, EveryResultIsLoggedOnceWhileLinksAreCutClosedDroppedAndMuted) {
  benchprog::Program program;
  ASSERT_TRUE(program.Start());
  auto quiet = std::make_unique<benchprog::QuietStdout>(program.Log());
  const int tools = 4;
  // Addresses of this process's own (tests run in parallel).
  int pid = getpid();
  auto addr = [pid](int k) {
    return "127." + std::to_string((pid >> 8) & 0xff) + "." + std::to_string(pid & 0xff) + "." + std::to_string(60 + k);
  };
  auto sim = faultrun::MakeTools(program.discoPort, tools, addr);
  ASSERT_TRUE(sim->Start());
  ASSERT_TRUE(program.RegisterAll(tools));
  faultrun::Config cfg;
  cfg.tools = tools;
  cfg.fastenMs = 12000;
  cfg.minGapMs = 100;
  cfg.maxGapMs = 300;
  cfg.faults = 14;
  cfg.seed = 17;
  cfg.ackAfterLog = GetParam();
  faultrun::Report rep = faultrun::Run(program, *sim, cfg);
  quiet.reset();
  printf("%s\n", rep.Text().c_str());
  RecordProperty("report", rep.Text());
  EXPECT_TRUE(rep.drained) << rep.Text();
  EXPECT_EQ(cfg.faults, rep.faults) << rep.Text();
  EXPECT_GT(rep.sent, 100) << rep.Text();
  EXPECT_EQ(0, rep.lost) << rep.Text();
  EXPECT_EQ(0, rep.doubled) << rep.Text();
  EXPECT_EQ(0, rep.foreign) << rep.Text();
  EXPECT_EQ(rep.rows, rep.historyItems) << rep.Text();
  for (int tdx = 0; tdx < tools; tdx++) Application::Device()->DisableDataBackup(tdx);
  sim.reset();
}

INSTANTIATE_TEST_SUITE_P(Acknowledged, ResultFaults, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "AfterLogging" : "AtOnce"; });

}  // namespace

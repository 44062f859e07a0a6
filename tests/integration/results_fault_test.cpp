// Fastening results while links fail: the whole program on loopback, four
// simulated tools fastening at random while their links are cut, closed,
// dropped and muted at random; every result must reach the log exactly once.
// The long run of the same is the benchmark bench_fault_soak.
#include <gtest/gtest.h>

#include "tests/support/fault_run.hpp"
#include "tests/support/own_process.hpp"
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

}  // namespace

// Fastening results while links fail: the whole program on loopback, four
// simulated tools fastening at random while their links are cut, closed,
// dropped and muted at random; every result must reach the log exactly once.
// The long run of the same is the benchmark bench_fault_soak.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/fault_run.hpp"

namespace {

TEST(ResultFaults, EveryResultIsLoggedOnceWhileLinksAreCutClosedDroppedAndMuted) {
  // Addresses of this process's own (tests run in parallel).
  int pid = getpid();
  auto addr = [pid](int k) {
    return "127." + std::to_string((pid >> 8) & 0xff) + "." + std::to_string(pid & 0xff) + "." + std::to_string(60 + k);
  };
  faultrun::Config cfg;
  cfg.tools = 4;
  cfg.fastenMs = 12000;
  cfg.minGapMs = 100;
  cfg.maxGapMs = 300;
  cfg.faults = 14;
  cfg.seed = 17;
  faultrun::Report rep;
  std::string why;
  ASSERT_TRUE(faultrun::StartAndRun(cfg, addr, &rep, &why)) << why;
  printf("%s\n", rep.Text().c_str());
  RecordProperty("report", rep.Text());
  EXPECT_EQ("", rep.Failures(cfg, 100)) << rep.Text();
}

}  // namespace

// The earlier edition's results while links fail: its program on loopback,
// four tools of its profile (every third result with a barcode) fastening at
// random while their links are cut, closed, dropped and muted at random, in
// without-job mode with every tool's gate bit set, each logged before it is
// acknowledged as the screens take them. Every result must reach
// the log exactly once and the ring exactly once. The long run of the same is
// the benchmark bench_fault_soak_ed1.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "edition1/native/ring.h"
#include "native/setting.h"
#include "tests/support/fault_run.hpp"
#include "tests/support/own_process.hpp"
#include "tests/support/power_cut.hpp"
#include "tests/support/ports.hpp"

namespace {

TEST(Ed1ResultFaults, EveryResultIsLoggedOnceAndKeptInTheRingOnceWhileLinksFail) {
  if (test::RanInOwnProcess()) return;  // the whole program: a process of its own
  auto addr = [](int k) { return test::OwnLoopback(60 + k); };
  faultrun::Config cfg = faultrun::ShortRun(23);
  cfg.barcodeEvery = 3;
  cfg.profile = toolsim::Profile::Earlier;
  cfg.ackAfterLog = true;
  faultrun::Report rep;
  std::string why;
  std::set<std::pair<std::string, int>> inRing;
  long ringDoubles = 0, ringBarcodes = 0;
  ASSERT_TRUE(faultrun::StartAndRun(cfg, addr, &rep, &why, [] {
    setting.operation.opmode = 1;     // without job: the ring fills
    setting.operation.barcode_if = 1;  // remote: the tool's barcode goes with its result
  })) << why;
  ed1::FetRingItem_t item;
  for (int k = 0; ed1::fet_get_row(k, &item); k++) {
    if (!inRing.insert({item.tool_name, item.values[5]}).second) ringDoubles++;
    std::string barcode = item.barcode;
    if (!barcode.empty()) {
      ringBarcodes++;
      EXPECT_EQ("BC", barcode.substr(0, 2)) << barcode;
    }
  }
  printf("%s; ring items %zu, of them with a barcode %ld\n", rep.Text().c_str(), inRing.size(), ringBarcodes);
  RecordProperty("report", rep.Text());
  EXPECT_EQ("", rep.Failures(cfg, 100)) << rep.Text();
  EXPECT_EQ(0, ringDoubles);
  EXPECT_EQ(rep.rows, (long)inRing.size());
  EXPECT_GT(ringBarcodes, rep.rows / 4);
}

// A power cut right after the tools let their results go, the log folder on
// a disk of its own: every result they let go is on the disk.
TEST(Ed1PowerCut, EveryResultTheToolsLetGoIsOnTheDisk) {
  if (test::RanInOwnProcess()) return;  // the whole program: a process of its own
  auto o = powercut::Run(toolsim::Profile::Earlier, [](int k) { return test::OwnLoopback(70 + k); }, 2, 15);
  if (!o.skip.empty()) GTEST_SKIP() << o.skip;
  EXPECT_EQ("", o.Failures(30));
}

}  // namespace

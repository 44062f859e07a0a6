// The earlier edition's result ring: what an item holds, the order of the
// list, the overwrite when full, the numbering, the gate and clearing.
#include "edition1/native/ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "native/barcode.h"
#include "native/edition.h"
#include "native/setting.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"

namespace {

class Ed1Ring : public ::testing::Test {
 protected:
  void SetUp() override {
    setting = dft_setting;
    setting.operation.opmode = 1;  // without job
    ed1::fet_enable = 0xFF;
    Edition().results->init();
    for (uint8_t type : {1, 2}) {
      toolsim::ToolSpec s;
      s.model = type;
      s.profile = toolsim::Profile::Earlier;
      sim.Add(s);
    }
  }
  // The record of tool tdx after it took the result r of simulated tool n
  // (type 1 or 2), packed as the fastening watch packs it.
  RegTool_t Took(int n, const toolsim::Result& r) {
    RegTool_t t{};
    snprintf(t.name, sizeof t.name, "tool %d", n);
    t.modelType = (uint8_t)n;
    auto f = sim.ResultFrame(n, r);
    memcpy(t.recvBuf, f.data(), f.size());
    t.recvLen = ToolModel_PackResult(ToolModel_Get(n), 0, t.recvBuf, (int)f.size());
    return t;
  }
  // Keeps results numbered first..last (their A1) of tool 1.
  void Keep(int first, int last) {
    for (int i = first; i <= last; i++) {
      toolsim::Result r;
      r.a1 = (uint16_t)i;
      RegTool_t t = Took(1, r);
      ed1::add_fet_item(0, &t);
    }
  }
  std::vector<int> Rows() {
    std::vector<int> out;
    ed1::FetRingItem_t item;
    for (int k = 0; ed1::fet_get_row(k, &item); k++) out.push_back(item.values[5]);
    return out;
  }
  toolsim::Sim sim;
};

TEST_F(Ed1Ring, AnItemHoldsTheResultsValuesNameTimeAndNumber) {
  toolsim::Result r;
  r.timeMs = 850;
  r.preset = 3;
  r.target = 1250;
  r.converted = 1248;
  r.speed = 300;
  r.a1 = 11;
  r.a2 = 12;
  r.a3 = 720;
  r.screw = 4;
  r.error = 17;
  r.direction = 1;
  r.status = 2;
  r.snug = 9;
  r.lead = 0xFFFF;  // register 0 is not kept
  RegTool_t t = Took(2, r);
  ed1::add_fet_item(1, &t);
  ed1::FetRingItem_t item;
  ASSERT_TRUE(ed1::fet_get_row(0, &item));
  EXPECT_EQ(1u, item.sequence);
  EXPECT_STREQ("tool 2", item.tool_name);
  EXPECT_EQ(19u, strlen(item.time));
  const uint16_t want[FET_RING_VALUES] = {850, 3, 1250, 1248, 300, 11, 12, 720, 4, 17, 1, 2, 9};
  for (int i = 0; i < FET_RING_VALUES; i++) EXPECT_EQ(want[i], item.values[i]) << i;
  EXPECT_FALSE(ed1::fet_get_row(1, &item));
}

// The barcode of an item: the frame's with the barcode interface "remote",
// else the scanner's current code; 32 characters at most either way.
TEST_F(Ed1Ring, BarcodeFromTheFrameOrTheScanner) {
  const std::string longCode = std::string(32, 'Q') + "RS";
  struct Case {
    int tool;
    uint32_t remote;
    std::string inFrame, scanned, want;
  } cases[] = {
      {1, 1, "ABC", "SCAN", "ABC"},
      {1, 0, "ABC", "SCAN", "SCAN"},
      {1, 1, "", "SCAN", ""},
      {2, 1, longCode, "-", std::string(32, 'Q')},
      {2, 0, "", std::string(32, 'z'), std::string(32, 'z')},
  };
  int k = 0;
  for (auto& c : cases) {
    setting.operation.barcode_if = c.remote;
    Barcode_SetCurrCode(c.scanned.c_str());
    toolsim::Result r;
    r.barcode = c.inFrame;
    r.status = 7;
    RegTool_t t = Took(c.tool, r);
    ed1::add_fet_item(0, &t);
    ed1::FetRingItem_t item;
    ASSERT_TRUE(ed1::fet_get_row(k++, &item));
    EXPECT_EQ(c.want, item.barcode) << c.inFrame << " / " << c.scanned << " remote " << c.remote;
  }
}

TEST_F(Ed1Ring, TheThousandTwentyFifthOverwritesTheFirstAndNumbersGoOn) {
  Keep(1, 1024);
  EXPECT_EQ(1024, ed1::get_fet_len());
  EXPECT_EQ(0u, ed1::fet.write);
  Keep(1025, 1025);
  EXPECT_EQ(1024, ed1::get_fet_len());
  EXPECT_EQ(1u, ed1::fet.write);
  auto rows = Rows();
  ASSERT_EQ(1024u, rows.size());
  EXPECT_EQ(2, rows.front()) << "the oldest left";
  EXPECT_EQ(1025, rows.back());
  ed1::FetRingItem_t newest;
  ASSERT_TRUE(ed1::fet_get_row(1023, &newest));
  EXPECT_EQ(1025u, newest.sequence);
  Keep(1026, 2048);
  EXPECT_EQ(0u, ed1::fet.write);
  rows = Rows();
  EXPECT_EQ(1025, rows.front());
  EXPECT_EQ(2048, rows.back());
  for (size_t i = 1; i < rows.size(); i++) ASSERT_EQ(rows[i - 1] + 1, rows[i]) << i;
  ASSERT_TRUE(ed1::fet_get_row(1023, &newest));
  EXPECT_EQ(2048u, newest.sequence);
  // Clearing starts the numbers at 1 again.
  Edition().results->clear();
  EXPECT_EQ(0, ed1::get_fet_len());
  Keep(7, 7);
  ed1::FetRingItem_t first;
  ASSERT_TRUE(ed1::fet_get_row(0, &first));
  EXPECT_EQ(1u, first.sequence);
  EXPECT_EQ(1, Edition().results->count());
}

// A result enters the ring only without job and while its tool's bit is set.
TEST_F(Ed1Ring, TheGateAndTheOperationModeDecide) {
  struct Case {
    uint32_t opmode, gate;
    int tdx;
    bool kept;
  } cases[] = {
      {1, 0xFF, 0, true}, {1, 0xFF, 7, true},  {1, 0x01, 0, true},  {1, 0x01, 1, false},
      {1, 0x80, 7, true}, {1, 0x00, 3, false}, {0, 0xFF, 0, false}, {0, 0x01, 0, false},
  };
  toolsim::Result r;
  RegTool_t t = Took(1, r);
  for (auto& c : cases) {
    Edition().results->clear();
    setting.operation.opmode = c.opmode;
    ed1::fet_enable = c.gate;
    Edition().results->received(c.tdx, &t);
    EXPECT_EQ(c.kept ? 1 : 0, ed1::get_fet_len()) << "mode " << c.opmode << " gate " << c.gate << " tool " << c.tdx;
  }
  EXPECT_EQ(nullptr, Edition().results->keep) << "logged rows are not kept";
}

}  // namespace

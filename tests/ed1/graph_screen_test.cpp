// The earlier program's graph screen on its own: each channel's scale by its
// quantity, the curves and the peak label a frame gives, and frames decoded
// from heap copies of exactly their length (malformed ones refused whole), up
// to the largest frame the device layer takes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edition1/gui/page/monitor/monitor_graph.hpp"
#include "gui/application/device.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/debug.h"
#include "resources/bitmaps.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/views.hpp"

namespace {

using Bytes = std::vector<uint8_t>;
using ed1::MonitorGraph;

void Put16(Bytes& b, int v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

// A frame with the 40-byte header: channel codes, n, the ten values, samples.
Bytes HeaderFrame(int c1, int c2, int n, const std::vector<int>& values, const std::vector<int>& samples) {
  Bytes f = {0, 1, 0, 0, 0, 0, 1, 100, 0, 0};
  Put16(f, c1);
  Put16(f, c2);
  Put16(f, 0), Put16(f, 0);
  Put16(f, n);
  for (int v : values) Put16(f, v);
  for (int s : samples) Put16(f, s);
  const int len = int(f.size()) - 6;
  f[4] = uint8_t(len >> 8), f[5] = uint8_t(len);
  return f;
}

const std::vector<int> kValues = {950, 1230, 1234, 320, 700, 36, 12, 0, 4, 1};

// Decodes a heap copy of exactly the frame's bytes.
bool Decode(const Bytes& f, Page::MonitorGraphFrame& frame) {
  auto copy = std::make_unique<uint8_t[]>(f.size());
  std::copy(f.begin(), f.end(), copy.get());
  const char* why = "";
  return frame.DecodeHeaderFrame(copy.get(), int32_t(f.size()), Page::MonitorGraphFrame::kHeader, why);
}

class Ed1GraphScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_Init();
    ProgramBitmaps::Register();
    driver = std::make_unique<Core::TestDriver>();
    screen = Core::Put<MonitorGraph>(*driver->root(), {190, 40, 1280, 800}, "Graph");
  }
  void TearDown() override {
    screen.reset();
    driver.reset();
    test::EndRuntime();
  }
  void Show(const Bytes& f, int32_t unit = 2, int32_t torqueMin = 0) {
    Page::MonitorGraphFrame frame;
    ASSERT_TRUE(Decode(f, frame));
    screen->ShowFrame(frame, unit, torqueMin);
  }
  std::string Peak() const { return Core::ToUtf8(screen->PeakLabel->GetString()); }
  static std::vector<int32_t> Values(const ed1::RecordList& list) {
    std::vector<int32_t> out;
    for (auto r = list.FirstRecord; r; r = r->Next) out.push_back(r->Value);
    return out;
  }

  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<MonitorGraph> screen;
};

TEST(Ed1GraphScale, ByQuantity) {
  struct Case {
    std::vector<int16_t> samples;
    int32_t code;
    bool torque;
    int32_t torqueMin, converted;
    MonitorGraph::Scale want;
  } cases[] = {
      {{0, 0, 0}, 3, false, 0, 0, {0, 1, 5}},                  // flat zero: a fifth above the base
      {{}, 4, false, 0, 0, {0, 1, 5}},                         // no samples
      {{12, -3}, 2, false, 0, 0, {120, 30, 153}},              // currents in tenths
      {{100, -50}, 3, false, 0, 0, {200, 50, 255}},            // room below for the lowest
      {{1200, 300}, 1, true, 500, 1234, {1234, 308, 1570}},    // converted torque above the samples
      {{200, 100}, 1, true, 500, 300, {500, 125, 637}},        // the torque minimum above both
      {{3600, -100}, 2, false, 0, 0, {36000, 9000, 45900}},    // 36000 mA is not cut to 16 bits
      {{-40, -8}, 7, false, 0, 0, {160, 40, 204}},             // below zero only
  };
  for (const Case& c : cases) {
    MonitorGraph::Scale s = MonitorGraph::ScaleOf(c.samples.data(), int32_t(c.samples.size()), c.code, c.torque,
                                                  c.torqueMin, c.converted);
    EXPECT_EQ(c.want.max, s.max) << c.code << " " << c.want.max;
    EXPECT_EQ(c.want.offset, s.offset) << c.code << " " << c.want.max;
    EXPECT_EQ(c.want.maxValue, s.maxValue) << c.code << " " << c.want.max;
  }
}

TEST_F(Ed1GraphScreen, CurvesAndPeakLabelOfAFrame) {
  EXPECT_EQ("", Core::TextOf(*screen->TimeLabel)) << "empty until a frame";
  EXPECT_EQ(nullptr, screen->StartTimeLabel);
  EXPECT_EQ("Time(ms)", Core::TextOf(*Core::FindByName(screen, "Title0")));

  // Current and speed: the curves start on their zero lines.
  Show(HeaderFrame(2, 3, 2, kValues, {12, -3, 100, -50}));
  EXPECT_EQ((std::vector<int32_t>{30, 150, 0}), Values(*screen->Records1));
  EXPECT_EQ(153, screen->Chart1->OnGetMaxValue());
  EXPECT_EQ((std::vector<int32_t>{50, 150, 0}), Values(*screen->Records2));
  EXPECT_EQ(255, screen->Chart2->OnGetMaxValue());
  EXPECT_EQ("{parl}{fnt0}{clr0}120 mA{clr0} / {clr2}200 rpm", Peak());
  EXPECT_EQ("950 ms", Core::TextOf(*screen->TimeLabel));
  EXPECT_EQ("12.30", Core::TextOf(*screen->Values[1]));

  struct Case {
    int c1, c2, unit;
    std::string peak, time;
    size_t records1, records2;
  } cases[] = {
      // Torque of the tool's unit; channel 2 off leaves its chart empty.
      {1, 0, 2, "{parl}{fnt0}{clr0}12.34 N.m", "950 ms", 3, 0},
      // Torque/angle: the angles join the time; channel 2's torque/angle has no unit.
      {8, 8, 4, "{parl}{fnt0}{clr0}12.34 Lbf.in{clr0} / {clr2}20", "950 ms / 736 degree", 3, 3},
      // Channel 1 off: the label holds channel 2 alone, nothing of the last frame.
      {0, 7, 2, "{parl}{fnt0}{clr2}20 degree", "950 ms", 0, 3},
      // A tool without a unit (gone): the number alone.
      {1, 6, -1, "{parl}{fnt0}{clr0}12.34{clr0} / {clr2}20 mA", "950 ms", 3, 3},
  };
  for (const Case& c : cases) {
    Show(HeaderFrame(c.c1, c.c2, 2, kValues, c.c2 ? std::vector<int>{5, 7, 20, 3} : std::vector<int>{5, 7}), c.unit);
    EXPECT_EQ(c.peak, Peak()) << c.c1 << "/" << c.c2;
    EXPECT_EQ(c.time, Core::TextOf(*screen->TimeLabel)) << c.c1 << "/" << c.c2;
    EXPECT_EQ(c.records1, Values(*screen->Records1).size()) << c.c1 << "/" << c.c2;
    EXPECT_EQ(c.records2, Values(*screen->Records2).size()) << c.c1 << "/" << c.c2;
  }

  // No samples: the zero-line record alone, the values shown.
  Show(HeaderFrame(3, 0, 0, kValues, {}));
  EXPECT_EQ((std::vector<int32_t>{1}), Values(*screen->Records1));
  EXPECT_EQ("12.34", Core::TextOf(*screen->Values[2]));

  // Clear empties curves, values and labels.
  screen->ClearProc();
  EXPECT_EQ(0, screen->Records1->NoOfRecords);
  EXPECT_EQ("", Core::TextOf(*screen->TimeLabel));
  EXPECT_EQ("", Core::TextOf(*screen->Values[0]));
  EXPECT_EQ("", Peak());
}

TEST_F(Ed1GraphScreen, HeapCopiesOfMalformedAndLargestFrames) {
  std::vector<int> both(2 * 511);
  for (size_t i = 0; i < both.size(); i++) both[i] = int(i % 700) - 100;
  const Bytes largest = HeaderFrame(1, 2, 511, kValues, both);
  ASSERT_EQ(40u + 4 * 511, largest.size());
  Show(largest, 2, 0);
  EXPECT_EQ(512, screen->Records1->NoOfRecords);
  EXPECT_EQ(512, screen->Records2->NoOfRecords);
  // Currents 4110 .. 5990 and -1000 .. 2210: M 5990, the zero line at 1497.
  EXPECT_EQ(2210 + 1497, Values(*screen->Records2).back());

  Bytes longer = HeaderFrame(1, 0, 3, kValues, {1, 2, 3});
  longer.push_back(0);
  Bytes tooMany = HeaderFrame(1, 0, 513, kValues, std::vector<int>(513, 1));
  const Bytes malformed[] = {
      Bytes(largest.begin(), largest.end() - 1),                        // one byte short
      Bytes(largest.begin(), largest.begin() + 39),                     // inside the header
      HeaderFrame(1, 2, 3, kValues, {1, 2, 3}),                         // channel 2 announced, not sent
      longer,                                                           // one byte more than announced
      tooMany,                                                          // more than a channel holds
      Bytes(),                                                          // nothing
  };
  for (const Bytes& f : malformed) {
    Page::MonitorGraphFrame frame;
    EXPECT_FALSE(Decode(f, frame)) << f.size();
    EXPECT_EQ(0, frame.n);
    EXPECT_EQ(0, frame.m);
  }
}

}  // namespace

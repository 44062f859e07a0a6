// The graph screens decoding graph frames: the frame kept in a tool's record
// (generic and KJV screens) and the heap copies of the LNV family, each copy
// exactly as long as the frame so that the sanitizers catch a read past it;
// malformed frames are dropped without touching the display. Also the
// settings pop-up and the starts refused without reaching a tool.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/monitor/monitor_graph_kjv.hpp"
#include "gui/page/monitor/monitor_graph_lnv.hpp"
#include "gui/page/monitor/monitor_graph_setting_lnv.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/debug.h"
#include "native/setting.h"
#include "native/tools.h"
#include "resources/bitmaps.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/support/views.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, int v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

// A Modbus TCP unit: header (length from the unit id on), unit, function, body.
Bytes Frame(uint8_t fn, const Bytes& body) {
  Bytes f = {0, 1, 0, 0};
  Put16(f, int(2 + body.size()));
  f.push_back(1);
  f.push_back(fn);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// LNV samples: count L, channel 2 flag, then the sample bytes given.
Bytes Samples(int count, bool second, const std::vector<int>& samples) {
  Bytes b;
  Put16(b, count);
  Put16(b, 0), Put16(b, 0);
  Put16(b, second ? 1 : 0);
  for (int s : samples) Put16(b, s);
  return Frame(100, b);
}

Bytes Results(const std::vector<int>& values) {
  Bytes b;
  Put16(b, 0), Put16(b, 0), Put16(b, 0), Put16(b, 0);
  for (int v : values) Put16(b, v);
  return Frame(101, b);
}

// A frame-per-fastening graph: values after n, then the samples.
Bytes HeaderFrame(int channel1, bool second, int n, const std::vector<int>& values, const std::vector<int>& samples) {
  Bytes b;
  Put16(b, 0);
  Put16(b, channel1);
  Put16(b, second ? 1 : 0);
  Put16(b, 0), Put16(b, 0);
  Put16(b, n);
  for (int v : values) Put16(b, v);
  for (int s : samples) Put16(b, s);
  return Frame(100, b);
}

std::vector<int> Ramp(int n, int step, int from = 0) {
  std::vector<int> v;
  for (int i = 0; i < n; i++) v.push_back(from + i * step);
  return v;
}

std::vector<int>& Sounds() {
  static std::vector<int> sounds;
  return sounds;
}

class GraphFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    setting = dft_setting;
    Sounds().clear();
    Debug_Init();
    ASSERT_EQ(0, test::ClearRegTools());
    ProgramBitmaps::Register();
    driver = std::make_unique<Core::TestDriver>();
    driver->TapGap = 400;
    dev = Application::Device();
    dev->nativeServices.sound = [](int n) { Sounds().push_back(n); };
    AddTool("Bench 1", 1, 1000);
    AddTool("Bench 3", 3, 1400);
    AddTool("Bench 4", 4, 1000);
    dev->OnSetCurrTdx(0);
  }
  void TearDown() override {
    dev.reset();
    driver.reset();
    test::EndRuntime();
  }
  static void AddTool(const char* name, uint8_t type, uint16_t fw) {
    RegTool_t t = test::RegTool(name, type);
    t.fwVersion = fw;
    t.torqueUnit = 2;  // N.m
    test::AddRegTool(t);
  }
  template <class T>
  Core::Ref<T> Screen() {
    auto s = Core::Put<T>(*driver->root(), {190, 40, 1280, 800}, "Graph");
    s->SetTracking(true);
    return s;
  }
  // The frame as the tool's record keeps it, and the graph event naming the tool.
  void ToolFrame(int tdx, const Bytes& f) {
    g_mutex_lock(&regTools.mutex);
    RegTool_t* t = ToolManager_GetRegTool(tdx);
    memcpy(t->recvBuf, f.data(), f.size());
    t->recvLen = int32_t(f.size());
    g_mutex_unlock(&regTools.mutex);
    dev->TriggerGraphEvent(tdx, nullptr);
    driver->Pass();
  }
  // A heap copy of exactly the frame's bytes, with the graph event.
  void Copy(const Bytes& f) {
    dev->TriggerGraphEvent(2, g_memdup2(f.data(), f.size()));
    driver->Pass();
  }
  static std::string Text(const Core::Ref<Views::Text>& t) { return Core::TextOf(*t); }
  static std::vector<std::string> Values(Page::MonitorGraphPage& s) {
    std::vector<std::string> out;
    for (auto& v : s.Values) out.push_back(Text(v));
    return out;
  }
  int OkSounds() const { return int(std::count(Sounds().begin(), Sounds().end(), 0)); }

  test::TempDir dir;
  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<Application::DeviceClass> dev;
};

TEST_F(GraphFrames, LnvSampleFramesOfEveryCount) {
  auto s = Screen<Page::MonitorGraphLNV>();
  struct Case {
    const char* what;
    Bytes frame;
    int n, m;  // samples taken per channel; -1: dropped
  } cases[] = {
      {"L 1006", Samples(1006, false, Ramp(500, 3)), 500, 0},
      {"L 1006 with channel 2", Samples(1006, true, Ramp(500, 3)), 250, 250},
      {"L 11", Samples(11, false, {40, 50, 0}), 2, 0},
      {"L 6", Samples(6, false, {}), 0, 0},
      {"more announced than held", Samples(1006, false, Ramp(50, 3)), -1, -1},
      {"count below 6", Samples(5, false, {1, 2}), -1, -1},
      {"600 a channel", Samples(6 + 2 * 600, false, Ramp(600, 1)), -1, -1},
      {"513 a channel with channel 2", Samples(6 + 4 * 513, true, Ramp(2 * 513, 1)), -1, -1},
      {"header only", Frame(100, {0, 6, 0, 0}), -1, -1},
  };
  for (const Case& c : cases) {
    s->ClearProc();
    s->TimeLabel->SetString(u"untouched");
    Copy(c.frame);
    if (c.n < 0) {
      EXPECT_EQ(0, s->Curve1->GetNoOfValues()) << c.what;
      EXPECT_EQ("untouched", Text(s->TimeLabel)) << c.what << ": dropped whole";
      continue;
    }
    EXPECT_EQ(c.n, s->Curve1->GetNoOfValues()) << c.what;
    EXPECT_EQ(c.m, s->Curve2->GetNoOfValues()) << c.what;
    EXPECT_EQ(std::to_string(2 * c.n) + " ms", Text(s->TimeLabel)) << c.what;
    EXPECT_EQ("0 ms", Text(s->StartTimeLabel)) << c.what;
  }
  // A function the screen does not know, and a copy too short for one: freed, ignored.
  Copy(Results({1, 2}));
  Copy(Frame(102, {0, 4, 1, 2, 3, 4}));
  Copy(Bytes{0, 1, 0, 0, 0, 1});
  EXPECT_TRUE(Values(*s)[0].empty());
  EXPECT_EQ(0, OkSounds());
}

TEST_F(GraphFrames, LnvPeaksScalesAndPeakLabel) {
  auto s = Screen<Page::MonitorGraphLNV>();
  s->Channel2 = 3;
  Copy(Samples(6 + 4 * 3, true, {-250, 180, 0, 1200, 0, 0}));
  EXPECT_EQ(250, s->Peak1);
  EXPECT_EQ(250.0f, s->Curve1->Value(0));
  EXPECT_EQ(1200, s->Peak2);
  EXPECT_EQ("{parl}{fnt0}{clr0}2.50 N.m{clr0} / {clr2}1200 rpm", Core::ToUtf8(s->PeakLabel->GetString()));
  EXPECT_FLOAT_EQ(440.0f / 250, s->Curve1->OnGetScaleY());
  EXPECT_FLOAT_EQ(1030.0f / 3, s->Curve1->OnGetScaleX());

  // A channel of zeros keeps a finite scale.
  s->ClearProc();
  Copy(Samples(6 + 4 * 2, true, {0, 0, 0, 0}));
  EXPECT_EQ(0, s->Peak1);
  EXPECT_TRUE(std::isfinite(s->Curve1->OnGetScaleY()));
  EXPECT_TRUE(std::isfinite(s->Curve2->OnGetScaleY()));
  s->Curve1->FlushViewState();
  EXPECT_TRUE(std::isfinite(s->Curve1->DrawnPath->Node(0, 1).y));

  // No current tool: the torque peak without a unit.
  s->Channel2 = 0;
  dev->OnSetCurrTdx(-1);
  driver->Pass();
  Copy(Samples(6 + 2, false, {1234}));
  EXPECT_EQ("{parl}{fnt0}{clr0}12.34", Core::ToUtf8(s->PeakLabel->GetString()));
}

TEST_F(GraphFrames, LnvScrollsPastTheWindowAndSlidesBackAfterTheResult) {
  auto s = Screen<Page::MonitorGraphLNV>();
  s->Channel2 = 2;
  for (int f = 0; f < 4; f++) Copy(Samples(6 + 4 * 400, true, Ramp(800, 1, 100 * f)));
  EXPECT_EQ(1600, s->Curve1->GetNoOfValues());
  EXPECT_EQ("200 ms", Text(s->StartTimeLabel));
  EXPECT_EQ("3200 ms", Text(s->TimeLabel));
  // The scale of the last frame that left 1500 or fewer; the newest sample at the right edge.
  EXPECT_FLOAT_EQ(1030.0f / 1200, s->Curve1->OnGetScaleX());
  const int32_t offset = 1030 - int32_t(1599 * (1030.0f / 1200));
  EXPECT_EQ(offset, s->Curve1->OnGetScrollOffset().x);
  EXPECT_EQ(offset, s->Curve2->OnGetScrollOffset().x);
  EXPECT_EQ(offset, s->ScrollOffset.x);

  // Sliding while the capture streams leaves the labels.
  driver->Drag({700, 300}, {800, 300});
  EXPECT_EQ(offset + 100, s->Curve1->OnGetScrollOffset().x);
  EXPECT_EQ(offset + 100, s->Curve2->OnGetScrollOffset().x) << "channel 2 moves with channel 1";
  EXPECT_EQ("200 ms", Text(s->StartTimeLabel));

  // The result: the values, the OK sound; sliding now shows where the view is.
  Copy(Results({850, 1234, 1230, 1250, 310, 40, 5, 300, 512, 48, 30, 0, 3, 1}));
  EXPECT_EQ((std::vector<std::string>{"850", "12.34", "12.30", "12.50", "3.10", "0.40", "0.05", "300", "512", "48",
                                      "30", "0", "3", "1"}),
            Values(*s));
  EXPECT_EQ(1, OkSounds());
  EXPECT_TRUE(s->ResultsShown);
  EXPECT_EQ(1600, s->Curve1->GetNoOfValues()) << "the curves stay";
  driver->Drag({500, 300}, {600, 300});
  const double left = std::abs(offset + 200) / (1030.0 / 1200);
  EXPECT_EQ(std::to_string(int(2 * left)) + " ms", Text(s->StartTimeLabel));
  EXPECT_EQ("3200 ms", Text(s->TimeLabel));
  driver->Drag({500, 300}, {900, 300});
  EXPECT_EQ("0 ms", Text(s->StartTimeLabel));
  EXPECT_EQ("3000 ms", Text(s->TimeLabel)) << "1600 samples right of the view's start";

  // The next fastening's samples start a new picture.
  Copy(Samples(6 + 4 * 10, true, Ramp(20, 5)));
  EXPECT_FALSE(s->ResultsShown);
  EXPECT_EQ(10, s->Curve1->GetNoOfValues());
  EXPECT_EQ(0, s->Curve1->OnGetScrollOffset().x);
  EXPECT_TRUE(Values(*s)[0].empty());
  EXPECT_EQ("20 ms", Text(s->TimeLabel));
}

TEST_F(GraphFrames, LnvStopsTakingSamplesAt15000) {
  auto s = Screen<Page::MonitorGraphLNV>();
  for (int f = 0; f < 30; f++) Copy(Samples(6 + 2 * 500, false, Ramp(500, 1)));
  EXPECT_EQ(15000, s->Curve1->GetNoOfValues());
  Copy(Samples(6 + 2 * 500, false, Ramp(500, 1)));
  EXPECT_EQ(15000, s->Curve1->GetNoOfValues());
  EXPECT_EQ("30000 ms", Text(s->TimeLabel));
  Copy(Results(Ramp(14, 1, 7)));
  EXPECT_EQ("7", Values(*s)[0]) << "results still shown";
}

TEST_F(GraphFrames, GenericFrameFromTheToolRecord) {
  auto s = Screen<Page::MonitorGraph>();
  EXPECT_EQ("Torque", Text(s->Channel1Text));
  EXPECT_EQ("Disabled", Text(s->Channel2Text));
  EXPECT_EQ("Fastening", Text(s->DirectionText));
  EXPECT_EQ("10ms", Text(s->SamplingText));

  std::vector<int> samples = Ramp(100, 5);
  samples[10] = -300;
  samples[11] = 250;
  for (int& v : samples) v = std::min(v, 290);
  const std::vector<int> values = {950, 1230, 1234, 320, 700, 36, 12, 0, 4, 1};
  ToolFrame(0, HeaderFrame(1, false, 100, values, samples));
  EXPECT_EQ((std::vector<std::string>{"950", "12.30", "12.34", "320", "700", "36", "12", "0", "4", "1"}), Values(*s));
  EXPECT_EQ("950 ms", Text(s->TimeLabel));
  EXPECT_EQ(300, s->Peak1);
  EXPECT_EQ(300.0f, s->Curve1->Value(10));
  EXPECT_EQ(250.0f, s->Curve1->Value(11));
  EXPECT_EQ(100, s->Curve1->GetNoOfValues());
  EXPECT_EQ(0, s->Curve2->GetNoOfValues());
  EXPECT_FLOAT_EQ(10.3f, s->Curve1->OnGetScaleX());
  EXPECT_EQ("{parl}{fnt0}{clr0}3.00 N.m", Core::ToUtf8(s->PeakLabel->GetString()));
  EXPECT_EQ(1, OkSounds());

  // Torque/Angle: the angle joins the time; channel 2 asked for but not sent.
  s->Channel2 = 3;
  ToolFrame(0, HeaderFrame(8, false, 2, values, {5, 7}));
  EXPECT_EQ("950 ms / 736 degree", Text(s->TimeLabel));
  EXPECT_EQ("{parl}{fnt0}{clr0}0.07 N.m{clr0} / {clr2}0 rpm", Core::ToUtf8(s->PeakLabel->GetString()));

  // No samples: values and time, no curve, scales kept, peaks 0.
  ToolFrame(0, HeaderFrame(1, false, 0, values, {}));
  EXPECT_EQ("12.30", Values(*s)[1]);
  EXPECT_EQ(0, s->Curve1->GetNoOfValues());
  EXPECT_FLOAT_EQ(515.0f, s->Curve1->OnGetScaleX());
  EXPECT_EQ(0, s->Peak1);

  // All zeros: a finite scale.
  ToolFrame(0, HeaderFrame(1, false, 3, values, {0, 0, 0}));
  EXPECT_TRUE(std::isfinite(s->Curve1->OnGetScaleY()));

  // What the record holds does not match its header: dropped, display kept.
  const int sounds = OkSounds();
  Bytes longer = HeaderFrame(1, false, 100, values, samples);
  longer.push_back(0);
  Bytes shorter = HeaderFrame(1, true, 100, values, samples);
  Bytes big = HeaderFrame(1, false, 600, values, Ramp(600, 1));
  for (const Bytes& bad : {longer, shorter, big, Bytes(longer.begin(), longer.begin() + 30)}) {
    ToolFrame(0, bad);
    EXPECT_EQ(3, s->Curve1->GetNoOfValues());
  }
  EXPECT_EQ(sounds, OkSounds());

  // A copy sent with the event is not this screen's to decode: the carrier frees it.
  Copy(Samples(6 + 2, false, {9}));
  EXPECT_EQ(3, s->Curve1->GetNoOfValues());
}

TEST_F(GraphFrames, KjvFrameWithFourteenValues) {
  auto s = Screen<Page::MonitorGraphKJV>();
  const std::vector<int> values = {820, 1500, 1490, 1250, 310, 45, 2, 280, 512, 48, 40, 0, 7, 1};
  std::vector<int> samples = Ramp(100, 3);
  std::vector<int> second = Ramp(100, 2, 1000);
  samples.insert(samples.end(), second.begin(), second.end());
  ToolFrame(1, HeaderFrame(8, true, 100, values, samples));
  EXPECT_EQ((std::vector<std::string>{"820", "15.00", "14.90", "12.50", "3.10", "0.45", "0.02", "280", "512", "48",
                                      "40", "0", "7", "1"}),
            Values(*s));
  EXPECT_EQ("820 ms / 560 degree", Text(s->TimeLabel));
  EXPECT_EQ(100, s->Curve1->GetNoOfValues());
  EXPECT_EQ(100, s->Curve2->GetNoOfValues());
  EXPECT_EQ(1000.0f, s->Curve2->Value(0)) << "channel 2 read from offset 248";
  EXPECT_EQ(1198.0f, s->Curve2->Value(99));

  s->ClearProc();
  EXPECT_EQ(std::vector<std::string>(14, ""), Values(*s));
  EXPECT_EQ("- ms", Text(s->TimeLabel));
  EXPECT_EQ(0, s->Curve2->GetNoOfValues());
}

TEST_F(GraphFrames, SettingsPopUp) {
  auto s = Screen<Page::MonitorGraph>();
  auto dialog = [&] {
    for (auto& d : driver->root()->Dialogs())
      if (auto g = std::dynamic_pointer_cast<Page::MonitorGraphSetting>(d)) return g;
    return Core::Ref<Page::MonitorGraphSetting>();
  };
  auto checked = [](const std::vector<Core::Ref<WidgetSet::RadioButton>>& radios) {
    int n = -1;
    for (auto& r : radios)
      if (r->Checked()) n = r->Selector();
    return n;
  };
  s->Channel1 = 8;
  test::TouchView(*driver, *s->SettingButton.face);
  ASSERT_TRUE(dialog());
  EXPECT_TRUE(dialog()->Notice->Visible()) << "Torque/Angle notice at once";
  EXPECT_EQ(8, checked(dialog()->Channel1Radios));
  EXPECT_EQ(0, checked(dialog()->Channel2Radios));
  EXPECT_EQ(2, checked(dialog()->SamplingRadios));
  test::TouchView(*driver, *dialog()->Channel1Radios[0]);  // "   Torque"
  EXPECT_FALSE(dialog()->Notice->Visible());
  EXPECT_EQ(1, checked(dialog()->Channel1Radios));
  ASSERT_TRUE(driver->TapText("   Both"));
  ASSERT_TRUE(driver->TapText("   30 ms"));
  ASSERT_TRUE(driver->TapText("Cancel"));
  driver->RunUntilIdle();
  EXPECT_FALSE(dialog());
  EXPECT_EQ(8, s->Channel1) << "Cancel keeps the codes";
  EXPECT_EQ(1, s->Direction);
  EXPECT_EQ("Torque", Text(s->Channel1Text));

  test::TouchView(*driver, *s->SettingButton.face);
  ASSERT_TRUE(dialog());
  test::TouchView(*driver, *dialog()->Channel1Radios[2]);  // "   Speed (rpm)"
  ASSERT_TRUE(driver->TapText("   Loosening"));
  ASSERT_TRUE(driver->TapText("   5 ms"));
  ASSERT_TRUE(driver->TapText("OK"));
  driver->RunUntilIdle();
  EXPECT_FALSE(dialog());
  EXPECT_EQ(3, s->Channel1);
  EXPECT_EQ(2, s->Direction);
  EXPECT_EQ(1, s->Sampling);
  EXPECT_EQ("Speed (rpm)", Text(s->Channel1Text));
  EXPECT_EQ("Disable", Text(s->Channel2Text));
  EXPECT_EQ("Loosening", Text(s->DirectionText));
  EXPECT_EQ("5 ms", Text(s->SamplingText));

  // The LNV pop-up: no Torque/Angle, no notice, 2 ms only.
  auto lnv = Core::New<Page::MonitorGraphSettingLNV>();
  lnv->OnSetChannel1(8);
  EXPECT_EQ(-1, checked(lnv->Channel1Radios));
  EXPECT_EQ(nullptr, lnv->Notice);
  EXPECT_EQ(7u, lnv->Channel1Radios.size());
  EXPECT_EQ(1, checked(lnv->SamplingRadios));
}

TEST_F(GraphFrames, StartsRefusedBeforeAnyCapture) {
  // The proxy server keeps the generic screen's graphs off: nothing is tried.
  setting.share.proxy_enable = 1;
  auto s = Screen<Page::MonitorGraph>();
  test::TouchView(*driver, *s->StartButton.face);
  ASSERT_TRUE(s->Popup);
  EXPECT_EQ("Graphs are not available\nwhen a proxy server is enabled.", Core::ToUtf8(s->Popup->Message->GetString()));
  EXPECT_FALSE(s->Running);
  ASSERT_TRUE(driver->TapText("OK"));
  driver->RunUntilIdle();
  EXPECT_FALSE(s->Popup);

  // The LNV screen tries, but its tool is not connected: idle, and it says so.
  auto l = Screen<Page::MonitorGraphLNV>();
  dev->OnSetCurrTdx(2);
  driver->Pass();
  test::TouchView(*driver, *l->StartButton.face);
  EXPECT_FALSE(l->Running);
  EXPECT_EQ("Start", Text(l->StartButton.label));
  EXPECT_FALSE(l->TriggerTimer->Enabled());
  ASSERT_TRUE(l->Popup);
  EXPECT_EQ("The graph could not be started:\nthe tool did not take the settings.",
            Core::ToUtf8(l->Popup->Message->GetString()));
  ASSERT_TRUE(driver->TapText("OK"));
  driver->RunUntilIdle();
  // Idle, so the settings can be changed.
  test::TouchView(*driver, *l->SettingButton.face);
  EXPECT_FALSE(l->Popup);
  EXPECT_TRUE(l->Setting);
}

}  // namespace

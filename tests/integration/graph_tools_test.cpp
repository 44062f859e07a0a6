// The graph screens against toolsim through the real device layer: a capture
// of one fastening per tool family with its values and sample counts, a start
// refused by the tool, and captures ended by a change of tool, by leaving the
// screen and by the screen's end.
#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/monitor/monitor_graph_kjv.hpp"
#include "gui/page/monitor/monitor_graph_lnv.hpp"
#include "kit/testing/driver.hpp"
#include "native/graph.h"
#include "resources/bitmaps.hpp"
#include "sim/toolsim/curves.hpp"
#include "tests/integration/tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"

namespace {

class GraphTools : public tools_env::ToolsEnv {
 protected:
  void TearDown() override {
    driver.reset();
    test::EndDeviceRuntime();
  }
  // Tools found, registered and connected; the GUI on the real device object.
  void Start() {
    StartAll();
    DiscoverAndRegisterAll();
    EwDriver_Deinitialize();
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
    ProgramBitmaps::Register();
    driver = std::make_unique<Core::TestDriver>();
    driver->TapGap = 400;
    dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
  }
  // A graph screen as the monitor container places it, not yet shown.
  template <class T>
  Core::Ref<T> Screen() {
    return Core::Put<T>(*driver->root(), {190, 40, 1280, 800}, "Graph");
  }
  // Tool tdx made current, then the screen shown for it.
  void Show(Page::MonitorGraphPage& s, int tdx) {
    dev->OnSetCurrTdx(tdx);
    GuiPass();
    s.SetTracking(true);
  }
  // One pass of the main loop: the native-to-GUI queue, timers, signals, drawing.
  void GuiPass() {
    EwDriver_ProcessData();
    driver->Pass();
  }
  bool GuiUntil(const std::function<bool()>& pred, int ms = 15000) {
    return PassUntil([&] { GuiPass(); }, pred, ms);
  }
  void Tap(const Core::View& v) {
    test::TouchView(*driver, v);
    GuiPass();
  }
  // Writes tool n received of a register, in order.
  std::vector<uint16_t> Writes(int n, uint16_t addr) {
    std::vector<uint16_t> out;
    for (auto& a : sim.Accesses(n))
      if (a.fn == 6 && a.addr == addr) out.push_back(a.value);
    return out;
  }
  static std::vector<std::string> Values(Page::MonitorGraphPage& s) {
    std::vector<std::string> out;
    for (auto& v : s.Values) out.push_back(Core::TextOf(*v));
    return out;
  }

  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<Application::DeviceClass> dev;
};

TEST_F(GraphTools, OneFasteningCapturedFromEachFamily) {
  AddTool("G1", 1);
  AddTool("K3", 3, 1400);
  AddTool("L4", 4);
  for (int n = 1; n <= 3; n++) sim.SetReg(n, 252, 2);  // N.m
  Start();
  toolsim::Result r;
  r.timeMs = 850, r.target = 1250, r.converted = 1248, r.speed = 320, r.a1 = 640, r.a2 = 48, r.snug = 36;
  r.seating = 1100, r.clamp = 148, r.prevailing = 60, r.compensation = 12, r.screw = 4;

  struct Family {
    int n;
    Core::Ref<Page::MonitorGraphPage> screen;
    std::vector<uint16_t> written;  // 4101, 4102, 4103, 4104, 4100
    std::vector<std::string> values;
    int samples;
  } families[] = {
      {1, Screen<Page::MonitorGraph>(), {1, 3, 2, 1, 1},
       {"850", "12.50", "12.48", "320", "640", "48", "36", "0", "4", "1"}, toolsim::SampleCount(r, 2)},
      {2, Screen<Page::MonitorGraphKJV>(), {1, 3, 2, 1, 1},
       {"850", "12.50", "12.48", "11.00", "1.48", "0.60", "0.12", "320", "640", "48", "36", "0", "4", "1"},
       toolsim::SampleCount(r, 2)},
      {3, Screen<Page::MonitorGraphLNV>(), {1, 3, 0, 1, 1},
       {"850", "12.50", "12.48", "11.00", "1.48", "0.60", "0.12", "320", "640", "48", "36", "0", "4", "1"}, 425},
  };
  for (auto& f : families) {
    auto& s = *f.screen;
    driver->root()->RestackTop(f.screen);
    Show(s, f.n - 1);
    s.Channel2 = 3;  // speed
    Tap(*s.StartButton.face);
    ASSERT_TRUE(s.Running) << "tool " << f.n;
    EXPECT_EQ("Stop", Core::TextOf(*s.StartButton.label));
    std::vector<uint16_t> written;
    for (uint16_t reg : {4101, 4102, 4103, 4104, 4100}) written.push_back(sim.Reg(f.n, reg));
    EXPECT_EQ(f.written, written) << "tool " << f.n;
    EXPECT_TRUE(Writes(f.n, 4103).empty() == (f.n == 3)) << "the LNV family samples at 2 ms, unasked";

    sim.Fasten(f.n, r);
    ASSERT_TRUE(GuiUntil([&] { return Values(s) == f.values; })) << "tool " << f.n << ": " << Values(s)[0];
    EXPECT_TRUE(GuiUntil([&] { return s.Curve1->GetNoOfValues() == f.samples; }))
        << "tool " << f.n << ": " << s.Curve1->GetNoOfValues();
    EXPECT_EQ(f.samples, s.Curve2->GetNoOfValues());
    EXPECT_EQ(1248, s.Peak1) << "the torque curve peaks at the result's torque";
    EXPECT_EQ(Core::S("{parl}{fnt0}{clr0}12.48 N.m{clr0} / {clr2}") + Core::FromInt(s.Peak2) + u" rpm",
              s.PeakLabel->GetString());
    EXPECT_GT(s.Peak2, 300);

    // The trigger is re-armed every 5 s while running.
    int enables = sim.EnableRequests(f.n);
    driver->RunFor(5000);
    EXPECT_TRUE(GuiUntil([&] { return sim.EnableRequests(f.n) == enables + 1; })) << "tool " << f.n;

    Tap(*s.StartButton.face);
    EXPECT_FALSE(s.Running);
    EXPECT_EQ("Start", Core::TextOf(*s.StartButton.label));
    EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Reg(f.n, 4100) == 0; }, 5000));
    EXPECT_FALSE(Watched(f.n - 1));
    EXPECT_EQ(f.values, Values(s)) << "the display keeps the capture";
    s.SetTracking(false);
  }
}

TEST_F(GraphTools, StartRefusedByTheToolLeavesTheScreenIdle) {
  AddTool("G1", 1);
  AddTool("L4", 4);
  Start();
  struct Case {
    int tdx;
    uint16_t refused;
  } cases[] = {{0, 4102}, {0, 4100}, {1, 4104}};
  for (const Case& c : cases) {
    const int n = c.tdx + 1;
    Core::Ref<Page::MonitorGraphPage> s;
    if (c.tdx == 0)
      s = Screen<Page::MonitorGraph>();
    else
      s = Screen<Page::MonitorGraphLNV>();
    Show(*s, c.tdx);
    sim.RefuseWrites(n, c.refused, true);
    Tap(*s->StartButton.face);
    EXPECT_FALSE(s->Running) << c.refused;
    EXPECT_EQ("Start", Core::TextOf(*s->StartButton.label));
    EXPECT_FALSE(s->TriggerTimer->Enabled());
    EXPECT_FALSE(Watched(c.tdx));
    EXPECT_EQ(0, sim.Reg(n, 4100)) << "not armed";
    ASSERT_TRUE(s->Popup) << "the screen says so";
    EXPECT_EQ("The graph could not be started:\nthe tool did not take the settings.",
              Core::ToUtf8(s->Popup->Message->GetString()));
    ASSERT_TRUE(driver->TapText("OK"));
    GuiPass();
    // Idle: the settings can be changed, and the next touch starts.
    Tap(*s->SettingButton.face);
    EXPECT_TRUE(s->Setting) << c.refused;
    ASSERT_TRUE(driver->TapText("Cancel"));
    GuiPass();
    sim.RefuseWrites(n, c.refused, false);
    Tap(*s->StartButton.face);
    EXPECT_TRUE(s->Running);
    EXPECT_EQ(1, sim.Reg(n, 4100));
    Tap(*s->StartButton.face);
    s->SetTracking(false);
    driver->root()->Remove(s);
  }
}

TEST_F(GraphTools, CapturesEndWithTheToolTheScreenOrTheScreenItself) {
  AddTool("G1", 1);
  AddTool("G2", 1);
  Start();
  auto s = Screen<Page::MonitorGraph>();
  Show(*s, 0);
  Tap(*s->StartButton.face);
  ASSERT_TRUE(s->Running);
  ASSERT_EQ(1, sim.Reg(1, 4100));
  sim.Fasten(1, toolsim::Result{});
  ASSERT_TRUE(GuiUntil([&] { return s->Curve1->GetNoOfValues() > 0; }));

  // Another current tool: the capture ends on the tool that was capturing.
  sim.ClearAccesses(2);
  dev->OnSetCurrTdx(1);
  GuiPass();
  EXPECT_FALSE(s->Running);
  EXPECT_EQ("Start", Core::TextOf(*s->StartButton.label));
  EXPECT_EQ(0, s->Curve1->GetNoOfValues()) << "display emptied";
  EXPECT_FALSE(s->TriggerTimer->Enabled());
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Reg(1, 4100) == 0; }, 5000));
  EXPECT_FALSE(Watched(0));
  EXPECT_TRUE(Writes(2, 4100).empty()) << "nothing written to the new tool";
  // Its later fastenings send no graph.
  sim.Fasten(1, toolsim::Result{});
  for (int i = 0; i < 20; i++) GuiPass();
  EXPECT_EQ(0, s->Curve1->GetNoOfValues());

  // Leaving the screen (the container stops tracking it) ends the capture.
  Tap(*s->StartButton.face);
  ASSERT_TRUE(s->Running);
  ASSERT_EQ(1, sim.Reg(2, 4100));
  s->SetTracking(false);
  EXPECT_FALSE(s->Running);
  EXPECT_EQ(0, sim.Reg(2, 4100));
  EXPECT_FALSE(Watched(1));

  // The screen dropped while capturing.
  s->SetTracking(true);
  Tap(*s->StartButton.face);
  ASSERT_TRUE(s->Running);
  driver->root()->Remove(s);
  s.reset();
  EXPECT_EQ(0, sim.Reg(2, 4100));
  EXPECT_FALSE(Watched(1));
}

}  // namespace

// The graph screens of the three tool families as the monitor shows them,
// with the curves of fastenings that toolsim records (its graph frames, fed
// through the device object's graph event), and their settings pop-ups and
// messages over the monitor.
#include <glib.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/monitor/monitor_graph_kjv.hpp"
#include "gui/page/monitor/monitor_graph_lnv.hpp"
#include "kit/views/put.hpp"
#include "native/setting.h"
#include "native/tools.h"
#include "sim/toolsim/curves.hpp"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

enum Family { kGeneric, kKJV, kLNV };

// One registered tool of the family, current, torques in N.m.
void Tool(Family family) {
  test::ClearRegTools();
  const uint8_t types[] = {1, 3, 4};
  const char* names[] = {"LNR-A2301187", "KJV-K7120455", "LNVR-V0930112"};
  RegTool_t t = test::RegTool(names[family], types[family]);
  t.fwVersion = family == kKJV ? 1405 : 1010;
  t.torqueUnit = 2;
  t.state = 3;
  test::AddRegTool(t);
  Application::Device()->OnSetCurrTdx(0);
}

// The screen where the monitor puts it, beside a dark tab column.
template <class T>
Ref<T> Screen(Stage& s, Family family, int32_t channel1, int32_t channel2) {
  Tool(family);
  Views::PutRect(*s.screen, {0, 40, 190, 800}, "TabColumn", Graphics::Hex(0x313131));
  auto g = Core::Put<T>(*s.root, {190, 40, 1280, 800}, "Graph");
  g->SetTracking(true);
  g->Channel1 = channel1;
  g->Channel2 = channel2;
  g->UpdateCurrentSetting();
  s.driver.RunFor(20);
  s.close = [g] { g->SetTracking(false); };
  return g;
}

// The screen on the monitor itself, which picks it for the family's tool:
// its settings pop-up and messages show over the whole monitor.
template <class T>
Ref<T> OnMonitor(Stage& s, Family family, Ref<T> Page::Monitor::*screen, int32_t channel1, int32_t channel2) {
  Tool(family);
  auto monitor = tour::MonitorScreen(s);
  Ref<T> g = (*monitor).*screen;
  if (!g->Visible()) throw std::runtime_error("the monitor shows another graph screen for the tool");
  g->Channel1 = channel1;
  g->Channel2 = channel2;
  g->UpdateCurrentSetting();
  s.driver.RunFor(20);
  return g;
}

// What the family's tool sends after a fastening with these settings.
std::vector<std::vector<uint8_t>> Frames(Family family, int32_t channel1, int32_t channel2,
                                         const toolsim::Result& r) {
  toolsim::Sim sim;
  toolsim::ToolSpec tool;
  tool.model = family == kGeneric ? 1 : family == kKJV ? 3 : 4;
  tool.firmware = family == kKJV ? 1405 : 1010;
  sim.Add(tool);
  sim.SetReg(1, 4101, uint16_t(channel1));
  sim.SetReg(1, 4102, uint16_t(channel2));
  sim.SetReg(1, 4103, 2);
  const int samples = family == kLNV ? r.timeMs / 2 : toolsim::SampleCount(r, 2);
  return sim.GraphFrames(1, r, samples, 100);
}

// A frame kept in the tool's record, as the graph watch leaves it.
void ToolFrame(Stage& s, const std::vector<uint8_t>& f) {
  g_mutex_lock(&regTools.mutex);
  RegTool_t* t = ToolManager_GetRegTool(0);
  memcpy(t->recvBuf, f.data(), f.size());
  t->recvLen = int32_t(f.size());
  g_mutex_unlock(&regTools.mutex);
  Application::Device()->TriggerGraphEvent(0, nullptr);
  s.driver.RunFor(20);
}

void Copies(Stage& s, const std::vector<std::vector<uint8_t>>& frames, size_t count) {
  for (size_t i = 0; i < count && i < frames.size(); i++) {
    Application::Device()->TriggerGraphEvent(0, g_memdup2(frames[i].data(), frames[i].size()));
    s.driver.RunFor(20);
  }
}

toolsim::Result Fastening() {
  toolsim::Result r;
  r.timeMs = 1260, r.target = 1250, r.converted = 1262, r.speed = 420, r.a1 = 1910, r.a2 = 74, r.snug = 68;
  r.seating = 1075, r.clamp = 187, r.prevailing = 74, r.compensation = 12, r.screw = 3, r.status = 1;
  return r;
}

Register empty("monitor", "graph", "empty", [](Stage& s) { Screen<Page::MonitorGraph>(s, kGeneric, 1, 0); });

Register generic("monitor", "graph", "torque-and-speed", [](Stage& s) {
  Screen<Page::MonitorGraph>(s, kGeneric, 1, 3);
  ToolFrame(s, Frames(kGeneric, 1, 3, Fastening())[0]);
});

Register genericCurrent("monitor", "graph", "current", [](Stage& s) {
  auto r = Fastening();
  r.timeMs = 3100;  // 30 ms sampling: 103 samples
  Screen<Page::MonitorGraph>(s, kGeneric, 2, 0);
  toolsim::Sim sim;
  sim.Add({});
  sim.SetReg(1, 4101, 2);
  sim.SetReg(1, 4103, 4);
  ToolFrame(s, sim.GraphFrames(1, r, toolsim::SampleCount(r, 4), 100)[0]);
});

Register genericSettings("monitor", "graph", "settings", [](Stage& s) {
  auto g = OnMonitor(s, kGeneric, &Page::Monitor::Graph, 8, 0);
  test::TouchView(s.driver, *g->SettingButton.face);
});

Register genericProxy("monitor", "graph", "proxy-refused", [](Stage& s) {
  setting.share.proxy_enable = 1;
  auto g = OnMonitor(s, kGeneric, &Page::Monitor::Graph, 1, 0);
  test::TouchView(s.driver, *g->StartButton.face);
});

Register genericFailed("monitor", "graph", "start-failed", [](Stage& s) {
  // The tool's record has no connection: the first write fails.
  auto g = OnMonitor(s, kGeneric, &Page::Monitor::Graph, 1, 0);
  test::TouchView(s.driver, *g->StartButton.face);
});

Register kjv("monitor", "graph-kjv", "torque-and-current", [](Stage& s) {
  Screen<Page::MonitorGraphKJV>(s, kKJV, 1, 2);
  ToolFrame(s, Frames(kKJV, 1, 2, Fastening())[0]);
});

Register kjvAngle("monitor", "graph-kjv", "torque-angle", [](Stage& s) {
  Screen<Page::MonitorGraphKJV>(s, kKJV, 8, 0);
  ToolFrame(s, Frames(kKJV, 8, 0, Fastening())[0]);
});

Register lnvStreaming("monitor", "graph-lnv", "streaming", [](Stage& s) {
  // A long run-down: the window has scrolled; the result is still to come.
  auto r = Fastening();
  r.timeMs = 3800;
  Screen<Page::MonitorGraphLNV>(s, kLNV, 1, 3);
  auto frames = Frames(kLNV, 1, 3, r);
  Copies(s, frames, 17);
});

Register lnv("monitor", "graph-lnv", "torque-and-speed", [](Stage& s) {
  Screen<Page::MonitorGraphLNV>(s, kLNV, 1, 3);
  auto frames = Frames(kLNV, 1, 3, Fastening());
  Copies(s, frames, frames.size());
});

Register lnvSettings("monitor", "graph-lnv", "settings", [](Stage& s) {
  auto g = OnMonitor(s, kLNV, &Page::Monitor::GraphLNV, 1, 3);
  test::TouchView(s.driver, *g->SettingButton.face);
});

Register genericStarted("monitor", "graph", "settings-while-started", [](Stage& s) {
  auto g = OnMonitor(s, kGeneric, &Page::Monitor::Graph, 1, 0);
  g->OpenError(u"Message", u"Settings cannot be changed\nin the Start state");
});

}  // namespace


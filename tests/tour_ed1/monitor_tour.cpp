// The earlier program's monitor (no tool, an LN-type tool's notice), its
// graph screen empty and with fastenings that toolsim records (their frames
// decoded as the screen decodes them), its I/O and error monitors, and the
// remote screen's tool tab for both kinds of tool.
#include <glib.h>
#include <modbus/modbus.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "edition1/gui/page/monitor/monitor_graph.hpp"
#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/tools/remote.hpp"
#include "native/io.h"
#include "native/mbus.h"
#include "native/setting.h"
#include "native/tools.h"
#include "sim/toolsim/curves.hpp"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// One registered tool of that type, current and connected, torques in N.m.
void OneTool(uint8_t type, const char* name = "KJ-K7120455 assembly line twelve") {
  test::ClearRegTools();
  RegTool_t t = test::RegTool(name, type);
  t.fwVersion = 1500;
  t.torqueUnit = 2;
  t.targetTorqueMin = 50;
  t.state = 3;
  test::AddRegTool(t);
  Application::Device()->OnSetCurrTdx(0);
}

void NoTools() {
  test::EmptyRegTools();
  Application::Device()->OnSetCurrTdx(-1);
}

Ref<Page::Monitor> MonitorScreen(Stage& s) {
  auto page = Core::New<Page::Monitor>();
  s.root->PresentDialog(page);
  s.driver.RunUntilIdle();
  s.close = [] { NoTools(); };
  return page;
}

void Tap(Stage& s, const Core::View& v) {
  test::TouchView(s.driver, v);
  s.driver.RunUntilIdle();
}

ed1::MonitorGraph& Graph(Page::Monitor& m) { return static_cast<ed1::MonitorGraph&>(*m.OwnGraph); }

// The frame a tool of the earlier profile sends for r with these channels.
std::vector<uint8_t> Frame(int32_t channel1, int32_t channel2, const toolsim::Result& r) {
  toolsim::Sim sim;
  toolsim::ToolSpec tool;
  tool.model = 2;
  tool.profile = toolsim::Profile::Earlier;
  sim.Add(tool);
  sim.SetReg(1, 4101, uint16_t(channel1));
  sim.SetReg(1, 4102, uint16_t(channel2));
  sim.SetReg(1, 4103, 2);
  return sim.GraphFrames(1, r, toolsim::SampleCount(r, 2), 100)[0];
}

// The monitor's graph screen showing that frame, the settings as asked.
void Capture(Stage& s, int32_t channel1, int32_t channel2, const toolsim::Result& r) {
  OneTool(2);
  auto monitor = MonitorScreen(s);
  auto& g = Graph(*monitor);
  g.Channel1 = channel1;
  g.Channel2 = channel2;
  g.UpdateCurrentSetting();
  const std::vector<uint8_t> f = Frame(channel1, channel2, r);
  Page::MonitorGraphFrame frame;
  const char* why = "";
  if (frame.DecodeHeaderFrame(f.data(), int32_t(f.size()), Page::MonitorGraphFrame::kHeader, why))
    g.ShowFrame(frame, 2, 50);
  s.driver.RunFor(20);
}

toolsim::Result Fastening() {
  toolsim::Result r;
  r.timeMs = 1260, r.target = 1250, r.converted = 1262, r.speed = 420, r.a1 = 1910, r.a2 = 74, r.snug = 68;
  r.screw = 3, r.status = 1;
  return r;
}

Register noTool("ed1-monitor", "monitor", "no-tool", [](Stage& s) {
  NoTools();
  MonitorScreen(s);
});

Register notSupported("ed1-monitor", "monitor", "ln-type-tool", [](Stage& s) {
  OneTool(4, "LNVR-V0930112 station 4 right 12");
  MonitorScreen(s);
});

Register graphEmpty("ed1-monitor", "graph", "empty", [](Stage& s) {
  OneTool(2);
  MonitorScreen(s);
});

Register torqueCurrent("ed1-monitor", "graph", "torque-and-current", [](Stage& s) {
  Capture(s, 1, 2, Fastening());
});

// Torque/angle takes both of the tool's channels.
Register torqueAngle("ed1-monitor", "graph", "torque-angle", [](Stage& s) { Capture(s, 8, 0, Fastening()); });

// The largest values a frame carries, in every column.
Register largest("ed1-monitor", "graph", "largest-values", [](Stage& s) {
  toolsim::Result r = Fastening();
  r.timeMs = 5000, r.target = 65535, r.converted = 65535, r.speed = 65535, r.a1 = 65535, r.a2 = 65535;
  r.snug = 65535, r.error = 65535, r.screw = 65535, r.status = 65535;
  Capture(s, 2, 6, r);
});

Register settingsOpen("ed1-monitor", "graph", "settings", [](Stage& s) {
  OneTool(2);
  auto monitor = MonitorScreen(s);
  Tap(s, *Graph(*monitor).SettingButton.face);
});

Register io("ed1-monitor", "io", "functions", [](Stage& s) {
  NoTools();
  const uint32_t inputs[16] = {1, 2, 3, 9, 10, 11, 12, 0, 15, 13, 0, 0, 14, 4, 0, 0};
  const Setting_t kept = setting;
  for (int p = 0; p < 16; p++) setting.io.input[p] = inputs[p];
  auto monitor = MonitorScreen(s);
  Tap(s, *monitor->Touches[Page::Monitor::IoTab]);
  s.close = [kept] { setting = kept; };
});

Register errors("ed1-monitor", "error", "codes", [](Stage& s) {
  OneTool(2);
  auto monitor = MonitorScreen(s);
  Tap(s, *monitor->Touches[Page::Monitor::ErrorTab]);
  // The registers as a read from the tool would leave them.
  const uint16_t codes[8] = {335, 333, 115, 113, 501, 104, 999, 0};
  for (int i = 0; i < 8; i++) mBusReadBuf[0][341 + i] = codes[i];
  monitor->Error->List->InvalidateAll();
  s.close = [] {
    for (int i = 0; i < 8; i++) mBusReadBuf[0][341 + i] = 0;
    NoTools();
  };
});

Ref<Page::Remote> RemoteOnTool(Stage& s, uint8_t type, const char* name) {
  OneTool(type, name);
  auto remote = Core::New<Page::Remote>();
  s.root->PresentDialog(remote);
  s.close = [] { NoTools(); };
  Tap(s, *remote->Touches[Page::Remote::Tool]);
  return remote;
}

Register remoteLn("ed1-tools", "remote", "ln-type-tool", [](Stage& s) {
  RemoteOnTool(s, 1, "LNR-A2301187 station 4 left hand");
});

// A tool of the earlier profile on loopback, registered as tool 0 with its
// command connection open, so that the remote page reads what it holds.
struct LinkedTool {
  std::unique_ptr<toolsim::Sim> sim;
  modbus_t* ctx = nullptr;

  LinkedTool(uint8_t type, const char* name) {
    toolsim::Options o;
    o.discoPort = uint16_t(40000 + getpid() % 20000);
    sim = std::make_unique<toolsim::Sim>(o);
    toolsim::ToolSpec tool;
    tool.name = name;
    tool.model = type;
    tool.profile = toolsim::Profile::Earlier;
    sim->Add(tool);
    OneTool(type, name);
    if (!sim->Start()) return;
    ctx = modbus_new_tcp(sim->Addr(1).c_str(), sim->Port(1));
    if (ctx && modbus_connect(ctx) != 0) {
      modbus_free(ctx);
      ctx = nullptr;
    }
    RegTool_t* t = ToolManager_GetRegTool(0);
    t->mbCtx = ctx;
    t->mbConnected = ctx ? 1 : 0;
  }
  ~LinkedTool() {
    NoTools();
    if (ctx) {
      modbus_close(ctx);
      modbus_free(ctx);
    }
  }
};

// The question over the tool tab of a connected KJV tool, read as it is.
Register remoteInit("ed1-tools", "remote", "tool-initialize-confirm", [](Stage& s) {
  auto tool = std::make_shared<LinkedTool>(3, "KJV-K7120455 assembly line 12");
  auto remote = Core::New<Page::Remote>();
  s.root->PresentDialog(remote);
  s.close = [tool]() mutable { tool.reset(); };
  Tap(s, *remote->Touches[Page::Remote::Tool]);
  Tap(s, *remote->ToolPage->InitButton);
});

}  // namespace

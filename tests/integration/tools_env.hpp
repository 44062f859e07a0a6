// The controller's tool services (threads, tool tables, discovery, Modbus link)
// running against toolsim on loopback, on a discovery port of the test's own.
#pragma once

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "native/debug.h"
#include "native/disco.h"
#include "native/ew_driver.h"
#include "native/mbus.h"
#include "native/threads.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/ports.hpp"
#include "tests/support/support.hpp"

namespace tools_env {

// Tests run in parallel processes: each takes a discovery port below the
// ephemeral range and loopback addresses 127.a.b.x of its own, from its pid.
inline uint16_t FreeUdpPort() { return (uint16_t)(10000 + getpid() % 20000); }

inline std::string ToolAddr(int k) { return test::OwnLoopback(20 + k); }

// The requests of a tool's access log in short: "w4001=0" a write,
// "r3:252x1" a read of function 3 at 252 of one register.
inline std::string Seq(const std::vector<toolsim::Access>& log) {
  std::string s;
  for (auto& a : log) {
    if (!s.empty()) s += ", ";
    if (a.fn == 6)
      s += "w" + std::to_string(a.addr) + "=" + std::to_string(a.value);
    else
      s += "r" + std::to_string(a.fn) + ":" + std::to_string(a.addr) + "x" + std::to_string(a.count);
  }
  return s;
}

inline uint32_t Ip(const char* dotted) {
  in_addr a{};
  inet_pton(AF_INET, dotted, &a);
  return ntohl(a.s_addr);
}

// Starts the controller's services; tools are added to sim before Start().
// The services outlive a test (the threads run once per process): when the
// test is done, discovery is closed, the tools dismissed and the tables and
// message queue emptied, so the next test of the process starts as the first.
class ToolsEnv : public ::testing::Test {
 protected:
  // After every subclass's TearDown and members, before the simulator goes.
  ~ToolsEnv() override { StopController(); }
  void StartController() {
    test::UseDevice(&dev);
    Debug_Init();
    Debug_GetFlag()[DBG_DISCO] = 1;  // RepliesTaken() counts its traces
    ASSERT_EQ(0, ToolManager_LoadRegTools());
    Threads_Init();
    DiscoConfig_t c = Disco_GetConfig();
    c.port = port;
    c.ethBind = 0;
    c.wlanBind = Ip("127.0.0.2");
    Disco_SetConfig(&c);
    Disco_Init();
    ASSERT_GE(discoCtxEth.sock, 0);
    ASSERT_EQ(0, Disco_Join_McGroup(discoCtxEth.sock, Ip("127.0.0.1")));
  }
  // Adds a tool on its own loopback address (of the earlier profile: as the
  // earlier edition's tools speak).
  int AddTool(const std::string& name, uint8_t model, uint16_t fw = 1000, const std::string& addr = "",
              toolsim::Profile profile = toolsim::Profile::Current) {
    toolsim::ToolSpec s;
    s.name = name;
    s.model = model;
    s.firmware = fw;
    s.addr = addr.empty() ? ToolAddr(sim.Count()) : addr;
    s.modelNumber = 100 + (uint32_t)sim.Count();
    s.profile = profile;
    return sim.Add(s);
  }
  // Tool tdx's command connection is watched (graphs or results).
  bool Watched(int tdx) {
    g_mutex_lock(&regTools.mutex);
    bool on = ToolManager_GetRegTool(tdx)->watchSource != nullptr;
    g_mutex_unlock(&regTools.mutex);
    return on;
  }
  // A tool of the earlier edition's profile.
  int AddEarlier(const std::string& name, uint8_t model) {
    return AddTool(name, model, 1500, "", toolsim::Profile::Earlier);
  }
  void StartAll() {
    ASSERT_TRUE(sim.Start());
    StartController();
  }
  // Drains the GUI queue into dev.calls (debug lines left out) and returns what came.
  std::vector<std::string> Pump() {
    size_t from = dev.calls.size();
    EwDriver_ProcessData();
    std::vector<std::string> out;
    for (size_t i = from; i < dev.calls.size(); i++)
      if (dev.calls[i].rfind("debug ", 0) != 0) out.push_back(dev.calls[i]);
    events.insert(events.end(), out.begin(), out.end());
    return out;
  }
  bool Saw(const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); }
  // Waits until pred holds, running pass before each look.
  static bool PassUntil(const std::function<void()>& pass, const std::function<bool()>& pred, int ms = 15000) {
    return toolsim::Sim::WaitFor(
        [&] {
          pass();
          return pred();
        },
        ms);
  }
  // Waits (pumping the GUI queue) until pred holds.
  bool Until(const std::function<bool()>& pred, int ms = 15000) {
    return PassUntil([&] { Pump(); }, pred, ms);
  }
  uint32_t State(int tdx) {
    g_mutex_lock(&regTools.mutex);
    RegTool_t* t = ToolManager_GetRegTool(tdx);
    uint32_t s = t ? t->state : 99;
    g_mutex_unlock(&regTools.mutex);
    return s;
  }
  // Scans until every tool of the simulator is listed, then registers them in
  // order. Ends with no discovery reply on its way: a late reply would move a
  // tool that a test has just dismissed on to a new connect.
  void DiscoverAndRegisterAll() {
    int calls = 0;
    ASSERT_TRUE(Until([&] {
      if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
      return ToolManager_GetDiscoToolsLen() == sim.Count();
    }));
    for (int n = 1; n <= sim.Count(); n++) {
      auto mac = sim.Mac(n);
      int di = ToolManager_FindDiscoTdx_ByMac(mac.data());
      ASSERT_GE(di, 0);
      ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(di));
      int tdx = n - 1;
      std::string connected = "update_regtools " + std::to_string(tdx) + " 3";
      ASSERT_TRUE(Until([&] { return Saw(connected); })) << "tool " << n;
      ASSERT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(tdx));
      // The controller's connects are done; the tool may not have accepted them yet.
      ASSERT_TRUE(Until([&] { return sim.CommandClients(n) >= 1 && sim.EventConnected(n); })) << "tool " << n;
    }
    ASSERT_TRUE(AllRepliesHandled());
  }
  // Discovery replies the controller has taken in so far: its "scan ack" and
  // "search ack" traces (the discovery switch is on from the start).
  int RepliesTaken() {
    Pump();
    return (int)std::count_if(dev.calls.begin(), dev.calls.end(), [](const std::string& c) {
      return c.rfind("debug scan ack ", 0) == 0 || c.rfind("debug search ack ", 0) == 0;
    });
  }
  // Waits until the tools have answered every scan sent so far and the
  // controller has handled every answer. The test sends no scan meanwhile.
  bool AllRepliesHandled() {
    if (!Until([&] {
          if (!sim.DiscoveryIdle()) return false;
          int sent = 0;
          for (int n = 1; n <= sim.Count(); n++) sent += sim.ScansHeard(n);
          return RepliesTaken() >= sent;
        }))
      return false;
    // A reply is traced before it is handled: let both discovery threads finish.
    return RunOn(LOOP_DISCO_ETH) && RunOn(LOOP_DISCO_WLAN);
  }
  // Runs an empty call on a service thread and waits for it.
  static bool RunOn(int loop) {
    auto* done = new std::atomic<bool>(false);
    g_main_context_invoke(
        Threads_GetContext(loop),
        [](gpointer d) -> gboolean {
          static_cast<std::atomic<bool>*>(d)->store(true);
          return G_SOURCE_REMOVE;
        },
        done);
    if (!toolsim::Sim::WaitFor([&] { return done->load(); }, 15000)) return false;  // done leaks: the call may come
    delete done;
    return true;
  }

  // Undoes StartController. Works whatever the test left behind.
  void StopController() {
    if (!Threads_GetContext(LOOP_DISCO_ETH)) return;  // never started
    // No more discovery: no advertisement moves a tool on to a new connect.
    CloseDisco(discoCtxEth, LOOP_DISCO_ETH);
    CloseDisco(discoCtxWlan, LOOP_DISCO_WLAN);
    // Connects on their way run to their end before the tools go.
    GAsyncQueue* connects = Threads_GetQueue(LOOP_MODBUS);
    while (RunOn(LOOP_MODBUS) && connects && g_async_queue_length(connects) > 0) {
    }
    Modbus_FlushAcks();
    ToolManager_DismissTool_All();
    for (int loop : {LOOP_DATABACKUP, LOOP_GRAPH, LOOP_BARCODE}) RunOn(loop);
    g_mutex_lock(&regTools.mutex);
    if (regTools.array) {  // a test may start the services without loading the tool list
      for (guint i = 0; i < regTools.array->len; i++) ToolLink_Free(g_array_index(regTools.array, RegTool_t, i).link);
      g_array_set_size(regTools.array, 0);
    }
    g_mutex_unlock(&regTools.mutex);
    ToolManager_RemoveAll_DiscoTools();
    ToolManager_SetCurrTdx(-1);
    // What the services told the screens of this test is not the next test's.
    EwDriver_Deinitialize();
    test::UseDevice(&dev);
    EwDriver_ProcessData();
    EwDriver_Deinitialize();
  }
  static void CloseDisco(DiscoCtx_t& c, int loop) {
    if (c.watch) {
      g_source_destroy(c.watch);
      g_source_unref(c.watch);
      c.watch = nullptr;
    }
    RunOn(loop);  // a datagram being handled is done with the socket
    if (c.channel) g_io_channel_unref(c.channel);
    c.channel = nullptr;
    if (c.sock >= 0) close(c.sock);
    c.sock = -1;
  }

  test::TempDir dir;
  test::RecordingDevice dev;
  uint16_t port = FreeUdpPort();
  toolsim::Sim sim{[this] {
    toolsim::Options o;
    o.discoPort = port;
    return o;
  }()};
  std::vector<std::string> events;
};

}  // namespace tools_env

// The program's own start-up and main loop (EwInit, EwProcess, EwDone) run
// headless in the test process, inside a network namespace with eth0 and
// wlan0 (veth pairs; wlan0 holds the access point's address), against four
// simulated tools of different model families in a second namespace on the
// far side, speaking the profile the fixture is made with. Needs root.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "native/barcode.h"
#include "native/common.h"
#include "native/disco.h"
#include "native/ewmain.h"
#include "native/job.h"
#include "native/mbus.h"
#include "native/operation.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/netns.hpp"
#include "tests/support/own_process.hpp"
#include "tests/support/support.hpp"

namespace e2e {

inline uint32_t Ip(const char* dotted) {
  in_addr a{};
  inet_pton(AF_INET, dotted, &a);
  return ntohl(a.s_addr);
}

// The controller's namespace: wlan0 with the access point's 192.168.131.1/24,
// eth0 up without an address until its lease (kLeaseEth0); the tools' on the
// far ends of both links.
inline const std::vector<test::NetNs::Addr> kAddrs = {
    {false, "192.168.131.1/24", "wlan0"},   {true, "192.168.10.20/24", "teth0"},
    {true, "192.168.10.21/24", "teth0"},    {true, "192.168.131.20/24", "twlan0"},
    {true, "192.168.131.21/24", "twlan0"},
};
// eth0 gets its address, as from a DHCP server.
inline const test::NetNs::Addr kLeaseEth0 = {false, "192.168.10.1/24", "eth0"};

// Simulated tools, numbered as toolsim numbers them.
enum SimTool { kE1 = 1, kE2 = 2, kW1 = 3, kW2 = 4 };

// Registered tool indexes: W1 first, then E2.
inline constexpr int kTdxW1 = 0;
inline constexpr int kTdxE2 = 1;

// One request as toolsim logged it: "w4001=1" for a write, "r252" for a read
// of one holding register, "r3000/4x2" for other reads.
inline std::string Describe(const toolsim::Access& a) {
  if (a.fn == 6) return "w" + std::to_string(a.addr) + "=" + std::to_string(a.value);
  std::string s = "r" + std::to_string(a.addr);
  if (a.fn != 3 || a.count != 1) s += "/" + std::to_string(a.fn) + "x" + std::to_string(a.count);
  return s;
}

class ProgramEnv : public ::testing::Test {
 protected:
  explicit ProgramEnv(toolsim::Profile p = toolsim::Profile::Current) : profile(p) {}
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create network namespaces (CI runs as root)";
    if (test::RanInOwnProcess()) GTEST_SKIP() << "run in a process of its own";
    if (Common_RunWait({"ip", "-V"}) != 0) GTEST_SKIP() << "the ip program (iproute2) is missing";
    ASSERT_TRUE(ns.Up(kAddrs));

    AddTool("E1", 1, 1000, "192.168.10.20");
    AddTool("E2", 5, 1000, "192.168.10.21");
    AddTool("W1", 4, 1500, "192.168.131.20");
    AddTool("W2", 3, 1400, "192.168.131.21");
    bool simUp = false;
    std::thread([&] { simUp = test::NetNs::Enter(ns.far()) && sim.Start(); }).join();
    ASSERT_TRUE(simUp);

    // The program runs in this thread, which is the GUI thread; every service
    // thread it starts is created in the controller's namespace.
    ASSERT_TRUE(test::NetNs::Enter(ns.ctl()));
    progrun::PrepareWorkdir(dir.path(), QTD_BINARY_DIR "/gui");
    PrepareRoot();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // eth0's address arrives while the program runs: the network services see
    // it on netlink and join the discovery group there.
    ASSERT_TRUE(ns.AddAddr(kLeaseEth0));
    int64_t next = 0;
    ASSERT_TRUE(Run([&] {
      if (progrun::NowUs() < next) return false;
      next = progrun::NowUs() + 100000;
      return ns.Joined("eth0", DISCO_GROUP);
    }, 5000)) << "discovery group joined on eth0";
    // On wlan0 they join when hostapd reports the access point enabled; hostapd
    // is a stand-in here, so the test joins as that report would.
    ASSERT_EQ(0, Disco_Join_McGroup(discoCtxWlan.sock, Ip("192.168.131.1")));
  }

  // EwInit with the test's hooks on the root and the device object.
  void StartProgram() {
    Application::InstallStartupHooks();
    ASSERT_EQ(1, EwInit());
    running = true;
    // The root object's discovery scans (every 3 s, the first 100 ms after
    // start), counted on their way out.
    auto root = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
    ASSERT_TRUE(root);
    scans = 0;
    root->discoScan = [](int keepAlive) {
      scans++;
      return Disco_Send_ScanReq(keepAlive);
    };

    auto dev = Application::Device();
    regHandler = Core::New<Core::SystemEventHandler>();
    regHandler->OnEvent = Core::Slot::Function([this](Core::Object* s) {
      auto* c = static_cast<Unit::EwEventRegtool*>(static_cast<Core::SystemEventHandler*>(s)->Context.get());
      if (c) regEvents.emplace_back(c->Tdx, c->State);
    });
    regHandler->SetEvent(dev->UpdateRegtoolsEvent);
    discoHandler = Core::New<Core::SystemEventHandler>();
    discoHandler->OnEvent = Core::Slot::Function([this](Core::Object*) { discoEvents++; });
    discoHandler->SetEvent(dev->UpdateDiscotoolsEvent);
    initHandler = Core::New<Core::SystemEventHandler>();
    initHandler->OnEvent = Core::Slot::Function([this](Core::Object*) { initDone++; });
    initHandler->SetEvent(dev->EwInitDoneEvent);
    // The results as they come; the job-mode operation screen takes them once
    // a test opens it.
    resultHandler = Core::New<Core::SystemEventHandler>();
    resultHandler->OnEvent = Core::Slot::Function([this](Core::Object* s) {
      auto* c = static_cast<Unit::TdxData*>(static_cast<Core::SystemEventHandler*>(s)->Context.get());
      if (!c) return;
      taker->taken.push_back({c->Tdx, Application::Device()->GetFastenEventData(c->Tdx)});
      taker->count++;
    });
    resultHandler->SetEvent(dev->FastenEvent);

    ASSERT_GE(discoCtxEth.sock, 0);
    ASSERT_GE(discoCtxWlan.sock, 0) << "the Wi-Fi socket binds to the access point's address";
  }

  // Kernel files a test needs before the program starts (under dir/root).
  virtual void PrepareRoot() {}

  void TearDown() override {
    page.reset();
    resultHandler.reset();
    if (running) EwDone();
    sim.Stop();
  }

  void AddTool(const std::string& name, uint8_t model, uint16_t fw, const std::string& addr) {
    toolsim::ToolSpec s;
    s.name = name;
    s.model = model;
    s.firmware = fw;
    s.addr = addr;
    s.port = 5020;
    s.modelNumber = 700 + (uint32_t)model;
    s.profile = profile;
    ASSERT_GT(sim.Add(s), 0);
  }

  // Runs fn in a thread of the tools' namespace: simulator calls that open
  // sockets must make them there.
  void InFar(const std::function<void()>& fn) {
    std::thread([&] {
      if (test::NetNs::Enter(ns.far())) fn();
    }).join();
  }

  // The job-mode operation screen, opened as the home screen's Operation tile
  // opens it: it acknowledges, judges and logs the results from then on.
  void OpenOperation() {
    auto root = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
    ASSERT_TRUE(root && root->Home);
    auto dev = Application::Device();
    dev->OnSetOpmode(0);
    root->Home->PresentOperation2(nullptr);
    page = std::dynamic_pointer_cast<Page::OperationWithJob>(root->Home->OpenScreen(Page::Home::OperationWithJob));
    ASSERT_TRUE(page);
    ASSERT_EQ(2, dev->CurrPage);
  }

  bool Run(const std::function<bool()>& pred, int ms = 15000) { return progrun::RunUntil(pred, ms, eachPass); }
  // Runs before every pass of the main loop.
  std::function<void()> eachPass;
  void RunFor(int ms) {
    int64_t end = progrun::NowUs() + (int64_t)ms * 1000;
    Run([&] { return progrun::NowUs() >= end; }, ms + 1000);
  }

  bool Saw(int tdx, int state) {
    return std::find(regEvents.begin(), regEvents.end(), std::make_pair(tdx, state)) != regEvents.end();
  }
  int DiscoIndex(int n) { return ToolManager_FindDiscoTdx_ByMac(sim.Mac(n).data()); }
  DiscoTool_t DiscoRecord(int n) {
    DiscoTool_t out{};
    int i = DiscoIndex(n);
    g_mutex_lock(&discoTools.mutex);
    if (DiscoTool_t* d = ToolManager_GetDiscoTool(i)) out = *d;
    g_mutex_unlock(&discoTools.mutex);
    return out;
  }
  RegTool_t RegRecord(int tdx) {
    RegTool_t out{};
    g_mutex_lock(&regTools.mutex);
    if (RegTool_t* t = ToolManager_GetRegTool(tdx)) {
      memcpy(out.name, t->name, sizeof out.name);
      out.state = t->state;
      out.netIf = t->netIf;
      out.ip = t->ip;
      out.modelType = t->modelType;
    }
    g_mutex_unlock(&regTools.mutex);
    return out;
  }
  std::vector<std::string> Requests(int n) {
    std::vector<std::string> out;
    for (auto& a : sim.Accesses(n)) out.push_back(Describe(a));
    return out;
  }
  // What the connect service does on the command connection of a tool that has
  // just come up, before anything else (on a page other than the without-job
  // operation screen and the monitor, so the tool is locked).
  static std::vector<std::string> ConnectSequence(int model, int tdx) {
    std::vector<std::string> s = {"w4001=1", "w277=0", "w4100=0", "w4015=0"};
    if (model == 5) s.push_back("w4120=" + std::to_string(tdx + 1));
    for (const char* r : {"r252", "r1002", "r2002"}) s.push_back(r);
    return s;
  }
  static std::vector<std::string> Head(const std::vector<std::string>& v, size_t n) {
    return std::vector<std::string>(v.begin(), v.begin() + (long)std::min(n, v.size()));
  }

  // The four tools listed with their interfaces (known from a listed tool's
  // second reply).
  bool AllListed() {
    if (ToolManager_GetDiscoToolsLen() != 4) return false;
    for (int n = kE1; n <= kW2; n++)
      if (DiscoRecord(n).netIf == NETIF_NONE) return false;
    return true;
  }
  // Scans until the four tools are listed with their interfaces (known from a
  // listed tool's second reply), then registers W1 and E2 as the registration
  // screen does and waits for both connections of both.
  void DiscoverAndRegister() {
    ASSERT_TRUE(Run([&] { return AllListed(); })) << "tools found: " << ToolManager_GetDiscoToolsLen();
    int before = discoEvents;
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(DiscoIndex(kW1)));
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(DiscoIndex(kE2)));
    ASSERT_EQ(0, ToolManager_SaveRegTools());
    ASSERT_TRUE(Run([&] { return Saw(kTdxW1, TOOL_STATE_CONNECTED) && Saw(kTdxE2, TOOL_STATE_CONNECTED); }))
        << "registered tools connected";
    EXPECT_GT(discoEvents, before);
  }

  const toolsim::Profile profile;
  test::NetNs ns{"e2e-"};
  toolsim::Sim sim;
  test::TempDir dir;
  bool running = false;
  static inline int scans = 0;
  Core::Ref<Core::SystemEventHandler> regHandler, discoHandler, initHandler;
  std::vector<std::pair<int, int>> regEvents;
  int discoEvents = 0, initDone = 0;
  // Results as the device object delivered them.
  struct Taken {
    int32_t tdx;
    Core::Ref<Unit::FastenEventData> data;
  };
  struct Seen {
    long count = 0;
    std::vector<Taken> taken;
  };
  std::unique_ptr<Seen> taker = std::make_unique<Seen>();
  Core::Ref<Core::SystemEventHandler> resultHandler;
  Core::Ref<Page::OperationWithJob> page;
};

}  // namespace e2e

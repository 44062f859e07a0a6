// The device layer end to end: the program's own start-up and main loop
// (EwInit, EwProcess, EwDone) run headless in this test process, inside a
// network namespace with eth0 and wlan0 (veth pairs; wlan0 holds the access
// point's address), against four simulated tools of different model families in
// a second namespace on the far side. Needs root.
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
#include "tests/support/support.hpp"

namespace {

uint32_t Ip(const char* dotted) {
  in_addr a{};
  inet_pton(AF_INET, dotted, &a);
  return ntohl(a.s_addr);
}

// The controller's namespace: wlan0 with the access point's 192.168.131.1/24,
// eth0 up without an address until its lease (kLeaseEth0); the tools' on the
// far ends of both links.
const std::vector<test::NetNs::Addr> kAddrs = {
    {false, "192.168.131.1/24", "wlan0"},   {true, "192.168.10.20/24", "teth0"},
    {true, "192.168.10.21/24", "teth0"},    {true, "192.168.131.20/24", "twlan0"},
    {true, "192.168.131.21/24", "twlan0"},
};
// eth0 gets its address, as from a DHCP server.
const test::NetNs::Addr kLeaseEth0 = {false, "192.168.10.1/24", "eth0"};

// Simulated tools, numbered as toolsim numbers them.
enum SimTool { kE1 = 1, kE2 = 2, kW1 = 3, kW2 = 4 };

// Registered tool indexes: W1 first, then E2.
constexpr int kTdxW1 = 0;
constexpr int kTdxE2 = 1;

// One request as toolsim logged it: "w4001=1" for a write, "r252" for a read
// of one holding register, "r3000/4x2" for other reads.
std::string Describe(const toolsim::Access& a) {
  if (a.fn == 6) return "w" + std::to_string(a.addr) + "=" + std::to_string(a.value);
  std::string s = "r" + std::to_string(a.addr);
  if (a.fn != 3 || a.count != 1) s += "/" + std::to_string(a.fn) + "x" + std::to_string(a.count);
  return s;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create network namespaces (CI runs as root)";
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

  bool Run(const std::function<bool()>& pred, int ms = 15000) { return progrun::RunUntil(pred, ms); }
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

  // Scans until the four tools are listed with their interfaces (known from a
  // listed tool's second reply), then registers W1 and E2 as the registration
  // screen does and waits for both connections of both.
  void DiscoverAndRegister() {
    auto listed = [&] {
      if (ToolManager_GetDiscoToolsLen() != 4) return false;
      for (int n = kE1; n <= kW2; n++)
        if (DiscoRecord(n).netIf == NETIF_NONE) return false;
      return true;
    };
    ASSERT_TRUE(Run(listed)) << "tools found: " << ToolManager_GetDiscoToolsLen();
    int before = discoEvents;
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(DiscoIndex(kW1)));
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(DiscoIndex(kE2)));
    ASSERT_EQ(0, ToolManager_SaveRegTools());
    ASSERT_TRUE(Run([&] { return Saw(kTdxW1, TOOL_STATE_CONNECTED) && Saw(kTdxE2, TOOL_STATE_CONNECTED); }))
        << "registered tools connected";
    EXPECT_GT(discoEvents, before);
  }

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

TEST_F(EndToEnd, ToolsOnBothLinksAreFoundRegisteredAndConnectedWithTheConnectSequence) {
  // Start-up ran to its end: the init-done event reached the device object in
  // the first pass.
  ASSERT_EQ(1, EwProcess());
  EXPECT_EQ(1, initDone);
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());
  EXPECT_EQ(1, initDone);

  // Discovery heard all four, each on the interface it sits behind.
  EXPECT_GT(sim.ScansHeard(kE1), 0);
  EXPECT_GT(sim.ScansHeard(kW2), 0);
  EXPECT_EQ(2, ToolManager_GetDiscoToolsLen());
  DiscoTool_t e1 = DiscoRecord(kE1), w2 = DiscoRecord(kW2);
  EXPECT_EQ((uint32_t)NETIF_ETH, e1.netIf);
  EXPECT_EQ((uint32_t)NETIF_WLAN, w2.netIf);
  EXPECT_EQ(1, e1.info.modelType);
  EXPECT_EQ(3, w2.info.modelType);
  EXPECT_EQ(0, strncmp(w2.defaultName, "KJ", 2)) << w2.defaultName;

  // Registered under their family names, on their own interfaces.
  RegTool_t w1 = RegRecord(kTdxW1), e2 = RegRecord(kTdxE2);
  EXPECT_STREQ("LNVRW1", w1.name);
  EXPECT_STREQ("KWVE2", e2.name);
  EXPECT_EQ((uint32_t)NETIF_WLAN, w1.netIf);
  EXPECT_EQ((uint32_t)NETIF_ETH, e2.netIf);
  EXPECT_EQ(Ip("192.168.131.20"), w1.ip);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, w1.state);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, e2.state);
  EXPECT_EQ(160u, test::ReadFile("regtools").size());
  EXPECT_TRUE(g_file_test("files/tools/LNVRW1", G_FILE_TEST_IS_DIR));
  EXPECT_TRUE(g_file_test("files/tools/KWVE2", G_FILE_TEST_IS_DIR));

  // On the tools' side: one command connection and the event connection each,
  // and the connect-time sequence first on the command connection.
  for (auto [n, model, tdx] : {std::tuple{kW1, 4, kTdxW1}, std::tuple{kE2, 5, kTdxE2}}) {
    EXPECT_EQ(1, sim.CommandClients(n)) << n;
    // The tool may take its side of a connection a moment after ours is up.
    EXPECT_TRUE(toolsim::Sim::WaitFor([&, n = n] { return sim.EventConnected(n); }, 2000)) << n;
    auto want = ConnectSequence(model, tdx);
    EXPECT_EQ(want, Head(Requests(n), want.size())) << "tool " << n;
  }
  EXPECT_EQ(2, sim.Reg(kE2, 4120));
  EXPECT_EQ(1, sim.Reg(kW1, 4001));
  // The tools left alone were never connected.
  EXPECT_EQ(0, sim.CommandClients(kE1));
  EXPECT_TRUE(sim.Accesses(kW2).empty());
}

TEST_F(EndToEnd, FasteningResultsTravelFromTheToolToTheDeviceObjectTheToolsAcknowledgementTheCsvLogAndTheHistory) {
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());
  auto dev = Application::Device();
  // The screen opens: live and stored results of both tools.
  ASSERT_NO_FATAL_FAILURE(OpenOperation());
  EXPECT_EQ(1, sim.Reg(kW1, 4015));
  EXPECT_EQ(1, sim.Reg(kE2, 4015));

  // A barcode frame in job mode makes its text the current code.
  toolsim::Result code;
  code.status = 7;
  code.barcode = "LOT-7";
  sim.Fasten(kW1, code);
  ASSERT_TRUE(Run([&] { return taker->count == 1; }, 5000));
  EXPECT_STREQ("LOT-7", Barcode_GetCurrCode());

  // An OK result of the extended family with a barcode of its own, then an NG
  // result of a basic family.
  toolsim::Result ok;
  ok.lead = 9;
  ok.timeMs = 850;
  ok.preset = 3;
  ok.target = 1234;
  ok.converted = 1250;
  ok.speed = 300;
  ok.a1 = 10;
  ok.a2 = 20;
  ok.a3 = 720;
  ok.screw = 1;
  ok.status = 1;
  ok.snug = 5;
  ok.seating = 501;
  ok.clamp = 602;
  ok.prevailing = 703;
  ok.compensation = 804;
  ok.barcode = "B1";
  sim.Fasten(kW1, ok);
  ASSERT_TRUE(Run([&] { return taker->count == 2; }, 5000));
  toolsim::Result ng;
  ng.target = 1000;
  ng.converted = 5;
  ng.status = 2;
  ng.error = 17;
  ng.screw = 2;
  sim.Fasten(kE2, ng);
  ASSERT_TRUE(Run([&] { return taker->count == 3; }, 5000));

  // The device object's events carried the tool index; the results read back
  // through the device object are the ones sent.
  ASSERT_EQ(3u, taker->taken.size());
  EXPECT_EQ(kTdxW1, taker->taken[1].tdx);
  EXPECT_EQ(kTdxE2, taker->taken[2].tdx);
  const auto& w = *taker->taken[1].data;
  EXPECT_EQ(9, w.Word0);
  EXPECT_EQ(850, w.Ftime);
  EXPECT_EQ(3, w.Preset);
  EXPECT_EQ(1234, w.Ttorque);
  EXPECT_EQ(1250, w.Ctorque);
  EXPECT_EQ(720, w.A3);
  EXPECT_EQ(1, w.ResultStatus);
  EXPECT_EQ(5, w.Snug);
  EXPECT_EQ(501, w.Seating);
  EXPECT_EQ(804, w.Compensation);
  EXPECT_EQ(u"B1", w.Barcode);
  const auto& e = *taker->taken[2].data;
  EXPECT_EQ(2, e.ResultStatus);
  EXPECT_EQ(17, e.Error);
  EXPECT_EQ(0, e.Seating);
  EXPECT_EQ(u"", e.Barcode);

  // Each was acknowledged to its tool and logged; without a job none was judged.
  EXPECT_EQ(2, sim.Acks(kW1));
  EXPECT_EQ(1, sim.Acks(kE2));
  EXPECT_FALSE(page->Dialog2) << "Logging failed";
  EXPECT_EQ(0, page->ScrewDone);

  // The day's CSV file: the header, then one row per result; the barcode
  // column holds the current code (local barcode mode).
  std::string text = test::ReadFile(progrun::TodaysLog());
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(4u, lines.size()) << text;
  EXPECT_EQ(std::string(LOG_CSV_HEADER), lines[0] + "\n");
  auto w1 = csv_split_line(lines[2].c_str());
  auto e2 = csv_split_line(lines[3].c_str());
  ASSERT_EQ(22u, w1.size()) << lines[2];
  ASSERT_EQ(18u, e2.size()) << lines[3];
  EXPECT_EQ(",,,LOT-7,LNVRW1,850,3,12.34,12.50,300,10,20,720,1,0,0,1,5,5.01,6.02,7.03,8.04",
            lines[2].substr(19));
  EXPECT_EQ("KWVE2", e2[4]);
  EXPECT_EQ("10.00", e2[7]);
  EXPECT_EQ("0.05", e2[8]);
  EXPECT_EQ("17", e2[14]);
  EXPECT_EQ("2", e2[16]);

  // And the history store holds the same three items.
  ASSERT_EQ(3, get_fet_len());
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(1, &item));
  EXPECT_STREQ("LNVRW1", item.tool_name);
  EXPECT_EQ(6, item.kind);
  EXPECT_EQ(1234, item.values[FET_TTORQUE]);
  EXPECT_EQ(804, item.values[FET_COMPENSATION]);
  EXPECT_EQ(lines[2].substr(0, 19), item.time);
  ASSERT_TRUE(fet_get_item(2, &item));
  EXPECT_STREQ("KWVE2", item.tool_name);
  EXPECT_EQ(5, item.kind);
  EXPECT_EQ(17, item.values[FET_ERROR]);

  // A job with a fastening step on W1: the screen sets the tool up, judges
  // its result, logs it with the job and the step, and ends the job.
  g_mkdir_with_parents(JOB_DIR, 0755);
  ASSERT_EQ(0, dev->JobCreateNew(u"Panel"));
  int32_t jdx = dev->GetJobsLen() - 1;
  ASSERT_EQ(0, dev->JobLoad(jdx));
  dev->StepCreateNew(STEP_FASTENING);
  dev->SetStepName(0, u"Corner");
  dev->SetFastenToolName(0, dev->GetTdxToolName(kTdxW1));
  dev->SetFastenPresetNo(0, 4);
  dev->SetFastenNoScrews(0, 1);
  ASSERT_EQ(0, dev->JobSave(jdx));
  dev->JobFree();
  page->JobLoad(jdx);
  ASSERT_TRUE(Run([&] { return page->Sdx == 0 && page->StepWaits == 1; }, 5000));
  EXPECT_EQ(kTdxW1, page->StepTdx);
  EXPECT_EQ(5, sim.Reg(kW1, 4004));
  EXPECT_EQ(1, sim.Reg(kW1, 247));
  EXPECT_EQ(0, sim.Reg(kW1, 4001));
  EXPECT_EQ(1, sim.Reg(kE2, 4001));
  toolsim::Result done;
  done.screw = 1;
  done.status = 1;
  sim.Fasten(kW1, done);
  ASSERT_TRUE(Run([&] { return page->DisplayJobResult == 1; }, 5000));
  EXPECT_EQ(1, page->JobScrewDone);
  EXPECT_EQ(0, page->JobNg);
  EXPECT_EQ(1, sim.Reg(kW1, 4001)) << "locked after its step";
  EXPECT_EQ(3, sim.Acks(kW1));
  ASSERT_EQ(4, get_fet_len());
  text = test::ReadFile(progrun::TodaysLog());
  auto last = csv_split_line(text.substr(text.rfind('\n', text.size() - 2) + 1).c_str());
  ASSERT_GE(last.size(), 17u);
  EXPECT_EQ("Panel", last[1]);
  EXPECT_EQ("Corner", last[2]);
  EXPECT_EQ("LNVRW1", last[4]);
  EXPECT_EQ("1", last[16]);
}

TEST_F(EndToEnd, AStoppedToolIsDismissedAfterThreeMissedScansAndItsStoredResultsAreCountedWhenItComesBack) {
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());

  // Stop E2 just after it answered a scan, so that the scans it misses are the
  // next ones.
  int heard = sim.ScansHeard(kE2);
  ASSERT_TRUE(Run([&] { return sim.ScansHeard(kE2) > heard; }, 5000));
  RunFor(100);
  int before = scans;
  sim.SetSilent(kE2, true);
  regEvents.clear();

  // Three scans go unanswered; the keep-alive before the fourth dismisses it.
  ASSERT_TRUE(Run([&] { return Saw(kTdxE2, TOOL_STATE_IDLE); }, 20000)) << "E2 dismissed";
  EXPECT_EQ(4, scans - before);
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, RegRecord(kTdxE2).state);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, RegRecord(kTdxW1).state);
  EXPECT_FALSE(Saw(kTdxW1, TOOL_STATE_IDLE));

  // Fastenings while it is away are stored by the tool.
  for (int i = 1; i <= 3; i++) {
    toolsim::Result r;
    r.screw = (uint16_t)i;
    sim.Fasten(kE2, r);
  }
  ASSERT_EQ(3, sim.Stored(kE2));

  // It comes back: the next scan reply connects it again, with the same sequence.
  sim.ClearAccesses(kE2);
  InFar([&] { sim.SetSilent(kE2, false); });
  ASSERT_TRUE(Run([&] { return Saw(kTdxE2, TOOL_STATE_CONNECTED); }, 10000)) << "E2 connected again";
  auto want = ConnectSequence(5, kTdxE2);
  EXPECT_EQ(want, Head(Requests(kE2), want.size()));

  // Its stored results are counted (registers 2900 and 2901) ...
  auto dev = Application::Device();
  EXPECT_EQ(3, dev->GetNoPendingEvent(kTdxE2));
  EXPECT_EQ(3, dev->PendingResults[kTdxE2]);

  // ... and fetched when the operation screen opens: each one is sent after
  // the acknowledgement of the one before, and logged.
  ASSERT_NO_FATAL_FAILURE(OpenOperation());
  EXPECT_EQ(1, sim.Reg(kE2, 4015));
  ASSERT_TRUE(Run([&] { return taker->count == 3; }, 10000)) << taker->count;
  EXPECT_EQ(0, sim.Stored(kE2));
  EXPECT_EQ(3, sim.Acks(kE2));
  EXPECT_EQ(0, dev->GetNoPendingEvent(kTdxE2));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(kTdxE2, taker->taken[(size_t)i].tdx);
    EXPECT_EQ(i + 1, taker->taken[(size_t)i].data->ScrewNo);
  }
  EXPECT_EQ(3, get_fet_len());
  std::string text = test::ReadFile(progrun::TodaysLog());
  EXPECT_EQ(4, std::count(text.begin(), text.end(), '\n')) << text;
}

}  // namespace

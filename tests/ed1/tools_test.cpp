// The earlier edition's tool link against tools of the earlier profile
// (toolsim) through its own device layer: connect, names and release, results
// into the ring, barcodes, graph frames, forwarding, and the device class's
// tool registers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "edition1/gui/application/device_ed1.hpp"
#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/edition.h"
#include "native/barcode.h"
#include "native/bef.h"
#include "native/graph.h"
#include "native/setting.h"
#include "tests/integration/tools_env.hpp"
#include "tests/support/own_process.hpp"
#include "tests/support/regtools.hpp"

namespace {

using tools_env::Seq;

std::string Hex(const std::array<uint8_t, 6>& mac) {
  char s[13];
  snprintf(s, sizeof s, "%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return s;
}

uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

class Ed1Tools : public tools_env::ToolsEnv {
 protected:
  void SetUp() override {
    setting = dft_setting;
    setting.operation.opmode = 1;  // without job
    setting.operation.barcode_if = 1;  // remote: the tool's code
    ed1::fet_enable = 0xFF;
    Edition().results->init();
  }
  void TearDown() override { Core::ResetRuntime(); }
  // Tool tdx's event connection on, live results only.
  void Live(int tdx) { ASSERT_EQ(0, fastening_event_enable(tdx, 1)); }
  // An LN tool (index 0) and a KJ tool (index 1) registered, both live.
  void LnAndKjLive() {
    AddEarlier("ln", 1);
    AddEarlier("kj", 2);
    StartAll();
    DiscoverAndRegisterAll();
    Live(0);
    Live(1);
  }
  int Fastenings(int tdx) { return (int)std::count(events.begin(), events.end(), "fastening " + std::to_string(tdx)); }
  // Fastens on tool n and waits for its fastening event (tool index n - 1).
  void Fasten(int n, const toolsim::Result& r) {
    int before = Fastenings(n - 1);
    sim.Fasten(n, r);
    ASSERT_TRUE(Until([&] { return Fastenings(n - 1) > before; })) << "tool " << n;
  }
  bool Logged(const std::string& text) {
    Pump();
    for (auto& c : dev.calls)
      if (c.rfind("debug ", 0) == 0 && c.find(text) != std::string::npos) return true;
    return false;
  }
  RegTool_t Record(int tdx) {
    ToolManager_LockRegTools();
    RegTool_t t = *ToolManager_GetRegTool(tdx);
    ToolManager_UnlockRegTools();
    return t;
  }
};

TEST_F(Ed1Tools, ConnectWritesAndReadsByLnOrKjTypeAndNoToolIndex) {
  for (uint8_t type = 1; type <= 6; type++) AddEarlier("t" + std::to_string(type), type);
  StartAll();
  ToolManager_SetEwCurrPage(3);  // without-job operation screen: tools stay unlocked
  DiscoverAndRegisterAll();
  for (int n = 1; n <= 6; n++) {
    bool ln = n == 1 || n == 4;
    std::string want = std::string("w4001=0, w") + (ln ? "277" : "259") + "=0, w4100=0, w4015=0, r3:" +
                       (ln ? "252" : "260") + "x1, r3:1002x1, r3:2002x1";
    EXPECT_EQ(want, Seq(sim.Accesses(n))) << "type " << n;
    RegTool_t t = Record(n - 1);
    EXPECT_EQ(2, t.torqueUnit) << "type " << n;
    EXPECT_EQ(50, t.targetTorqueMin) << "type " << n;
    EXPECT_EQ(5000, t.targetTorqueMax) << "type " << n;
  }
}

TEST_F(Ed1Tools, NamesByModelTypeAndReleaseWritesNoToolIndex) {
  const char* words[] = {"LNR", "KJ", "KJV", "LNVR", "", ""};
  for (uint8_t type = 1; type <= 6; type++) AddEarlier("N" + std::to_string(type), type);
  StartAll();
  int calls = 0;
  ASSERT_TRUE(Until([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return ToolManager_GetDiscoToolsLen() == 6;
  }));
  for (int n = 1; n <= 6; n++) {
    int di = ToolManager_FindDiscoTdx_ByMac(sim.Mac(n).data());
    ASSERT_GE(di, 0);
    g_mutex_lock(&discoTools.mutex);
    std::string dflt = ToolManager_GetDiscoTool(di)->defaultName;
    g_mutex_unlock(&discoTools.mutex);
    EXPECT_EQ(words[n - 1] + Hex(sim.Mac(n)), dflt) << "type " << n;
  }
  ASSERT_TRUE(AllRepliesHandled());
  for (int n = 1; n <= 6; n++)
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(ToolManager_FindDiscoTdx_ByMac(sim.Mac(n).data())));
  ASSERT_TRUE(Until([&] {
    for (int tdx = 0; tdx < 6; tdx++)
      if (State(tdx) != TOOL_STATE_CONNECTED) return false;
    return true;
  }));
  for (int n = 1; n <= 6; n++) {
    RegTool_t t = Record(n - 1);
    EXPECT_EQ(words[n - 1] + std::string("N") + std::to_string(n), t.name) << "type " << n;
    EXPECT_EQ(words[n - 1] + Hex(sim.Mac(n)), t.defaultName) << "type " << n;
  }
  // The type-4 tool's default name has 16 characters: the registered-tool
  // file holds all of them, and so does the record read back from it.
  ASSERT_EQ(0, ToolManager_SaveRegTools());
  std::string file = test::ReadFile("regtools");
  ASSERT_EQ(6u * 80, file.size());
  EXPECT_EQ("LNVR" + Hex(sim.Mac(4)), file.substr(3 * 80 + 62, 16));
  for (int n = 1; n <= 6; n++) sim.ClearAccesses(n);
  ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(0));
  ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(3));  // the type-5 tool, now at index 3
  for (int n = 1; n <= 6; n++) EXPECT_EQ("", Seq(sim.Accesses(n))) << "tool " << n << " told nothing";
  ASSERT_EQ(0, ToolManager_DismissTool_All());
  test::EmptyRegTools();
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  ASSERT_EQ(6, ToolManager_GetRegToolsLen(1));
  EXPECT_EQ("LNVR" + Hex(sim.Mac(4)), std::string(Record(3).defaultName));
}

// Every result comes to the screens; the ring takes those of tools whose bit
// is set, in without-job mode only; in job mode a barcode frame sets the
// current barcode.
TEST_F(Ed1Tools, ResultsEnterTheRingByModeAndGate) {
  ASSERT_NO_FATAL_FAILURE(LnAndKjLive());
  Barcode_SetCurrCode("-");
  struct Step {
    uint32_t opmode, gate;
    int tool;
    std::string barcode;  // a barcode frame when not empty
    int ring;             // ring length after it
    std::string current;  // the scanner's current code after it
  } steps[] = {
      {1, 0xFF, 1, "", 1, "-"},      {1, 0xFF, 2, "", 2, "-"},        {1, 0x02, 1, "", 2, "-"},
      {1, 0x02, 2, "", 3, "-"},      {1, 0x02, 1, "LNCODE", 3, "-"},  {0, 0xFF, 1, "", 3, "-"},
      {0, 0xFF, 1, "JOB-7", 3, "JOB-7"}, {0, 0xFF, 2, "KJ-8", 3, "KJ-8"}, {1, 0x01, 1, "ABC", 4, "KJ-8"},
  };
  for (auto& s : steps) {
    setting.operation.opmode = s.opmode;
    ed1::fet_enable = s.gate;
    toolsim::Result r;
    r.barcode = s.barcode;
    r.status = s.barcode.empty() ? 1 : 7;
    Fasten(s.tool, r);
    EXPECT_EQ(s.ring, ed1::get_fet_len()) << "mode " << s.opmode << " gate " << s.gate << " tool " << s.tool;
    EXPECT_EQ(s.current, std::string(Barcode_GetCurrCode())) << "mode " << s.opmode << " tool " << s.tool;
  }
  ed1::FetRingItem_t last;
  ASSERT_TRUE(ed1::fet_get_row(3, &last));
  EXPECT_EQ("ABC", std::string(last.barcode));
  EXPECT_EQ(7, last.values[11]);
  EXPECT_EQ(4u, last.sequence);
  EXPECT_EQ(40, Record(0).recvLen) << "the LN block packed to its three characters";
}

// A result the tool sends again after its event connection dropped before
// the acknowledgement is recognised: acknowledged, not shown again, not kept
// in the ring twice.
TEST_F(Ed1Tools, AResultSentAgainIsKeptOnce) {
  AddEarlier("kj", 2);
  StartAll();
  DiscoverAndRegisterAll();
  ASSERT_EQ(0, fastening_event_enable(0, 0));  // live and stored results
  toolsim::Result r;
  r.a1 = 42;
  Fasten(1, r);
  ASSERT_EQ(1, ed1::get_fet_len());
  ASSERT_EQ(1, sim.Unacked(1));
  sim.CloseEvent(1);  // before the screens acknowledged it: the tool keeps it
  ASSERT_TRUE(Until([&] { return State(0) != TOOL_STATE_CONNECTED; }));
  Modbus_MsgQ_Push_Connect(0);
  ASSERT_TRUE(Until([&] { return State(0) == TOOL_STATE_CONNECTED; }));
  ASSERT_EQ(0, fastening_event_enable(0, 0));
  ASSERT_TRUE(Until([&] { return sim.Stored(1) + sim.Unacked(1) == 0; })) << "acknowledged when sent again";
  EXPECT_EQ(1, Fastenings(0));
  EXPECT_EQ(1, ed1::get_fet_len());
  EXPECT_EQ(1, sim.Acks(1));
}

TEST_F(Ed1Tools, LnFramesOfOtherLengthsAreRefusedAndTheLinkStays) {
  AddEarlier("ln", 4);
  AddEarlier("kj", 3);
  StartAll();
  DiscoverAndRegisterAll();
  Live(0);
  Live(1);
  toolsim::Result bad;
  bad.barcode = "ABC";
  bad.frameBytes = 60;
  sim.Fasten(1, bad);
  ASSERT_TRUE(Until([&] { return Logged("invalid data len from tdx.0, expect 37 or 101 but 60"); }));
  EXPECT_EQ(0, Fastenings(0));
  EXPECT_EQ(0, ed1::get_fet_len());
  toolsim::Result good;
  good.barcode = std::string(32, 'Z');
  Fasten(1, good);
  EXPECT_EQ(69, Record(0).recvLen);
  toolsim::Result kj;
  kj.barcode = std::string(50, 'k');
  Fasten(2, kj);
  EXPECT_EQ(37 + 50, Record(1).recvLen) << "taken as it came";
  ed1::FetRingItem_t item;
  ASSERT_TRUE(ed1::fet_get_row(1, &item));
  EXPECT_EQ(std::string(32, 'k'), item.barcode);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
}

TEST_F(Ed1Tools, GraphFramesOfTheFortyByteHeaderAndTheEnableAnswerOfAnyFunctionCode) {
  AddEarlier("lnvr", 4);
  StartAll();
  DiscoverAndRegisterAll();
  ASSERT_EQ(0, Graph_EnableCB_ByTdx(0));
  // The enable request; the tool answers with function code 16.
  sim.SetEnableAnswer(1, 16);
  Graph_SetEnableTriggerRefCnt(2);
  ASSERT_EQ(0, Modbus_WriteRaw_EnableGraphTrigger(0));
  EXPECT_TRUE(Until([&] { return Graph_GetEnableTriggerRefCnt() == 0; }));
  // A fastening sends its graph as one frame with the 40-byte header.
  sim.SetReg(1, 4101, 1);
  sim.SetReg(1, 4102, 2);
  toolsim::Result r;
  sim.Fasten(1, r);
  ASSERT_TRUE(Until([&] { return Saw("trigger 0 0"); })) << "the frame stays in the record";
  RegTool_t t = Record(0);
  int n = Be16(t.recvBuf + 18);
  EXPECT_GT(n, 0);
  EXPECT_EQ(40 + 4 * n, t.recvLen);
  // Frames refused by their lengths reach nobody.
  events.clear();
  auto frames = sim.GraphFrames(1, r, 100);
  ASSERT_EQ(1u, frames.size());
  auto wrong = frames[0];
  wrong[19] = (uint8_t)(wrong[19] - 1);  // one sample fewer than it holds
  ASSERT_TRUE(sim.SendRaw(1, false, wrong));
  ASSERT_TRUE(Until([&] { return Logged("graph data len mismatch"); }));
  ASSERT_TRUE(sim.SendRaw(1, false, frames[0]));
  ASSERT_TRUE(Until([&] { return Saw("trigger 0 0"); }));
  EXPECT_EQ(1, (int)std::count(events.begin(), events.end(), "trigger 0 0"));
  Graph_DisableCB_ByTdx(0);
}

// The answer to the enable request comes with function code 3 (and others):
// each one is taken as the answer, so enabling again and again never dismisses
// the tool; a graph frame shorter than its header is logged as the watch says.
TEST_F(Ed1Tools, EnableAnswersOfAnyFunctionCodeKeepTheToolAndShortGraphFramesAreLogged) {
  AddEarlier("kj", 2);
  StartAll();
  DiscoverAndRegisterAll();
  ASSERT_EQ(0, Graph_EnableCB_ByTdx(0));
  for (uint8_t fn : {3, 4, 16, 6}) {
    SCOPED_TRACE(fn);
    sim.SetEnableAnswer(1, fn);
    for (int i = 0; i < 4; i++) {
      ASSERT_EQ(0, Modbus_WriteRaw_EnableGraphTrigger(0));
      ASSERT_TRUE(Until([&] { return Graph_GetEnableTriggerRefCnt() == 0; })) << "request " << i;
    }
    EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
  }
  EXPECT_EQ(1, sim.CommandClients(1)) << "the same command connection throughout";
  EXPECT_FALSE(Logged("malformed frame"));
  std::vector<uint8_t> shortFrame(30, 0);
  shortFrame[5] = 24;  // MBAP length: 30 bytes in all
  shortFrame[7] = 3;
  ASSERT_TRUE(sim.SendRaw(1, false, shortFrame));
  EXPECT_TRUE(Until([&] { return Logged("event len too short (30)"); }));
  Graph_DisableCB_ByTdx(0);
}

// A result frame that stops short of the length its header announces is
// flushed and logged with the bytes that came; the next result is taken.
TEST_F(Ed1Tools, AResultFrameCutShortIsLoggedAndTheNextOneTaken) {
  ASSERT_NO_FATAL_FAILURE(LnAndKjLive());
  toolsim::Result kjCode;
  kjCode.barcode = std::string(34, 'k');
  struct Case {
    int tool;
    std::vector<uint8_t> frame;
    size_t sent;
    const char* line;
  } cases[] = {
      {1, sim.ResultFrame(1, {}), 20, "invalid data len from tdx.0, expect 37 but 20"},
      {2, sim.ResultFrame(2, kjCode), 50, "invalid data len from tdx.1, expect 71 but 50"},
      {2, sim.ResultFrame(2, {}), 5, "invalid data len from tdx.1, expect 37 but 5"},
  };
  int ring = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_GT(c.frame.size(), c.sent);
    ASSERT_TRUE(sim.SendRaw(c.tool, true, {c.frame.begin(), c.frame.begin() + (long)c.sent}));
    ASSERT_TRUE(Until([&] { return Logged(c.line); }));
    EXPECT_EQ(ring, ed1::get_fet_len());
    Fasten(c.tool, {});
    EXPECT_EQ(++ring, ed1::get_fet_len());
    EXPECT_EQ(37, Record(c.tool - 1).recvLen);
  }
}

// A result whose byte count disagrees with its length is taken by its length
// (nothing reads the byte count). A tool sends its stored results one at a
// time, each after the acknowledgement of the one before: those behind such a
// result follow it.
TEST_F(Ed1Tools, AResultWithAWrongByteCountIsTakenAndTheStoredOnesBehindItFollow) {
  AddEarlier("kj", 2);
  StartAll();
  DiscoverAndRegisterAll();
  const uint16_t a1s[] = {0x0B0B, 0x0C0C, 0x0D0D};
  for (uint16_t a1 : a1s) {  // stored: the event connection is not asked for results yet
    toolsim::Result r;
    r.a1 = a1;
    if (a1 == a1s[0]) r.byteCount = 0xFF;
    sim.Fasten(1, r);
  }
  ASSERT_EQ(3, sim.Stored(1));
  ASSERT_EQ(0, fastening_event_enable(0, 0));  // live and stored results
  for (int i = 1; i <= 3; i++) {
    ASSERT_TRUE(Until([&] { return Fastenings(0) == i; })) << "result " << i;
    ASSERT_EQ(MBUS_OK, Modbus_Write(0, 4016, 1, 1));  // as the screens acknowledge it
  }
  ASSERT_TRUE(Until([&] { return sim.Stored(1) + sim.Unacked(1) == 0; }));
  ASSERT_EQ(3, ed1::get_fet_len());
  for (int k = 0; k < 3; k++) {
    ed1::FetRingItem_t item;
    ASSERT_TRUE(ed1::fet_get_row(k, &item));
    EXPECT_EQ(a1s[k], item.values[5]) << "row " << k;
  }
  EXPECT_FALSE(Logged("malformed frame"));
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
}

// The forwarding server: a TCP server on loopback that reads whole frames.
class Server {
 public:
  Server() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, (sockaddr*)&a, sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
    listen(fd_, 4);
  }
  ~Server() {
    if (conn_ >= 0) close(conn_);
    close(fd_);
  }
  // One frame: the MBAP header and as many bytes as its length says.
  std::vector<uint8_t> Frame(int ms) {
    if (conn_ < 0) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, ms) != 1) return {};
      conn_ = accept(fd_, nullptr, nullptr);
    }
    std::vector<uint8_t> f;
    if (!Read(f, 6, ms)) return {};
    if (!Read(f, Be16(f.data() + 4), ms)) return {};
    return f;
  }
  int port = 0;

 private:
  bool Read(std::vector<uint8_t>& f, size_t n, int ms) {
    size_t want = f.size() + n;
    while (f.size() < want) {
      pollfd p{conn_, POLLIN, 0};
      if (poll(&p, 1, ms) != 1) return false;
      uint8_t buf[512];
      ssize_t r = read(conn_, buf, std::min(sizeof buf, want - f.size()));
      if (r <= 0) return false;
      f.insert(f.end(), buf, buf + r);
    }
    return true;
  }
  int fd_ = -1, conn_ = -1;
};

TEST_F(Ed1Tools, ForwardedFramesCarryTheToolIndexBehindTheByteCount) {
  // The forwarding service starts with the service threads, once per process.
  if (test::RanInOwnProcess()) return;
  Server server;
  AddEarlier("a", 2);
  AddEarlier("b", 1);
  setting.share.bef_enable = 1;
  setting.share.bef_server_ip = 0x7f000001;
  setting.share.bef_port = (uint32_t)server.port;
  Bef_init();
  StartAll();
  DiscoverAndRegisterAll();
  Live(0);
  Live(1);
  struct Want {
    uint8_t tdx;
    uint16_t a1;
    size_t length;  // of the frame as received
    uint8_t count;  // the forwarded byte count: as received + 2, in 8 bits
  } wants[] = {
      {1, 0x0A01, 37, 28 + 2},
      {0, 0x0A02, 37 + 45, 73 + 2},  // a KJ frame beyond 70 bytes
      {0, 0x0A03, 0xFD + 9, 0xFF},
      {0, 0x0A04, 0xFE + 9, 0x00},
      {0, 0x0A05, 0xFF + 9, 0x01},
  };
  for (auto& w : wants) {
    toolsim::Result r;
    r.a1 = w.a1;
    r.barcode = std::string(w.length - 37, 'b');
    Fasten(w.tdx == 0 ? 1 : 2, r);
  }
  for (auto& w : wants) {
    auto f = server.Frame(BEF_CONNECT_PERIOD_MS + 5000);
    ASSERT_EQ(w.length + 2, f.size()) << "A1 " << w.a1;
    EXPECT_EQ(f.size() - 6, Be16(f.data() + 4));
    EXPECT_EQ(1, f[6]) << "unit id as received";
    EXPECT_EQ(3, f[7]);
    EXPECT_EQ(w.count, f[8]) << "byte count";
    EXPECT_EQ(w.tdx, f[9]);
    EXPECT_EQ(0, f[10]);
    EXPECT_EQ(w.a1, Be16(f.data() + 11 + 12)) << "A1, register 6";
  }
  EXPECT_TRUE(server.Frame(500).empty()) << "each frame once";
}

// The device classes on these tools: screw count and auto lock at this
// edition's registers, and the tool's Wi-Fi name and passphrase as written,
// with a name that a write left half-written.
TEST_F(Ed1Tools, DeviceClassRegistersAndAHalfWrittenWifiName) {
  AddEarlier("kj", 2);
  AddEarlier("lnvr", 4);
  StartAll();
  DiscoverAndRegisterAll();
  auto dev = Core::New<Application::DeviceClass>();
  for (int n = 1; n <= 2; n++) sim.ClearAccesses(n);
  EXPECT_EQ(0, dev->SetScrewCnt(0, 5));
  EXPECT_EQ(0, dev->SetScrewCnt(1, 6));
  EXPECT_EQ(0, dev->SetAutoLock(0, 1));
  EXPECT_EQ(0, dev->SetAutoLock(1, 0));
  EXPECT_EQ(-1, dev->SetScrewCnt(2, 1));
  EXPECT_EQ(-1, dev->SetAutoLock(-3, 1));
  EXPECT_EQ("w262=5, w264=1", Seq(sim.Accesses(1)));
  EXPECT_EQ("w247=6, w264=0", Seq(sim.Accesses(2)));

  auto wifi = Core::New<ed1::DeviceClass>();
  bool whole = false;
  ASSERT_EQ(MBUS_OK, Modbus_Read(0, 287, 32, 1));
  EXPECT_EQ(u"TS-kj", wifi->GetTdxToolSsid(0, &whole));
  EXPECT_TRUE(whole);
  EXPECT_EQ(u"passkey-kj", wifi->GetTdxToolPsk(0, &whole));
  EXPECT_TRUE(whole);
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // cut to 32
  ASSERT_EQ(MBUS_OK, wifi->SetTdxToolSsid(0, Core::FromNative(name.c_str())));
  ASSERT_EQ(MBUS_OK, Modbus_Read(0, 287, 16, 1));
  EXPECT_EQ(Core::FromNative(name.substr(0, 32).c_str()), wifi->GetTdxToolSsid(0, &whole));
  EXPECT_TRUE(whole);
  sim.RefuseWrites(1, 291, true);  // the fifth register of the name
  EXPECT_EQ(MBUS_ERR_WRITE, wifi->SetTdxToolSsid(0, u"new name"));
  ASSERT_EQ(MBUS_OK, Modbus_Read(0, 287, 32, 1));
  EXPECT_EQ(u"new nameIJKLMNOPQRSTUVWXYZ012345", wifi->GetTdxToolSsid(0, &whole)) << "what the tool holds";
  EXPECT_FALSE(whole);
  wifi->GetTdxToolPsk(0, &whole);
  EXPECT_TRUE(whole) << "the passphrase was not touched";
  sim.RefuseWrites(1, 291, false);
  EXPECT_EQ(MBUS_OK, wifi->SetTdxToolSsid(0, u"new name"));
  ASSERT_EQ(MBUS_OK, Modbus_Read(0, 287, 16, 1));
  EXPECT_EQ(u"new name", wifi->GetTdxToolSsid(0, &whole));
  EXPECT_TRUE(whole);
  EXPECT_EQ(u"", wifi->GetTdxToolSsid(5, &whole));

  // The registers as written: two characters each, the first in the high
  // byte, the rest of the 16 zero; a longer text cut to 32 characters.
  EXPECT_EQ(MBUS_OK, wifi->SetTdxToolSsid(1, u"abc"));
  EXPECT_EQ(0x6162, sim.Reg(2, 287));
  EXPECT_EQ(0x6300, sim.Reg(2, 288));
  for (int a = 289; a <= 302; a++) EXPECT_EQ(0, sim.Reg(2, a)) << a;
  EXPECT_EQ(MBUS_OK, wifi->SetTdxToolPsk(1, u"0123456789012345678901234567890123456789"));
  EXPECT_EQ(('0' << 8) | '1', sim.Reg(2, 303));
  EXPECT_EQ(('0' << 8) | '1', sim.Reg(2, 318));  // cut to 32 characters
}

}  // namespace

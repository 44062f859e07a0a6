// Discovery, registration, the Modbus link and tool presence against toolsim.
#include <cstring>

#include "tests/integration/tools_env.hpp"

using tools_env::Ip;
using tools_env::Seq;
using tools_env::ToolsEnv;

namespace {

// Counts every logged access whose function code is not 6, so single-register writes such as the
// connect-time w4001 are left out and only reads remain.
int Reads(const std::vector<toolsim::Access>& log) {
  return (int)std::count_if(log.begin(), log.end(), [](const toolsim::Access& a) { return a.fn != 6; });
}

}  // namespace

TEST_F(ToolsEnv, DiscoveryListsEveryToolWithEveryField) {
  AddTool("alpha", 1, 1100);
  AddTool("beta-sixteen-chr", 3, 1400);
  AddTool("gamma", 6, 2000);
  toolsim::ToolSpec busy;
  busy.name = "busy";
  busy.addr = tools_env::ToolAddr(9);
  busy.busy = true;
  int busyN = sim.Add(busy);
  StartAll();
  int calls = 0;
  ASSERT_TRUE(Until([&] {
    // Sends a scan on the first check and then on every 40th, so the condition is polled often
    // without flooding the tools with scans.
    if (calls++ % 40 == 0) Disco_Send_ScanReq(1);
    return ToolManager_GetDiscoToolsLen() == 3 && sim.ScansHeard(busyN) > 0;
  }));
  for (int n = 1; n <= 3; n++) {
    auto mac = sim.Mac(n);
    int di = ToolManager_FindDiscoTdx_ByMac(mac.data());
    ASSERT_GE(di, 0);
    // The entry is copied while the list's mutex is held, so the checks below read a snapshot that
    // discovery cannot change halfway.
    g_mutex_lock(&discoTools.mutex);
    DiscoTool_t d = *ToolManager_GetDiscoTool(di);
    g_mutex_unlock(&discoTools.mutex);
    const char* names[] = {"alpha", "beta-sixteen-chr", "gamma"};
    const uint8_t types[] = {1, 3, 6};
    const uint16_t fws[] = {1100, 1400, 2000};
    const char* families[] = {"LN", "KJ", "LN"};
    EXPECT_STREQ(names[n - 1], d.info.name);
    EXPECT_EQ(types[n - 1], d.info.modelType);
    EXPECT_EQ(fws[n - 1], d.info.fwVersion);
    // The expected model numbers are 100, 101 and 102 for tools 1 to 3.
    EXPECT_EQ(99u + (uint32_t)n, d.info.modelNumber);
    EXPECT_EQ(Ip(sim.Addr(n).c_str()), d.info.ip);
    EXPECT_EQ(sim.Port(n), d.info.port);
    EXPECT_EQ(0, memcmp(mac.data(), d.info.mac, 6));
    EXPECT_EQ(0, d.info.busy);
    // The default name is two family letters plus twelve hex digits of the MAC, 14 characters and
    // a NUL, which fits in 16; for example "LN" followed by the six bytes of tool 1's MAC.
    char dflt[16];
    snprintf(dflt, sizeof dflt, "%s%02x%02x%02x%02x%02x%02x", families[n - 1], mac[0], mac[1], mac[2], mac[3],
             mac[4], mac[5]);
    EXPECT_STREQ(dflt, d.defaultName);
    EXPECT_EQ(0, d.cause);
  }
  EXPECT_EQ(-1, ToolManager_FindDiscoTdx_ByMac(sim.Mac(busyN).data()));
  EXPECT_TRUE(Until([&] { return Saw("update_discotools"); }));
}

TEST_F(ToolsEnv, SearchFindsOnlyTheToolOfThatName) {
  AddTool("first", 1);
  AddTool("second", 2);
  StartAll();
  Disco_Send_SearchReq("second");
  ASSERT_TRUE(Until([&] { return ToolManager_GetDiscoToolsLen() == 1; }));
  EXPECT_EQ(0, ToolManager_FindDiscoTdx_ByMac(sim.Mac(2).data()));
  // Tool 1 counts no scan at all, so the name search alone reached the tools.
  EXPECT_EQ(0, sim.ScansHeard(1));
}

TEST_F(ToolsEnv, ConnectWritesAndReadsInOrder) {
  AddTool("plain", 1);
  AddTool("kwv", 5);
  sim.SetReg(2, 252, 2);
  sim.SetReg(2, 1002, 150);
  sim.SetReg(2, 2002, 4500);
  StartAll();
  ToolManager_SetEwCurrPage(3);  // without-job operation screen: tools stay unlocked
  DiscoverAndRegisterAll();
  EXPECT_EQ("w4001=0, w277=0, w4100=0, w4015=0, r3:252x1, r3:1002x1, r3:2002x1", Seq(sim.Accesses(1)));
  // Only the model-5 tool also gets w4120, written as its index plus one: tdx 1 gives 2.
  EXPECT_EQ("w4001=0, w277=0, w4100=0, w4015=0, w4120=2, r3:252x1, r3:1002x1, r3:2002x1", Seq(sim.Accesses(2)));
  g_mutex_lock(&regTools.mutex);
  RegTool_t* t = ToolManager_GetRegTool(1);
  EXPECT_EQ(2, t->torqueUnit);
  EXPECT_EQ(150, t->targetTorqueMin);
  EXPECT_EQ(4500, t->targetTorqueMax);
  EXPECT_EQ(1u, t->mbConnected);
  EXPECT_EQ(1u, t->evConnected);
  g_mutex_unlock(&regTools.mutex);
  EXPECT_TRUE(sim.EventConnected(1));
  EXPECT_TRUE(Saw("update_regtools 1 3"));
  // On any other page a tool is locked at connect.
  ToolManager_SetEwCurrPage(2);
  sim.ClearAccesses(1);
  sim.CloseConnections(1);
  ASSERT_EQ(0, ToolManager_DismissTool_ByTdx(0, 1));
  events.clear();
  Modbus_MsgQ_Push_Connect(0);
  ASSERT_TRUE(Until([&] { return Saw("update_regtools 0 3"); }));
  EXPECT_EQ("w4001=1, w277=0, w4100=0, w4015=0, r3:252x1, r3:1002x1, r3:2002x1", Seq(sim.Accesses(1)));
}

TEST_F(ToolsEnv, ReadsUseTheRegisterKindOfTheirRange) {
  AddTool("regs", 2);
  for (int a = 2995; a < 3010; a++) sim.SetReg(1, a, (uint16_t)(a * 3));
  sim.SetReg(1, 5000, 42);
  StartAll();
  DiscoverAndRegisterAll();
  sim.ClearAccesses(1);
  EXPECT_EQ(MBUS_OK, Modbus_Read(0, 3000, 5, 1));
  EXPECT_EQ(MBUS_OK, Modbus_Read(0, 2995, 5, 1));
  EXPECT_EQ(MBUS_OK, Modbus_Read(0, 5000, 1, 1));
  EXPECT_EQ(MBUS_OK, Modbus_Read(0, 4999, 1, 1));
  EXPECT_EQ(MBUS_OK, Modbus_Write(0, 4004, 3, 1));
  // By these reads, 3000 to 4999 use function 4 (r4) and the addresses on either side use function
  // 3 (r3); 4999 and 5000 fall on opposite sides.
  EXPECT_EQ("r4:3000x5, r3:2995x5, r3:5000x1, r4:4999x1, w4004=3", Seq(sim.Accesses(1)));
  for (int a = 2995; a < 3005; a++) EXPECT_EQ(a * 3 % 65536, Modbus_GetData(0, a)) << a;
  EXPECT_EQ(42, Modbus_GetData(0, 5000));
  EXPECT_EQ(3, sim.Reg(1, 4004));
  // A read running from 5998 to 6001 is refused, and so is a read of zero registers.
  EXPECT_EQ(MBUS_ERR_RANGE, Modbus_Read(0, 5998, 4, 1));
  EXPECT_EQ(MBUS_ERR_RANGE, Modbus_Read(0, 0, 0, 1));
  // A long read goes in requests of at most 125 registers.
  sim.ClearAccesses(1);
  EXPECT_EQ(MBUS_OK, Modbus_Read(0, 100, 300, 1));
  // 300 registers split as 125 + 125 + 50, starting at 100, 225 and 350.
  EXPECT_EQ("r3:100x125, r3:225x125, r3:350x50", Seq(sim.Accesses(1)));
}

// The status block follows the controller's writes, for tools of either
// profile: the preset chosen (4004) shows in 3303, the direction (4005) in
// 3309; a tool starts in its initial preset, fastening.
TEST_F(ToolsEnv, TheStatusBlockFollowsThePresetAndTheDirectionWritten) {
  AddTool("now", 2);
  AddEarlier("then", 2);
  StartAll();
  DiscoverAndRegisterAll();
  const struct {
    int reg;
    uint16_t value;
    int shown;
  } writes[] = {{4004, 3, 3303}, {4005, 1, 3309}, {4004, 17, 3303}, {4005, 0, 3309}};
  for (int tdx : {0, 1}) {
    SCOPED_TRACE(tdx);
    // Eleven registers from 3303 cover 3303 through 3313, including the direction at 3309.
    ASSERT_EQ(MBUS_OK, Modbus_Read(tdx, 3303, 11, 1));
    EXPECT_EQ(1, Modbus_GetData(tdx, 3303));
    EXPECT_EQ(0, Modbus_GetData(tdx, 3309));
    for (const auto& w : writes) {
      ASSERT_EQ(MBUS_OK, Modbus_Write(tdx, w.reg, w.value, 1));
      ASSERT_EQ(MBUS_OK, Modbus_Read(tdx, 3303, 11, 1));
      EXPECT_EQ(w.value, Modbus_GetData(tdx, w.shown)) << w.reg << " := " << w.value;
    }
  }
}

// Tools given no model number report one (the lists show no "KJ0").
TEST_F(ToolsEnv, AToolGivenNoModelNumberReportsOne) {
  for (uint8_t type = 1; type <= 6; type++) {
    toolsim::ToolSpec s;
    s.name = "M" + std::to_string(type);
    s.model = type;
    // The address is taken from the simulator's count before this Add, so each of the six tools
    // gets a different one.
    s.addr = tools_env::ToolAddr(sim.Count());
    sim.Add(s);
  }
  StartAll();
  DiscoverAndRegisterAll();
  g_mutex_lock(&regTools.mutex);
  for (int tdx = 0; tdx < 6; tdx++) {
    const RegTool_t* t = ToolManager_GetRegTool(tdx);
    EXPECT_NE(0u, t->modelNumber) << t->name;
  }
  g_mutex_unlock(&regTools.mutex);
}

TEST_F(ToolsEnv, UnconnectedReadClearsExactlyTheRequestedRegisters) {
  AddTool("idle", 1);
  StartAll();
  int calls = 0;
  ASSERT_TRUE(Until([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return ToolManager_GetDiscoToolsLen() == 1;
  }));
  // Waits for pending scan replies to be handled, so a late reply does not interfere with the
  // failed connect below.
  ASSERT_TRUE(AllRepliesHandled());
  sim.SetSilent(1, true);  // the connect will fail
  ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(0));
  // By these tests, the state number in update_regtools is 3 for connected, 0 for idle and 5 for
  // no connection.
  ASSERT_TRUE(Until([&] { return Saw("update_regtools 0 5"); })) << testing::PrintToString(events);
  EXPECT_EQ((uint32_t)TOOL_STATE_NOCONN, State(0));
  // Marks addresses 9 to 13 so the failed read can be seen to zero 10 to 12 and leave 9 and 13
  // untouched.
  for (int a = 9; a <= 13; a++) mBusReadBuf[0][a] = 7;
  EXPECT_EQ(MBUS_ERR_NOTCONN, Modbus_Read(0, 10, 3, 1));
  EXPECT_EQ(7, mBusReadBuf[0][9]);
  EXPECT_EQ(0, mBusReadBuf[0][10]);
  EXPECT_EQ(0, mBusReadBuf[0][12]);
  EXPECT_EQ(7, mBusReadBuf[0][13]);
  EXPECT_EQ(MBUS_ERR_NOTCONN, Modbus_Write(0, 4001, 1, 1));
}

TEST_F(ToolsEnv, SilentToolIsDismissedAtTheFourthScan) {
  AddTool("quiet", 1);
  StartAll();
  DiscoverAndRegisterAll();  // no reply of an earlier scan is still on its way
  sim.SetSilent(1, true);
  Pump();
  for (int scan = 1; scan <= 3; scan++) {
    Disco_Send_ScanReq(1);
    // The pause gives each scan time to go unanswered before the state is checked; after three
    // missed scans the tool is still connected.
    g_usleep(100 * 1000);
    EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0)) << scan;
  }
  Pump();
  // Pumping first makes sure no dismissal event is still pending after the three missed scans.
  EXPECT_FALSE(Saw("update_regtools 0 0"));
  Disco_Send_ScanReq(1);
  // The state is checked with no wait, so the tool is already idle when the fourth
  // Disco_Send_ScanReq returns.
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(0));
  ASSERT_TRUE(Until([&] { return Saw("update_regtools 0 0"); }));
  // Answering again brings it back.
  sim.SetSilent(1, false);
  int calls = 0;
  ASSERT_TRUE(Until([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(1);
    return State(0) == TOOL_STATE_CONNECTED;
  }));
}

TEST_F(ToolsEnv, LinkBrokenMidReadDismissesAfterOneRetry) {
  AddTool("cut", 4, 1500);
  StartAll();
  DiscoverAndRegisterAll();
  sim.ClearAccesses(1);
  sim.CutOnNextRequest(1);
  EXPECT_EQ(MBUS_ERR_DISMISSED, Modbus_Read(0, 100, 2, 1));
  EXPECT_EQ(1, Reads(sim.Accesses(1)));  // the retry found the link gone
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(0));
  // The failed read leaves zero in the buffer, not data from before.
  EXPECT_EQ(0, Modbus_GetData(0, 100));
  ASSERT_TRUE(Until([&] { return Saw("update_regtools 0 0"); }));
  EXPECT_EQ(MBUS_ERR_NOTCONN, Modbus_Read(0, 100, 2, 1));
}

TEST_F(ToolsEnv, ToolThatDoesNotAnswerIsRetriedOnceThenDismissed) {
  AddTool("mute", 1);
  StartAll();
  DiscoverAndRegisterAll();
  sim.ClearAccesses(1);
  sim.SetMute(1, true);
  EXPECT_EQ(MBUS_ERR_DISMISSED, Modbus_Read(0, 3303, 11, 1));
  // The tool may take in the retry after the controller gave up on it.
  EXPECT_TRUE(Until([&] { return Reads(sim.Accesses(1)) >= 2; }));
  // Exactly two reads, the request and its one retry, with no third attempt.
  EXPECT_EQ(2, Reads(sim.Accesses(1)));
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(0));
}

TEST_F(ToolsEnv, WriteTimeoutDismissesAndRefusedWriteDoesNot) {
  AddTool("w", 1);
  StartAll();
  DiscoverAndRegisterAll();
  EXPECT_EQ(MBUS_ERR_WRITE, Modbus_Write(0, 6500, 1, 1));  // the tool answers with an exception
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
  sim.SetMute(1, true);
  EXPECT_EQ(MBUS_ERR_DISMISSED, Modbus_Write(0, 4001, 1, 1));
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(0));
}

TEST_F(ToolsEnv, ReleaseRenumbersAndTellsTheToolsTheirIndex) {
  AddTool("k1", 5);
  AddTool("plain", 1);
  AddTool("k3", 5);
  StartAll();
  DiscoverAndRegisterAll();
  for (int n = 1; n <= 3; n++) sim.ClearAccesses(n);
  ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(0));
  // The released model-5 tool is told 0. The plain tool is written nothing. k3 moves from tdx 2 to
  // tdx 1 and is told 2, its new index plus one.
  EXPECT_EQ("w4120=0", Seq(sim.Accesses(1)));
  EXPECT_EQ("", Seq(sim.Accesses(2)));
  EXPECT_EQ("w4120=2", Seq(sim.Accesses(3)));
  // Names read through the manager carry a family prefix before the tool's own name.
  EXPECT_STREQ("LNRplain", ToolManager_GetToolName_ByTdx(0));
  EXPECT_STREQ("KWVk3", ToolManager_GetToolName_ByTdx(1));
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(1));
  // The released tool's command connection is closed.
  EXPECT_TRUE(Until([&] { return sim.CommandClients(1) == 0; }));
  // The scan sent by the release lists the released tool again.
  ASSERT_TRUE(Until([&] { return ToolManager_FindDiscoTdx_ByMac(sim.Mac(1).data()) >= 0; }));
}

TEST_F(ToolsEnv, AdvertisementReconnectsBothConnections) {
  AddTool("adv", 2);
  StartAll();
  DiscoverAndRegisterAll();
  int heard = sim.ScansHeard(1);
  Disco_Send_ScanReq(0);  // the tool learns where the controller is
  // Waits until the tool has heard the new scan, so it has the controller's address before it
  // advertises.
  ASSERT_TRUE(Until([&] { return sim.ScansHeard(1) > heard; }));
  ASSERT_TRUE(AllRepliesHandled());
  sim.ClearAccesses(1);
  events.clear();
  sim.Advertise(1, 2);
  ASSERT_TRUE(Until([&] { return Saw("disconn flag 0 1") && Saw("update_regtools 0 3"); }));
  EXPECT_EQ("w4001=1, w277=0, w4100=0, w4015=0, r3:252x1, r3:1002x1, r3:2002x1", Seq(sim.Accesses(1)));
  EXPECT_TRUE(Until([&] { return sim.CommandClients(1) == 1 && sim.EventConnected(1); }));
  // Cause 3: the tool leaves.
  sim.Advertise(1, 3);
  ASSERT_TRUE(Until([&] { return State(0) == TOOL_STATE_IDLE; }));
}

// An advertisement from elsewhere on the network that names a registered tool
// with a wrong port: the connects there fail, and the tool's own scan replies
// bring it back to where it is.
TEST_F(ToolsEnv, ScanRepliesRestoreAToolAfterAStrayAdvertisement) {
  AddTool("stray", 4, 1500);
  StartAll();
  DiscoverAndRegisterAll();
  auto mac = sim.Mac(1);
  std::vector<uint8_t> adv = {0x34, 0x12, 0x00, 129, 2, 's', 't', 'r', 'a', 'y'};
  // The name is padded with zeros to 16 bytes, giving 21 bytes; the two 4-byte values (100, then
  // the tool's IP, most significant byte first) bring it to 29, the port to 31, the MAC to 37 and
  // the last four bytes to 41.
  adv.resize(5 + 16, 0);
  for (uint32_t v : {100u, Ip(sim.Addr(1).c_str())})
    for (int s = 24; s >= 0; s -= 8) adv.push_back((uint8_t)(v >> s));
  uint16_t wrongPort = (uint16_t)(sim.Port(1) + 7);
  adv.push_back((uint8_t)(wrongPort >> 8));
  adv.push_back((uint8_t)wrongPort);
  adv.insert(adv.end(), mac.begin(), mac.end());
  adv.insert(adv.end(), {0, 0x05, 0xDC, 4});
  ASSERT_EQ(41u, adv.size());
  int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  ASSERT_EQ((ssize_t)adv.size(), sendto(s, adv.data(), adv.size(), 0, (sockaddr*)&to, sizeof to));
  close(s);
  ASSERT_TRUE(Until([&] { return State(0) == TOOL_STATE_NOCONN; }));
  events.clear();
  // The scan reply carries the tool's real port, which brings the connection back.
  Disco_Send_ScanReq(0);
  ASSERT_TRUE(Until([&] { return Saw("update_regtools 0 3"); }));
  EXPECT_TRUE(Until([&] { return sim.CommandClients(1) == 1 && sim.EventConnected(1); }));
}

TEST_F(ToolsEnv, RegisteredToolsSurviveARestartThroughTheFile) {
  AddTool("keep", 4, 1500);
  StartAll();
  DiscoverAndRegisterAll();
  ASSERT_EQ(0, ToolManager_SaveRegTools());
  std::string file = test::ReadFile("regtools");
  // One registered tool saves as an 80-byte record. Its name with family prefix starts at offset 0
  // and ends with a NUL, the MAC is at offset 56 and the model type at byte 78.
  ASSERT_EQ(80u, file.size());
  EXPECT_EQ("LNVRkeep", std::string(file.c_str()));
  EXPECT_EQ(4, file[78]);
  EXPECT_EQ(0, memcmp(file.data() + 56, sim.Mac(1).data(), 6));
}

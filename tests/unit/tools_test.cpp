// Tool tables without a network: the registered-tool file, registration and
// release, renaming, the presence state machine, keep-alive and the discovery
// datagram codec.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "native/debug.h"
#include "native/disco.h"
#include "native/mbus.h"
#include "native/tools.h"
#include "tests/support/support.hpp"

namespace {

// Fields of one tool's info block as a test builds it; the defaults give model type 4, name A1 and
// port 5020.
struct Reply {
  std::string name = "A1";
  uint32_t modelNumber = 1234;
  uint32_t ip = 0x7F00000B;  // 127.0.0.11
  uint16_t port = 5020;
  std::array<uint8_t, 6> mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  uint8_t busy = 0;
  uint16_t fw = 1400;
  uint8_t type = 4;
};

// Encodes the info block: 16 name bytes, cut at 16 and zero-padded; model number and IP, 4
// big-endian bytes each; port, 2 bytes big-endian; 6 MAC bytes; busy; firmware, 2 bytes
// big-endian; type. That makes 36 bytes in all.
std::vector<uint8_t> Info(const Reply& r) {
  std::vector<uint8_t> v(16, 0);
  memcpy(v.data(), r.name.data(), std::min<size_t>(16, r.name.size()));
  auto p32 = [&](uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back((uint8_t)(x >> s));
  };
  p32(r.modelNumber);
  p32(r.ip);
  v.push_back((uint8_t)(r.port >> 8));
  v.push_back((uint8_t)r.port);
  v.insert(v.end(), r.mac.begin(), r.mac.end());
  v.push_back(r.busy);
  v.push_back((uint8_t)(r.fw >> 8));
  v.push_back((uint8_t)r.fw);
  v.push_back(r.type);
  return v;
}

std::vector<uint8_t> ScanAck(const Reply& r) {
  // Four header bytes ending in type 130, then the info block: 40 bytes.
  std::vector<uint8_t> v = {0x34, 0x12, 0x00, 130};
  auto i = Info(r);
  v.insert(v.end(), i.begin(), i.end());
  return v;
}

std::vector<uint8_t> Advert(const Reply& r, uint8_t cause) {
  // Like ScanAck, but the type is 129 and a cause byte follows: 41 bytes.
  std::vector<uint8_t> v = {0x34, 0x12, 0x00, 129, cause};
  auto i = Info(r);
  v.insert(v.end(), i.begin(), i.end());
  return v;
}

// Hands a datagram to the discovery decoder as if it arrived on netIf, which defaults to Ethernet.
void Feed(const std::vector<uint8_t>& d, uint32_t netIf = NETIF_ETH) {
  Disco_HandleDatagram(d.data(), (int)d.size(), netIf);
}

Reply Tool(int i, uint8_t type = 1) {
  Reply r;
  r.name = "T" + std::to_string(i);
  r.mac[5] = (uint8_t)i;
  r.type = type;
  r.ip = 0x7F000010u + (uint32_t)i;
  return r;
}

// Messages waiting for the Modbus service; registration and reconnects each add one.
int Queued() { return g_async_queue_length(Modbus_GetMsgQ()); }

// Pops and frees every queued message, so the next count starts from zero.
void DrainQueue() {
  while (gpointer p = g_async_queue_try_pop(Modbus_GetMsgQ())) g_free(p);
}

class ToolTables : public ::testing::Test {
 protected:
  // Members are constructed before SetUp, so the temp dir and the recording device exist when the
  // table is loaded. The table starts empty.
  void SetUp() override {
    test::UseDevice(&dev);
    ASSERT_EQ(0, ToolManager_LoadRegTools());
  }
  // Clears the device's call record, lets the driver deliver pending GUI updates, and returns the
  // calls made, leaving out those that begin with "debug ".
  std::vector<std::string> Events() {
    dev.calls.clear();
    EwDriver_ProcessData();
    std::vector<std::string> out;
    for (auto& c : dev.calls)
      if (c.rfind("debug ", 0) != 0) out.push_back(c);
    return out;
  }
  // Lists a tool by a scan reply and registers it.
  void Register(const Reply& r) {
    Feed(ScanAck(r));
    // Discovery lists the tool first; its list index is then found by MAC and moved to the
    // registered table.
    int di = ToolManager_FindDiscoTdx_ByMac(r.mac.data());
    ASSERT_GE(di, 0);
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(di));
  }
  // Copies the record under the table's mutex, so all its fields are read together.
  RegTool_t Rec(int tdx) {
    g_mutex_lock(&regTools.mutex);
    RegTool_t copy = *ToolManager_GetRegTool(tdx);
    g_mutex_unlock(&regTools.mutex);
    return copy;
  }
  // Forces a state directly, under the same mutex, to set up a case.
  void SetState(int tdx, uint32_t state) {
    g_mutex_lock(&regTools.mutex);
    ToolManager_GetRegTool(tdx)->state = state;
    g_mutex_unlock(&regTools.mutex);
  }
  test::TempDir dir;
  test::RecordingDevice dev;
};

}  // namespace

TEST_F(ToolTables, RegtoolsFileRoundTripKeepsEveryByte) {
  // Two records as the controller writes them, one with a 16-character reported name.
  std::string file(2 * 80, '\0');
  auto put = [&](int rec, int off, const std::string& s) { file.replace(rec * 80 + off, s.size(), s); };
  put(0, 0, "LNVRA1");
  put(0, 33, "A1");
  put(0, 52, std::string("\x78\x56\x34\x12", 4));
  put(0, 56, std::string("\x00\x11\x22\x33\x44\x55", 6));
  put(0, 62, "LN001122334455");
  file[78] = 4;
  put(1, 0, "KWVsixteen-chars-name");
  put(1, 33, "sixteen-chars-nm");
  put(1, 56, std::string("\xaa\xbb\xcc\xdd\xee\x01", 6));
  put(1, 62, "KWaabbccddee01");
  file[80 + 78] = 5;
  // Loaded by a fresh table: the fixture already loaded an empty file.
  ASSERT_EQ(0, ToolManager_GetRegToolsLen(1));
  test::WriteFile("regtools", file);
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  ASSERT_EQ(2, ToolManager_GetRegToolsLen(1));
  RegTool_t a = Rec(0), b = Rec(1);
  EXPECT_STREQ("LNVRA1", a.name);
  EXPECT_STREQ("A1", a.reportedName);
  EXPECT_EQ(0x12345678u, a.modelNumber);
  EXPECT_EQ(0, memcmp(a.mac, "\x00\x11\x22\x33\x44\x55", 6));
  EXPECT_EQ(0, memcmp(a.macCopy, a.mac, 6));
  EXPECT_STREQ("LN001122334455", a.defaultName);
  EXPECT_EQ(4, a.modelType);
  EXPECT_EQ(0u, a.state);
  EXPECT_EQ(nullptr, a.mbCtx);
  EXPECT_STREQ("sixteen-chars-nm", b.reportedName);
  EXPECT_TRUE(g_file_test("files/tools/LNVRA1", G_FILE_TEST_IS_DIR));
  EXPECT_TRUE(g_file_test("files/tools/KWVsixteen-chars-name", G_FILE_TEST_IS_DIR));
  // The file is removed before saving, so the comparison shows the save wrote every byte again,
  // zero padding included.
  g_unlink("regtools");
  ASSERT_EQ(0, ToolManager_SaveRegTools());
  EXPECT_EQ(file, test::ReadFile("regtools"));
  // The save goes through regtools.new, and none is left behind.
  EXPECT_FALSE(g_file_test("regtools.new", G_FILE_TEST_EXISTS));
}

TEST_F(ToolTables, DamagedRegtoolsFileIsRemovedAndEmptyOneLoadsNothing) {
  // 81 bytes is not a whole number of 80-byte records.
  test::WriteFile("regtools", std::string(81, 'x'));
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  EXPECT_EQ(0, ToolManager_GetRegToolsLen(1));
  GStatBuf st;
  ASSERT_EQ(0, g_stat("regtools", &st));  // created anew, empty
  EXPECT_EQ(0, st.st_size);
}

TEST_F(ToolTables, SaveLeavesTheOldFileWhenTheNewOneCannotBeWritten) {
  Register(Tool(1));
  ASSERT_EQ(0, ToolManager_SaveRegTools());
  std::string before = test::ReadFile("regtools");
  ASSERT_EQ(80u, before.size());
  // A directory at regtools.new stops the save, which returns -1 and leaves the old file
  // untouched.
  ASSERT_EQ(0, g_mkdir("regtools.new", 0755));  // the new file cannot be created
  EXPECT_EQ(-1, ToolManager_SaveRegTools());
  EXPECT_EQ(before, test::ReadFile("regtools"));
}

// Registration names the tool prefix plus reported name, LNVR plus A1 for type 4. It takes the
// tool off the discovered list, sets it CONNECTING, queues one message and reports index 0 to the
// GUI.
TEST_F(ToolTables, RegistrationNamesTheToolAndMakesItsFolder) {
  Reply r;  // model type 4, "A1"
  Register(r);
  EXPECT_EQ(0, ToolManager_GetDiscoToolsLen());
  RegTool_t t = Rec(0);
  EXPECT_STREQ("LNVRA1", t.name);
  EXPECT_STREQ("LN001122334455", t.defaultName);
  EXPECT_EQ(0x7F00000Bu, t.ip);
  EXPECT_EQ(5020, t.port);
  EXPECT_EQ(1400, t.fwVersion);
  EXPECT_EQ(1234u, t.modelNumber);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTING, t.state);
  EXPECT_TRUE(g_file_test("files/tools/LNVRA1", G_FILE_TEST_IS_DIR));
  EXPECT_EQ(1, Queued());
  auto ev = Events();
  EXPECT_NE(std::find(ev.begin(), ev.end(), "update_regtools 0 2"), ev.end());
}

TEST_F(ToolTables, NamePrefixesAndDefaultNamesByModelType) {
  struct Case {
    uint8_t type;
    const char* name;
    const char* dflt;
  } cases[] = {{1, "LNRT1", "LN0011223344"}, {2, "KJT2", "KJ0011223344"}, {3, "KJVT3", "KJ0011223344"},
               {4, "LNVRT4", "LN0011223344"}, {5, "KWVT5", "KW0011223344"}, {6, "LNVR+T6", "LN0011223344"},
               {9, "T9", "0011223344"}};
  int tdx = 0;
  for (auto& c : cases) {
    // The type also becomes the last MAC byte, so the tools differ. Only as many characters as
    // dflt has are compared, which leaves out the last byte's hex.
    Reply r = Tool(c.type, c.type);
    r.name = "T" + std::to_string(c.type);
    Register(r);
    RegTool_t t = Rec(tdx++);
    EXPECT_STREQ(c.name, t.name) << (int)c.type;
    EXPECT_EQ(0, strncmp(c.dflt, t.defaultName, strlen(c.dflt))) << (int)c.type << " " << t.defaultName;
  }
}

TEST_F(ToolTables, NamesFromTheNetworkNeverLeaveTheToolsFolder) {
  Reply slash = Tool(1, 1);
  slash.name = "../../etc\x01x";
  Register(slash);
  // Slashes and control bytes become underscores in both names, so the folder stays under
  // files/tools.
  EXPECT_STREQ("LNR.._.._etc_x", Rec(0).name);
  EXPECT_STREQ(".._.._etc_x", Rec(0).reportedName);
  EXPECT_TRUE(g_file_test("files/tools/LNR.._.._etc_x", G_FILE_TEST_IS_DIR));
  // A model type without a prefix and the name "..": the default name is used.
  Reply dots = Tool(2, 7);
  dots.name = "..";
  Register(dots);
  // With no prefix and a name of "..", the bare-hex default name is used instead.
  EXPECT_STREQ("001122334402", Rec(1).name);
  EXPECT_TRUE(g_file_test("files/tools/001122334402", G_FILE_TEST_IS_DIR));
  // Renaming refuses names that are not one folder name.
  EXPECT_EQ(-1, ToolManager_SetToolName_ByTdx(0, ".."));
  EXPECT_EQ(-1, ToolManager_SetToolName_ByTdx(0, "a/b"));
  EXPECT_STREQ("LNR.._.._etc_x", Rec(0).name);
  // Only the tools folder holds folders.
  EXPECT_FALSE(g_file_test("files/etc", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test("etc", G_FILE_TEST_EXISTS));
}

TEST_F(ToolTables, ARegisteredNameIsNeverGivenTwice) {
  Register(Tool(1));
  // Renaming tool 0 to KJT2 takes the name T2 would get, so T2 falls back to its default name.
  ASSERT_EQ(0, ToolManager_SetToolName_ByTdx(0, "KJT2"));
  // T2's own name would be KJT2: it gets its default name, then numbered.
  Register(Tool(2, 2));
  EXPECT_STREQ("KJ001122334402", Rec(1).name);
  ASSERT_EQ(0, ToolManager_SetToolName_ByTdx(1, "KJT3"));
  // Tool 0 now holds T3's default name, so T3 gets it with the suffix -2.
  ASSERT_EQ(0, ToolManager_SetToolName_ByTdx(0, "KJ001122334403"));
  Register(Tool(3, 2));
  EXPECT_STREQ("KJ001122334403-2", Rec(2).name);
  EXPECT_TRUE(g_file_test("files/tools/KJ001122334403-2", G_FILE_TEST_IS_DIR));
  EXPECT_EQ(2, ToolManager_FindTdx_ByName("KJ001122334403-2"));
}

TEST_F(ToolTables, ReleaseRenumbersTheLaterTools) {
  // Releasing index 0 moves the later tools down one index. The released tool's folder is removed
  // only when it is empty.
  for (int i = 1; i <= 3; i++) Register(Tool(i));
  test::WriteFile("files/tools/LNRT3/keep.txt", "x");
  Events();
  ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(0));
  ASSERT_EQ(2, ToolManager_GetRegToolsLen(1));
  EXPECT_STREQ("LNRT2", ToolManager_GetToolName_ByTdx(0));
  EXPECT_STREQ("LNRT3", ToolManager_GetToolName_ByTdx(1));
  EXPECT_EQ(-1, ToolManager_FindTdx_ByName("LNRT1"));
  EXPECT_EQ(1, ToolManager_FindTdx_ByName("LNRT3"));
  EXPECT_FALSE(g_file_test("files/tools/LNRT1", G_FILE_TEST_EXISTS));  // empty: removed
  ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(1));
  EXPECT_TRUE(g_file_test("files/tools/LNRT3/keep.txt", G_FILE_TEST_EXISTS));  // not empty: kept
  // Index 5 does not exist. Each of the two releases above sends one update_regtools -1 -1.
  EXPECT_EQ(-1, ToolManager_MoveTool_RegToDisco(5));
  auto ev = Events();
  EXPECT_EQ(2, std::count(ev.begin(), ev.end(), "update_regtools -1 -1"));
}

TEST_F(ToolTables, RenameMovesTheFolderOrTakesTheExistingOnesBarcodes) {
  Register(Tool(1));
  Register(Tool(2));
  test::WriteFile("files/tools/LNRT1/barcode.kj", "");
  ASSERT_EQ(0, ToolManager_SetToolName_ByTdx(0, "Station 1"));
  EXPECT_STREQ("Station 1", ToolManager_GetToolName_ByTdx(0));
  EXPECT_TRUE(g_file_test("files/tools/Station 1/barcode.kj", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test("files/tools/LNRT1", G_FILE_TEST_EXISTS));
  // The same name again changes nothing.
  ASSERT_EQ(0, ToolManager_SetToolName_ByTdx(0, "Station 1"));
  EXPECT_TRUE(g_file_test("files/tools/Station 1", G_FILE_TEST_IS_DIR));
  // A name whose folder exists: the tool's empty folder goes, the barcodes of
  // the existing folder are appended.
  g_mkdir_with_parents("files/tools/Old", 0777);
  // Each barcode line holds '~'-separated fields: code, area, from, to, preset. The tool's own
  // empty folder is removed, and the existing folder's barcodes are loaded into its list.
  test::WriteFile("files/tools/Old/barcode.kj", "ABC~1~2~3~7~\nXYZ~0~0~0~-1~\n");
  ASSERT_EQ(0, ToolManager_SetToolName_ByTdx(1, "Old"));
  EXPECT_FALSE(g_file_test("files/tools/LNRT2", G_FILE_TEST_EXISTS));
  g_mutex_lock(&regTools.mutex);
  GArray* list = ToolManager_GetRegTool(1)->barcodes;
  ASSERT_EQ(2u, list->len);
  BarcodeEntry_t e = g_array_index(list, BarcodeEntry_t, 0);
  g_mutex_unlock(&regTools.mutex);
  EXPECT_STREQ("ABC", e.code);
  EXPECT_EQ(1, e.area);
  EXPECT_EQ(2, e.from);
  EXPECT_EQ(3, e.to);
  EXPECT_EQ(7, e.preset);
  // Index 2 does not exist, and a null name is refused.
  EXPECT_EQ(-1, ToolManager_SetToolName_ByTdx(2, "x"));
  EXPECT_EQ(-1, ToolManager_SetToolName_ByTdx(0, nullptr));
}

TEST_F(ToolTables, BusyToolsAreNeverListed) {
  // A busy reply never adds a tool and removes one already listed. A repeat reply from a listed
  // tool updates its name and interface in place.
  Reply r = Tool(1);
  r.busy = 1;
  Feed(ScanAck(r));
  EXPECT_EQ(0, ToolManager_GetDiscoToolsLen());
  r.busy = 0;
  Feed(ScanAck(r));
  EXPECT_EQ(1, ToolManager_GetDiscoToolsLen());
  r.name = "renamed";
  Feed(ScanAck(r), NETIF_WLAN);
  g_mutex_lock(&discoTools.mutex);
  DiscoTool_t d = *ToolManager_GetDiscoTool(0);
  g_mutex_unlock(&discoTools.mutex);
  EXPECT_STREQ("renamed", d.info.name);
  EXPECT_EQ((uint32_t)NETIF_WLAN, d.netIf);
  EXPECT_EQ(std::vector<std::string>({"update_discotools"}), Events());  // the refresh pushes nothing
  r.busy = 1;
  Feed(ScanAck(r));
  EXPECT_EQ(0, ToolManager_GetDiscoToolsLen());
  EXPECT_EQ(std::vector<std::string>({"update_discotools"}), Events());
}

TEST_F(ToolTables, RepliesMoveARegisteredToolByItsState) {
  Reply r = Tool(1);
  Register(r);
  DrainQueue();
  Events();
  // From IDLE or BUSY, a free reply reconnects and queues one message. A busy reply from IDLE
  // marks the tool BUSY and tells the GUI. CONNECTING and CONNECTED stay put unless the address
  // changed, and HALF and NOCONN queue a connect without changing state. Every reply records the
  // interface and clears the miss count.
  struct Case {
    uint32_t state;
    uint8_t busy;
    bool newAddr;
    uint32_t stateAfter;
    int queued;
    std::vector<std::string> events;
  } cases[] = {
      {TOOL_STATE_IDLE, 0, false, TOOL_STATE_CONNECTING, 1, {}},
      {TOOL_STATE_IDLE, 1, false, TOOL_STATE_BUSY, 0, {"update_regtools 0 1"}},
      {TOOL_STATE_BUSY, 1, false, TOOL_STATE_BUSY, 0, {}},
      {TOOL_STATE_BUSY, 0, false, TOOL_STATE_CONNECTING, 1, {}},
      {TOOL_STATE_CONNECTING, 0, false, TOOL_STATE_CONNECTING, 0, {}},
      {TOOL_STATE_CONNECTED, 0, false, TOOL_STATE_CONNECTED, 0, {}},
      {TOOL_STATE_CONNECTED, 0, true, TOOL_STATE_CONNECTING, 1, {}},
      {TOOL_STATE_HALF, 0, false, TOOL_STATE_HALF, 1, {}},
      {TOOL_STATE_NOCONN, 0, false, TOOL_STATE_NOCONN, 1, {}},
  };
  for (auto& c : cases) {
    SetState(0, c.state);
    Reply x = r;
    x.busy = c.busy;
    if (c.newAddr) x.port = 6000;
    Feed(ScanAck(x), NETIF_WLAN);
    RegTool_t t = Rec(0);
    EXPECT_EQ(c.stateAfter, t.state) << "from " << c.state;
    EXPECT_EQ(c.queued, Queued()) << "from " << c.state;
    EXPECT_EQ((uint32_t)NETIF_WLAN, t.netIf);
    EXPECT_EQ(0u, t.missCnt);
    EXPECT_EQ(c.events, Events()) << "from " << c.state;
    if (c.newAddr) {
      EXPECT_EQ(6000, t.port);
    }
    DrainQueue();
  }
  EXPECT_EQ(0, ToolManager_GetDiscoToolsLen());  // a registered tool is never listed as discovered
}

TEST_F(ToolTables, KeepAliveDropsSilentToolsAtTheFourthScan) {
  Register(Tool(1));  // stays registered, state 3
  Register(Tool(2));  // state 4: never counted
  Feed(ScanAck(Tool(3)));  // discovered
  SetState(0, TOOL_STATE_CONNECTED);
  SetState(1, TOOL_STATE_HALF);
  Events();
  // Three keep-alive rounds with no replies change nothing. The fourth drops the discovered tool
  // and sets the CONNECTED tool to IDLE, while the HALF tool is left as is.
  for (int scan = 1; scan <= 3; scan++) {
    ToolManager_KeepAlive_DiscoTools();
    ToolManager_KeepAlive_RegTools();
    EXPECT_EQ(1, ToolManager_GetDiscoToolsLen()) << scan;
    EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, Rec(0).state) << scan;
  }
  ToolManager_KeepAlive_DiscoTools();
  ToolManager_KeepAlive_RegTools();
  EXPECT_EQ(0, ToolManager_GetDiscoToolsLen());
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, Rec(0).state);
  EXPECT_EQ((uint32_t)TOOL_STATE_HALF, Rec(1).state);
  // Tool 0 had no connection context and was not current: only the list event.
  EXPECT_EQ(std::vector<std::string>({"update_discotools"}), Events());
}

TEST_F(ToolTables, DismissingTheCurrentToolResetsItFirst) {
  Register(Tool(1));
  Register(Tool(2));
  ToolManager_SetCurrTdx(1);
  Events();
  // Dismissing the current tool clears the current index first, then reports the tool. Index 2
  // does not exist.
  ASSERT_EQ(0, ToolManager_DismissTool_ByTdx(1, 1));
  EXPECT_EQ(-1, ToolManager_GetCurrTdx());
  EXPECT_EQ(std::vector<std::string>({"update_curr_tdx -1", "update_regtools 1 0"}), Events());
  EXPECT_EQ(-1, ToolManager_DismissTool_ByTdx(2, 1));
}

TEST_F(ToolTables, MalformedDiscoveryDatagramsChangeNothing) {
  Register(Tool(1));
  SetState(0, TOOL_STATE_CONNECTED);
  Feed(ScanAck(Tool(2)));
  DrainQueue();
  Events();
  auto ack = ScanAck(Tool(3));
  auto adv = Advert(Tool(1), 2);
  // Empty and short datagrams, truncated ack and advert, advert causes 0, 6 and 255, other message
  // types, and a header with a different third byte.
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {0x34, 0x12, 0x00},
      std::vector<uint8_t>(ack.begin(), ack.end() - 1),  // 39 bytes
      std::vector<uint8_t>(adv.begin(), adv.end() - 1),  // 40 bytes
      Advert(Tool(1), 0),
      Advert(Tool(1), 6),
      Advert(Tool(1), 255),
      {0x34, 0x12, 0x00, 0x01},  // another controller's scan
      {0x34, 0x12, 0x00, 0x02, 'x'},
      {0x34, 0x12, 0x00, 0x07, 1, 2, 3, 4},
      {0x34, 0x12, 0x01, 130},
  };
  for (auto& d : bad) Feed(d);
  // The lists, the state, the queue and the GUI events all stay as they were.
  EXPECT_EQ(1, ToolManager_GetDiscoToolsLen());
  EXPECT_EQ(1, ToolManager_GetRegToolsLen(1));
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, Rec(0).state);
  EXPECT_EQ(0, Queued());
  EXPECT_TRUE(Events().empty());
}

TEST_F(ToolTables, AdvertisementCausesActOnTheirTools) {
  Register(Tool(1));
  SetState(0, TOOL_STATE_CONNECTED);
  Feed(ScanAck(Tool(2)));
  DrainQueue();
  Events();
  // Cause 2 from a registered tool: reconnect, with the flag for the GUI.
  Reply moved = Tool(1);
  moved.port = 7000;
  Feed(Advert(moved, 2), NETIF_WLAN);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTING, Rec(0).state);
  EXPECT_EQ(7000, Rec(0).port);
  EXPECT_EQ(2, Rec(0).cause);
  EXPECT_EQ(1, Queued());
  EXPECT_EQ(std::vector<std::string>({"disconn flag 0 1"}), Events());
  DrainQueue();
  // Cause 2 from an unregistered tool: nothing.
  Feed(Advert(Tool(2), 2));
  EXPECT_EQ(0, Queued());
  EXPECT_TRUE(Events().empty());
  // Cause 5: only the event connection is reopened.
  Feed(Advert(Tool(1), 5));
  EXPECT_EQ(1, Queued());
  DrainQueue();
  // Cause 3: the tool is dismissed and no longer listed.
  Feed(Advert(Tool(2), 3));
  EXPECT_EQ(0, ToolManager_GetDiscoToolsLen());
  SetState(0, TOOL_STATE_CONNECTED);
  // Cause 3 from a registered tool sets it IDLE.
  Feed(Advert(Tool(1), 3));
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, Rec(0).state);
}

// Anyone on the network can send an advertisement with a wrong port; the
// tool's own replies put its address and port back, and the next connect goes
// there.
TEST_F(ToolTables, ARegisteredToolsReplyRestoresItsAddressAfterAStrayAdvertisement) {
  Register(Tool(1));
  struct Case {
    uint32_t stateAfterFailedConnect;
    uint8_t replyType;
  } cases[] = {
      {TOOL_STATE_NOCONN, 130},
      {TOOL_STATE_HALF, 130},
      {TOOL_STATE_NOCONN, 131},
  };
  for (auto& c : cases) {
    SetState(0, TOOL_STATE_CONNECTED);
    DrainQueue();
    Reply stray = Tool(1);
    stray.port = 1;
    stray.ip = 0x7F0000FEu;
    Feed(Advert(stray, 2));
    // The stray advert moves the stored port to 1.
    ASSERT_EQ(1, Rec(0).port);
    DrainQueue();
    SetState(0, c.stateAfterFailedConnect);  // the connect there failed
    Events();
    auto reply = ScanAck(Tool(1));
    // Reply types 130 and 131 both restore the address.
    reply[3] = c.replyType;
    Feed(reply);
    RegTool_t t = Rec(0);
    EXPECT_EQ(Tool(1).port, t.port) << c.stateAfterFailedConnect << " " << (int)c.replyType;
    EXPECT_EQ(Tool(1).ip, t.ip);
    EXPECT_EQ(c.stateAfterFailedConnect, t.state);  // until the connect service sets it
    // Each restore queues one connect.
    EXPECT_EQ(1, Queued());
  }
  // A busy tool takes the address it answers from, for its connect later.
  SetState(0, TOOL_STATE_BUSY);
  Reply moved = Tool(1);
  moved.port = 6100;
  moved.busy = 1;
  Feed(ScanAck(moved));
  EXPECT_EQ(6100, Rec(0).port);
  EXPECT_EQ((uint32_t)TOOL_STATE_BUSY, Rec(0).state);
  DrainQueue();
}

TEST_F(ToolTables, ScanReplyDecodesEveryField) {
  Reply r;
  // Full-width fields: a name that fills all 16 bytes, with no terminator in the datagram, still
  // decodes whole, and the multi-byte fields decode big-endian.
  r.name = "0123456789abcdef";  // all 16 characters
  r.modelNumber = 0xA1B2C3D4;
  r.ip = 0xC0A80014;
  r.port = 0xBEEF;
  r.busy = 0;
  r.fw = 0x0578;
  r.type = 3;
  auto d = ScanAck(r);
  DiscoInfo_t info;
  // Skips the 4-byte ack header.
  Disco_DecodeInfo(d.data() + 4, &info);
  EXPECT_STREQ("0123456789abcdef", info.name);
  EXPECT_EQ(0xA1B2C3D4u, info.modelNumber);
  EXPECT_EQ(0xC0A80014u, info.ip);
  EXPECT_EQ(0xBEEF, info.port);
  EXPECT_EQ(0, memcmp(r.mac.data(), info.mac, 6));
  EXPECT_EQ(0x0578, info.fwVersion);
  EXPECT_EQ(3, info.modelType);
}

TEST(ToolChecks, RangesAndIndexes) {
  test::TempDir dir;
  // No tool is registered here, so both index 0 and -1 are refused, and reads and writes report
  // MBUS_ERR_TDX.
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  // Address 5998 with 4 registers is rejected while 5999 with 1 passes, and negative addresses are
  // rejected.
  EXPECT_EQ(1, CheckMbusAddr(5998, 4));
  EXPECT_EQ(0, CheckMbusAddr(5999, 1));
  EXPECT_EQ(1, CheckMbusAddr(-1, 1));
  EXPECT_EQ(1, CheckTdx(-1));
  EXPECT_EQ(1, CheckTdx(0));
  EXPECT_EQ(MBUS_ERR_TDX, Modbus_Read(0, 0, 1, 1));
  EXPECT_EQ(MBUS_ERR_TDX, Modbus_Write(-1, 4001, 1, 1));
  EXPECT_EQ(0, Modbus_GetData(-1, 10));
  mBusReadBuf[1][5] = 77;
  // Address 6005 read for index 9 comes from slot [1][5] of mBusReadBuf.
  EXPECT_EQ(77, Modbus_GetData(9, 6005));
  uint8_t mac[6] = {9, 9, 9, 9, 9, 9};
  MacAddr_Atoi("0a:1B:2c:3d:4e:5f", mac);
  EXPECT_EQ(0, memcmp(mac, "\x0a\x1b\x2c\x3d\x4e\x5f", 6));
  MacAddr_Atoi("0a:1b", mac);  // incomplete: unchanged
  EXPECT_EQ(0, memcmp(mac, "\x0a\x1b\x2c\x3d\x4e\x5f", 6));
}

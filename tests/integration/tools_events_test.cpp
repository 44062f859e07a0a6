// Fastening results on the event connection, stored results, graph frames and
// the device class's tool commands, against toolsim.
#include <dirent.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "gui/application/device.hpp"
#include "native/graph.h"
#include "native/barcode.h"
#include "native/bef.h"
#include "native/mbus.h"
#include "native/tools.h"
#include "native/setting.h"
#include "tests/integration/tools_env.hpp"

using tools_env::ToolsEnv;

namespace {

// Reads the big-endian 16-bit value at byte offset at: bytes 0x01 0x2C give 300.
uint16_t Be16(const std::vector<uint8_t>& f, size_t at) { return (uint16_t)(f[at] << 8 | f[at + 1]); }

// Copies tool tdx's last received result frame from the tool manager. A length of zero or less
// gives an empty vector, so a size check fails plainly instead of resizing to a huge unsigned
// length.
std::vector<uint8_t> Frame(int tdx) {
  std::vector<uint8_t> buf(TOOL_FRAME_MAX);
  int len = ToolManager_GetRecvFrame(tdx, buf.data(), buf.size(), nullptr, nullptr);
  buf.resize(len > 0 ? (size_t)len : 0);
  return buf;
}

// Gives each of the 18 result fields the value base plus its position, so a field found at the
// wrong offset shows up. With base 100, lead is 100 and timeMs 101. Status is then overwritten
// with 2, replacing the base + 12 it would hold.
toolsim::Result Distinct(uint16_t base) {
  toolsim::Result r;
  uint16_t* f[] = {&r.lead,  &r.timeMs, &r.preset, &r.target,    &r.converted, &r.speed,   &r.a1,
                   &r.a2,    &r.a3,     &r.screw,  &r.error,     &r.direction, &r.status,  &r.snug,
                   &r.seating, &r.clamp, &r.prevailing, &r.compensation};
  for (size_t i = 0; i < sizeof f / sizeof f[0]; i++) *f[i] = (uint16_t)(base + i);
  r.status = 2;
  return r;
}

// CPU time (clock ticks) of the service thread with that name.
long ThreadTicks(const char* name) {
  // Walks every thread of this process and keeps the one whose comm equals name. The "." and ".."
  // entries have no comm, read as empty, and never match. If no thread matches, the result stays
  // -1; if several match, the last one read wins.
  DIR* d = opendir("/proc/self/task");
  long ticks = -1;
  while (dirent* e = readdir(d)) {
    std::string dir = std::string("/proc/self/task/") + e->d_name;
    std::ifstream comm(dir + "/comm");
    std::string n;
    std::getline(comm, n);
    if (n != name) continue;
    std::ifstream stat(dir + "/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Parsing starts after the last ')' plus a space, so a thread name holding spaces or
    // parentheses cannot shift the fields; the first token read is field 3 of the stat line.
    std::istringstream in(s.substr(s.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Fields 14 and 15 of the stat line are user and system time in clock ticks; the loop stops
    // reading at 15.
    for (int i = 3; i <= 15 && in >> field; i++) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    ticks = utime + stime;
  }
  closedir(d);
  return ticks;
}

}  // namespace

TEST_F(ToolsEnv, ResultFrameOfEachFamilyIsDecodedAndAcknowledgedOnce) {
  // Each family gives the model, the firmware and the expected stored frame length; model 3 moves
  // from 37 to 45 bytes at firmware 1400.
  struct Family {
    uint8_t model;
    uint16_t fw;
    size_t len;
  } families[] = {{1, 1000, 37}, {2, 1000, 37}, {3, 1399, 37}, {3, 1400, 45},
                  {4, 1000, 45}, {5, 1000, 37}, {6, 1000, 45}};
  // Tools are added in order, so simulator tool i + 1 is registered as tdx i by
  // DiscoverAndRegisterAll.
  for (auto& f : families) AddTool("fam" + std::to_string(f.model), f.model, f.fw);
  StartAll();
  DiscoverAndRegisterAll();
  auto device = Application::Device();
  for (int i = 0; i < 7; i++) {
    ASSERT_EQ(0, device->EnableDataBackup(i, 1));
    EXPECT_EQ(2, sim.Reg(i + 1, 4015));  // live results only
    // Bases 100, 200, ... 700 keep every tool's values apart.
    toolsim::Result r = Distinct((uint16_t)(100 * (i + 1)));
    sim.Fasten(i + 1, r);
    std::string ev = "fastening " + std::to_string(i);
    ASSERT_TRUE(Until([&] { return Saw(ev); })) << ev;
    auto fr = Frame(i);
    ASSERT_EQ(families[i].len, fr.size()) << "model " << (int)families[i].model;
    const uint16_t want[] = {r.lead,  r.timeMs,    r.preset, r.target, r.converted, r.speed,
                             r.a1,    r.a2,        r.a3,     r.screw,  r.error,     r.direction,
                             r.status, r.snug,     r.seating, r.clamp, r.prevailing, r.compensation};
    // A 45-byte frame holds 18 two-byte fields from byte 9 (9 + 36), and a 37-byte frame holds 14
    // (9 + 28).
    size_t fields = families[i].len == 45 ? 18 : 14;
    for (size_t k = 0; k < fields; k++) EXPECT_EQ(want[k], Be16(fr, 9 + 2 * k)) << "model " << (int)families[i].model << " field " << k;
    EXPECT_EQ(fields * 2, fr[8]);
    // The header length at bytes 4-5 counts the three bytes from offset 6 plus the data: 31 for
    // 37-byte frames, 39 for 45-byte ones.
    EXPECT_EQ(3 + fields * 2, Be16(fr, 4));
    // Writing 1 to register 4016 is the acknowledgement; the simulator must count exactly one per
    // result.
    EXPECT_EQ(MBUS_OK, device->MbusWriteTdx(i, 4016, 1));
    EXPECT_EQ(1, sim.Acks(i + 1));
  }
  EXPECT_EQ(7, (int)std::count_if(events.begin(), events.end(),
                                  [](const std::string& e) { return e.rfind("fastening", 0) == 0; }));
}

TEST_F(ToolsEnv, LongerFramesCarryABarcodeAndShortOnesAreDropped) {
  AddTool("basic", 1);
  AddTool("ext", 4);
  StartAll();
  DiscoverAndRegisterAll();
  fastening_event_enable(0, 1);
  fastening_event_enable(1, 1);
  get_setting()->operation.opmode = 0;  // with job
  // A 45-byte frame from a 37-byte model: the extra registers are its barcode.
  toolsim::Result r = Distinct(10);
  r.barcode = "";
  auto frame = sim.ResultFrame(2, r);  // 45 bytes, extended torques 24..27
  // Sets the low byte of each of the last four registers. The controller keeps one character per
  // register, so the stored frame shrinks by four: 45 to 41 bytes, byte count 36 to 32, header
  // length 39 to 35, with "WXYZ" at offset 37.
  frame[45 - 8 + 1] = 'W';
  frame[45 - 6 + 1] = 'X';
  frame[45 - 4 + 1] = 'Y';
  frame[45 - 2 + 1] = 'Z';
  ASSERT_TRUE(sim.SendRaw(1, true, frame));
  ASSERT_TRUE(Until([&] { return Saw("fastening 0"); }));
  auto fr = Frame(0);
  ASSERT_EQ(41u, fr.size());
  EXPECT_EQ(0, memcmp(fr.data() + 37, "WXYZ", 4));
  EXPECT_EQ(36 - 4, fr[8]);
  EXPECT_EQ(39 - 4, Be16(fr, 4));
  // A barcode frame in job mode makes its text the current code.
  toolsim::Result code;
  // Status 7 carries a barcode: the stored frame is the 45 bytes plus the text and its terminating
  // zero, 49 in all.
  code.status = 7;
  code.barcode = "ABCD";
  sim.Fasten(2, code);
  ASSERT_TRUE(Until([&] { return Saw("fastening 1"); }));
  fr = Frame(1);
  ASSERT_EQ(49u, fr.size());
  EXPECT_EQ(0, memcmp(fr.data() + 45, "ABCD\0", 5));
  EXPECT_STREQ("ABCD", Barcode_GetCurrCode());
  // In without-job mode it does not.
  get_setting()->operation.opmode = 1;
  code.barcode = "EFGH";
  // Clearing the events makes the next Saw wait for this result, not the earlier one.
  events.clear();
  sim.Fasten(2, code);
  ASSERT_TRUE(Until([&] { return Saw("fastening 1"); }));
  EXPECT_STREQ("ABCD", Barcode_GetCurrCode());
  // A 37-byte frame from a 45-byte model is dropped; the tool stays.
  events.clear();
  // A model-1 frame (37 bytes) sent on tool 2's connection, which expects 45; the log names it by
  // tdx 1.
  ASSERT_TRUE(sim.SendRaw(2, true, sim.ResultFrame(1, Distinct(1))));
  EXPECT_TRUE(Until([&] {
    return std::any_of(dev.calls.begin(), dev.calls.end(), [](const std::string& c) {
      return c.find("invalid data len from tdx.1, expect 45 but 37") != std::string::npos;
    });
  }));
  // The pause lets a late event show before checking that the dropped frame produced none.
  g_usleep(100 * 1000);
  Pump();
  EXPECT_FALSE(Saw("fastening 1"));
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(1));
  // A correct frame right after proves the connection was kept.
  sim.Fasten(2, Distinct(5));
  ASSERT_TRUE(Until([&] { return Saw("fastening 1"); }));
  // With forwarding on, each accepted frame is queued once, tool index as unit.
  get_setting()->share.bef_enable = 1;
  sim.Fasten(1, Distinct(7));
  GAsyncQueue* bef = Threads_GetQueue(LOOP_BEF);
  ASSERT_TRUE(toolsim::Sim::WaitFor([&] { return g_async_queue_length(bef) == 1; }, 15000));
  // The popped message belongs to the test from here on, hence the g_free below.
  auto* m = static_cast<BefMsg_t*>(g_async_queue_try_pop(bef));
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(37u, m->length);
  EXPECT_EQ(0, m->frame[6]);
  g_free(m);
}

TEST_F(ToolsEnv, StoredResultsArriveAfterTheModeIsSet) {
  AddTool("store", 2);
  StartAll();
  DiscoverAndRegisterAll();
  auto device = Application::Device();
  for (int i = 1; i <= 3; i++) {
    toolsim::Result r;
    r.screw = (uint16_t)i;
    sim.Fasten(1, r);  // 4015 is 0 after the connect: kept by the tool
  }
  EXPECT_EQ(3, sim.Stored(1));
  // The device reads the same pending count that the tool holds as stored results.
  EXPECT_EQ(3, device->GetNoPendingEvent(0));
  EXPECT_EQ(3, device->PendingResults[0]);
  ASSERT_EQ(0, device->EnableDataBackup(0, 0));  // 4015 := 1: stored results too
  EXPECT_EQ(1, sim.Reg(1, 4015));
  // Stored results come one per acknowledgement: the next arrives only after 4016 is written, and
  // byte 27 is field 9, the screw number 1, 2, 3.
  for (int i = 1; i <= 3; i++) {
    ASSERT_TRUE(Until([&] {
      return std::count(events.begin(), events.end(), "fastening 0") == i;
    })) << i;
    EXPECT_EQ(i, Be16(Frame(0), 27));
    EXPECT_EQ(MBUS_OK, device->MbusWriteTdx(0, 4016, 1));
  }
  // After three sent and acknowledged results both counters read 3, and the pending count derived
  // from them is 0.
  EXPECT_EQ(3, sim.Reg(1, 2900));
  EXPECT_EQ(3, sim.Reg(1, 2901));
  EXPECT_EQ(0, device->GetNoPendingEvent(0));
  EXPECT_EQ(3, sim.Acks(1));
  ASSERT_EQ(0, device->DisableDataBackup(0));
  EXPECT_EQ(0, sim.Reg(1, 4015));
}

TEST_F(ToolsEnv, ATornFrameIsPassedOnToNobodyAndTheLastResultStaysWhole) {
  AddTool("torn", 2);
  StartAll();
  DiscoverAndRegisterAll();
  fastening_event_enable(0, 1);
  toolsim::Result r = Distinct(40);
  sim.Fasten(1, r);
  ASSERT_TRUE(Until([&] { return Saw("fastening 0"); }));
  auto whole = Frame(0);
  ASSERT_EQ(37u, whole.size());
  // Half of the next frame, and nothing more within the response time-out.
  auto next = sim.ResultFrame(1, Distinct(90));
  // The first 20 bytes of a 37-byte frame leave the controller waiting for the rest.
  ASSERT_TRUE(sim.SendRaw(1, true, std::vector<uint8_t>(next.begin(), next.begin() + 20)));
  // 1.5 s passes the response time-out, so the partial frame is given up before the check.
  g_usleep(1500 * 1000);
  Pump();
  EXPECT_EQ(1, std::count(events.begin(), events.end(), "fastening 0"));
  EXPECT_EQ(whole, Frame(0));
  // The next whole frame goes through.
  sim.Fasten(1, Distinct(60));
  ASSERT_TRUE(Until([&] { return std::count(events.begin(), events.end(), "fastening 0") == 2; }));
  // Byte 11 is field 1, timeMs, which Distinct sets to base + 1.
  EXPECT_EQ(60 + 1, Be16(Frame(0), 11));
}

TEST_F(ToolsEnv, AResultWhoseAcknowledgementWasLostIsSentAgainAndTakenOnce) {
  AddTool("again", 1);
  StartAll();
  DiscoverAndRegisterAll();
  auto device = Application::Device();
  ASSERT_EQ(0, device->EnableDataBackup(0, 0));
  sim.Fasten(1, Distinct(70));
  ASSERT_TRUE(Until([&] { return Saw("fastening 0"); }));
  // The acknowledgement gets no answer: the tool is dismissed and keeps the result.
  sim.SetMute(1, true);
  EXPECT_EQ(MBUS_ERR_DISMISSED, device->MbusWriteTdx(0, 4016, 1));
  sim.SetMute(1, false);
  ASSERT_TRUE(Until([&] { return !sim.EventConnected(1); }));
  EXPECT_EQ(1, sim.Stored(1));
  // Back again, switched on for stored results: the tool sends it again, the
  // controller acknowledges it and passes nothing on.
  events.clear();
  int calls = 0;
  // Scans until the tool is reconnected; state 3 is the connected state.
  ASSERT_TRUE(Until([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return Saw("update_regtools 0 3");
  }));
  // The connect leaves 4015 at 0, so stored results must be switched on again for the resend.
  ASSERT_EQ(0, device->EnableDataBackup(0, 0));
  // Nothing stored and nothing unacknowledged means the tool resent the result and the controller
  // acknowledged it itself.
  ASSERT_TRUE(Until([&] { return sim.Stored(1) + sim.Unacked(1) == 0; }));
  EXPECT_EQ(1, sim.Reg(1, 2900));
  EXPECT_EQ(1, sim.Reg(1, 2901));
  // A new result is passed on as ever, and acknowledged by the screens.
  sim.Fasten(1, Distinct(80));
  ASSERT_TRUE(Until([&] { return Saw("fastening 0"); }));
  // Events were cleared before the reconnect, so a single "fastening 0" means the resent copy was
  // not passed on.
  EXPECT_EQ(1, std::count(events.begin(), events.end(), "fastening 0"));
  EXPECT_EQ(80 + 1, Be16(Frame(0), 11));
  EXPECT_EQ(MBUS_OK, device->MbusWriteTdx(0, 4016, 1));
  EXPECT_TRUE(Until([&] { return sim.Unacked(1) == 0; }));
}

TEST_F(ToolsEnv, AToolThatDoesNotAnswerHoldsUpNoOtherTool) {
  AddTool("mute", 1);
  AddTool("talk", 2);
  StartAll();
  DiscoverAndRegisterAll();
  fastening_event_enable(1, 1);
  sim.SetMute(1, true);
  std::atomic<bool> done{false};
  int rc = -1;
  // This write blocks on the muted tool until it is dismissed.
  std::thread slow([&] {
    rc = Modbus_Write(0, 4004, 2, 1);
    done = true;
  });
  // Waits until the simulator has logged the write, so the request is surely outstanding before
  // the other tool is used.
  auto asked = [&] {
    for (auto& a : sim.Accesses(1))
      if (a.fn == 6 && a.addr == 4004) return true;
    return false;
  };
  ASSERT_TRUE(toolsim::Sim::WaitFor(asked, 5000));
  // While that request waits for its answer, the other tool is read and its
  // result comes through.
  sim.SetReg(2, 1002, 777);
  EXPECT_EQ(MBUS_OK, Modbus_Read(1, 1002, 1, 1));
  EXPECT_EQ(777, Modbus_GetData(1, 1002));
  sim.Fasten(2, Distinct(5));
  EXPECT_TRUE(Until([&] { return Saw("fastening 1"); }));
  // The other tool's read and result finished while the write was still waiting.
  EXPECT_FALSE(done.load()) << "the muted tool's write ended first";
  slow.join();
  EXPECT_EQ(MBUS_ERR_DISMISSED, rc);
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(0));
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(1));
}

// The same register pair gives a different pending count for each model, so the wrap depends on
// the model; equal values give 0.
TEST_F(ToolsEnv, PendingCountWrapsByModelType) {
  AddTool("one", 1);
  AddTool("two", 2);
  StartAll();
  DiscoverAndRegisterAll();
  auto device = Application::Device();
  for (int n = 1; n <= 2; n++) {
    sim.SetReg(n, 2900, 5);
    sim.SetReg(n, 2901, 98);
  }
  EXPECT_EQ(7, device->GetNoPendingEvent(0));
  EXPECT_EQ(64939, device->GetNoPendingEvent(1));
  sim.SetReg(2, 2901, 5);
  EXPECT_EQ(0, device->GetNoPendingEvent(1));
  // Tdx 5 is not registered, so it has no pending results.
  EXPECT_EQ(0, device->GetNoPendingEvent(5));
}

TEST_F(ToolsEnv, ClosedEventConnectionEndsItsWatchWithoutSpinning) {
  AddTool("ev", 1);
  StartAll();
  DiscoverAndRegisterAll();
  fastening_event_enable(0, 1);
  ASSERT_TRUE(sim.EventConnected(1));
  // Thread "D" handles the event connection; its CPU time shows whether the closed socket keeps
  // being polled.
  long before = ThreadTicks("D");
  ASSERT_GE(before, 0);
  events.clear();
  sim.CloseEvent(1);
  // State 5 is reported once the closed event connection is noticed.
  ASSERT_TRUE(Until([&] { return Saw("update_regtools 0 5"); }));
  g_usleep(500 * 1000);
  long spent = ThreadTicks("D") - before;
  // Fewer than 10 ticks in half a second means the watch ended instead of spinning on the closed
  // socket.
  EXPECT_LT(spent, 10) << "thread D used " << spent << " ticks after the close";
  g_mutex_lock(&regTools.mutex);
  EXPECT_EQ(nullptr, ToolManager_GetRegTool(0)->watchSource);
  EXPECT_EQ(nullptr, ToolManager_GetRegTool(0)->evCtx);
  EXPECT_EQ(nullptr, ToolManager_GetRegTool(0)->mbCtx);
  g_mutex_unlock(&regTools.mutex);
  // The next discovery reply connects both again, with the connect-time writes.
  sim.ClearAccesses(1);
  int calls = 0;
  ASSERT_TRUE(Until([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return Saw("update_regtools 0 3");
  }));
  EXPECT_TRUE(Until([&] { return sim.EventConnected(1); }));
  bool lockWritten = false;
  for (auto& a : sim.Accesses(1)) lockWritten |= a.fn == 6 && a.addr == 4001;
  EXPECT_TRUE(lockWritten) << "connect-time writes run again";
}

TEST_F(ToolsEnv, GraphFramesOfEveryFamilyAreCheckedBeforeTheGui) {
  struct Family {
    uint8_t model;
    uint16_t fw;
  } families[] = {{1, 1000}, {3, 1400}, {4, 1000}};
  for (auto& f : families) AddTool("g" + std::to_string(f.model), f.model, f.fw);
  StartAll();
  DiscoverAndRegisterAll();
  auto sendAll = [&](int n, const std::vector<std::vector<uint8_t>>& frames) {
    for (auto& f : frames) ASSERT_TRUE(sim.SendRaw(n, false, f));
  };
  for (int i = 0; i < 3; i++) ASSERT_EQ(0, Graph_EnableCB_ByTdx(i));
  // Model 1, channel 2 off, n = 100: 240 bytes; function codes 100 and 102.
  toolsim::Result r;
  // Arguments are the tool, the result, the sample count and the function code; one[0] is the
  // frame with samples.
  auto one = sim.GraphFrames(1, r, 100, 100);
  ASSERT_EQ(240u, one[0].size());
  sendAll(1, one);
  sendAll(1, sim.GraphFrames(1, r, 100, 102));
  ASSERT_TRUE(Until([&] { return std::count(events.begin(), events.end(), "trigger 0 0") == 2; }));
  // Model 3 from firmware 1400, channel 2 on, n = 200: 848 bytes.
  sim.SetReg(2, 4102, 3);
  auto three = sim.GraphFrames(2, r, 200, 101);
  ASSERT_EQ(848u, three[0].size());
  sendAll(2, three);
  ASSERT_TRUE(Until([&] { return Saw("trigger 1 0"); }));
  // Model 4: sample chunks and the result frame, each copied for the GUI.
  auto four = sim.GraphFrames(3, r, 250, 100);
  ASSERT_EQ(4u, four.size());  // three chunks and the result
  sendAll(3, four);
  ASSERT_TRUE(Until([&] { return std::count(events.begin(), events.end(), "trigger 2 1") == 4; }));
  // Malformed frames are refused; the watches stay.
  events.clear();
  // Header bytes 5 and 9 are raised along with the size, so only the sample-count check can refuse
  // it.
  auto longer = one[0];
  longer.push_back(0);
  longer[5]++;
  longer[9]++;  // 241 bytes, consistent header
  auto big = one[0];
  big[18] = 0x02;  // n = 512 + 100
  auto shortHdr = std::vector<uint8_t>(one[0].begin(), one[0].begin() + 30);
  // Each cut-down frame gets length fields that fit its new size (bytes 4-5 = size - 6, bytes 8-9
  // = size - 10), so only the too-short check can refuse it.
  shortHdr[4] = 0, shortHdr[5] = 24, shortHdr[8] = 0, shortHdr[9] = 20;
  auto chunk15 = std::vector<uint8_t>(four[0].begin(), four[0].begin() + 15);
  chunk15[4] = 0, chunk15[5] = 9, chunk15[8] = 0, chunk15[9] = 5;
  auto chunk16 = std::vector<uint8_t>(four[0].begin(), four[0].begin() + 16);
  chunk16[4] = 0, chunk16[5] = 10, chunk16[8] = 0, chunk16[9] = 6;
  sendAll(1, {longer, big, shortHdr});
  sendAll(3, {chunk15, chunk16});
  auto logged = [&](const char* text) {
    return std::any_of(dev.calls.begin(), dev.calls.end(),
                       [&](const std::string& c) { return c.find(text) != std::string::npos; });
  };
  // Each tool's frames are handled by its own watch, in no order between tools.
  EXPECT_TRUE(Until([&] { return logged("graph data len mismatch (241, 100)"); }));
  EXPECT_TRUE(Until([&] { return logged("graph data too big (612)"); }));
  EXPECT_TRUE(Until([&] { return logged("unit len too short (30)"); }));
  EXPECT_TRUE(Until([&] { return logged("unit len too short (15)"); }));
  // The 16-byte chunk is accepted and yields the one event; the 15-byte one is refused.
  ASSERT_TRUE(Until([&] { return Saw("trigger 2 1"); }));
  g_usleep(100 * 1000);
  Pump();
  // Events were cleared before the malformed frames, so anything beyond that one event means a
  // refused frame got through.
  EXPECT_EQ(1u, events.size()) << testing::PrintToString(events);
  for (int i = 0; i < 3; i++) EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(i));
}

TEST_F(ToolsEnv, EnableRequestsAreAcknowledgedOrDismissTheTool) {
  AddTool("en", 1);
  StartAll();
  DiscoverAndRegisterAll();
  ASSERT_EQ(0, Graph_EnableCB_ByTdx(0));
  // Resets the count of enable requests awaiting an answer; each request raises it and each
  // acknowledgement lowers it.
  Graph_SetEnableTriggerRefCnt(0);
  ASSERT_EQ(0, Modbus_WriteRaw_EnableGraphTrigger(0));
  ASSERT_TRUE(toolsim::Sim::WaitFor([&] { return Graph_GetEnableTriggerRefCnt() == 0 && sim.EnableRequests(1) == 1; }, 15000));
  g_usleep(50 * 1000);
  Pump();
  EXPECT_FALSE(Saw("trigger 0 0"));  // the acknowledgement is not a graph
  sim.SetMute(1, true);
  // Three unanswered requests are tolerated: the count reaches 3 and the tool stays connected.
  for (int i = 1; i <= 3; i++) ASSERT_EQ(0, Modbus_WriteRaw_EnableGraphTrigger(0));
  EXPECT_EQ(3, Graph_GetEnableTriggerRefCnt());
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
  // The fourth request, with three still unanswered, dismisses the tool.
  ASSERT_EQ(0, Modbus_WriteRaw_EnableGraphTrigger(0));
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(0));
}

TEST_F(ToolsEnv, DeviceCommandsWriteTheirRegisters) {
  AddTool("a", 1);
  AddTool("b", 2);
  AddTool("c", 5);
  StartAll();
  DiscoverAndRegisterAll();
  auto device = Application::Device();
  // Register 4001 is set on every tool except tdx 2; with the emergency lock on, tdx 2 is locked
  // too.
  device->ToolLockExceptTdx(2);
  EXPECT_EQ(1, sim.Reg(1, 4001));
  EXPECT_EQ(1, sim.Reg(2, 4001));
  EXPECT_EQ(0, sim.Reg(3, 4001));
  device->OnSetEmergencyLock(true);
  device->ToolLockExceptTdx(2);
  EXPECT_EQ(1, sim.Reg(3, 4001));
  EXPECT_EQ(MBUS_ERR_NOTCONN, device->MbusWriteTdx(-1, 4001, 0));
  EXPECT_EQ(MBUS_ERR_TDX, device->MbusRead(3303, 1));  // no current tool
  // Tdx 7 is not registered, so the call returns -1 without writing.
  EXPECT_EQ(-1, device->SetScrewCnt(7, 3));
  // Tdx 1 is simulator tool 2; the screw count lands in its register 247.
  EXPECT_EQ(MBUS_OK, device->SetScrewCnt(1, 4));
  EXPECT_EQ(4, sim.Reg(2, 247));
  EXPECT_EQ(MBUS_OK, device->SetToolPreset(0, 3));
  EXPECT_EQ(3, sim.Reg(1, 4004));
  // Register 32 (15 * 2 + 2) is where the test puts the torque that preset 2 reads back.
  sim.SetReg(1, 15 * 2 + 2, 1234);
  EXPECT_EQ(1234, device->GetTorqueValue_ByPreset(0, 2));
  EXPECT_EQ(5, device->GetToolType_ByTdx(2));
  EXPECT_EQ(1, device->GetTdxToolConn(0));
  EXPECT_EQ(0, device->GetTdxToolConn(9));
  // The stored name is tool "c" with the prefix of model 5.
  EXPECT_EQ(u"KWVc", device->GetTdxToolName(2));
  EXPECT_EQ(2, device->FindRegTdxByName(u"KWVc"));
}

// The earlier edition's frame rules on frames as its tools send them (toolsim
// in the earlier profile, and frames the simulator is told to get wrong):
// result frames and their barcodes, graph frames, forwarded frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edition1/native/forward.h"
#include "native/bef.h"
#include "native/graph.h"
#include "native/model.h"
#include "native/threads.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/support.hpp"

namespace {

using Frame = std::vector<uint8_t>;

// Reads the big-endian 16-bit field at p, as the MBAP length at offset 4 and the A1 value at
// offset 21 are stored.
uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// One simulated tool of each model type 1 to 6 (tool n is type n), in the
// earlier profile, and a type-4 tool of the current one (tool 7).
class Tools {
 public:
  // The order of the Add calls fixes the tool numbers that Result takes: tools 1 to 6 are types 1
  // to 6 in the earlier profile, and tool 7 is the current-profile type 4.
  Tools() {
    for (uint8_t type = 1; type <= 6; type++) Add(type, toolsim::Profile::Earlier);
    Add(4, toolsim::Profile::Current);
  }
  Frame Result(int n, const std::string& barcode, int frameBytes = 0) {
    toolsim::Result r;
    r.barcode = barcode;
    r.frameBytes = frameBytes;
    // Pack checks this value at offset 21 of every packed frame, so it must stay 0x4142.
    r.a1 = 0x4142;
    return sim.ResultFrame(n, r);
  }

 private:
  void Add(uint8_t type, toolsim::Profile profile) {
    toolsim::ToolSpec s;
    s.model = type;
    // This firmware number matches the 1500 passed to ToolModel_PackResult,
    // ToolModel_ResultBarcode and Graph_CheckFrame.
    s.firmware = 1500;
    s.profile = profile;
    sim.Add(s);
  }
  toolsim::Sim sim;
};

struct Packed {
  int len;              // -1: refused
  std::string barcode;  // as the ring and the current barcode take it
};

// Returns the packed length, or -1 when refused. It also checks that the MBAP length and the byte
// count follow the packed length. For example, 37 bytes give an MBAP length of 31 and a byte count
// of 28.
Packed Pack(int type, Frame f) {
  const ToolModel_t* m = ToolModel_Get(type);
  // The buffer gets one byte beyond the length handed to the packer.
  size_t room = f.size() + 1;
  f.resize(room);
  int len = ToolModel_PackResult(m, 1500, f.data(), (int)room - 1);
  // A refusal carries an empty barcode, which is what the refused cases expect.
  if (len < 0) return {-1, ""};
  char code[64];
  ToolModel_ResultBarcode(m, 1500, f.data(), (size_t)len, code, sizeof code);
  EXPECT_EQ(len - 6, Be16(f.data() + 4)) << "MBAP length of a type-" << type << " frame";
  EXPECT_EQ(len - 9, f[8]) << "byte count of a type-" << type << " frame";
  EXPECT_EQ(0x4142, Be16(f.data() + 21)) << "A1 of a type-" << type << " frame";
  return {len, code};
}

// LN-type frames shrink to 37 bytes plus the barcode up to its first zero, at most 32 characters:
// "ABC" gives 40 and "AB\0CD" gives 39. KJ-type frames keep every byte and only the barcode is
// cut: 60 'x' give 97 bytes but a barcode of 32 characters.
TEST(Ed1ResultFrames, BarcodesArePackedOrTakenAsTheyComeAndFramesOfOtherLengthsRefused) {
  Tools tools;
  const std::string k32(32, 'K'), k40 = std::string(32, 'L') + "overflow";
  struct Case {
    const char* what;
    int tool, type;
    Frame frame;
    Packed want;
  } cases[] = {
      {"LN without barcode", 1, 1, tools.Result(1, ""), {37, ""}},
      {"LN block of three characters and zeros", 1, 1, tools.Result(1, "ABC"), {40, "ABC"}},
      {"LNVR block of three characters", 4, 4, tools.Result(4, "ABC"), {40, "ABC"}},
      {"LN block full, no zero", 1, 1, tools.Result(1, k32), {69, k32}},
      {"LN block of a longer code (the tool cuts it)", 4, 4, tools.Result(4, k40), {69, std::string(32, 'L')}},
      {"LN block, a zero inside", 1, 1, tools.Result(1, std::string("AB\0CD", 5)), {39, "AB"}},
      {"LN frame between the two lengths", 1, 1, tools.Result(1, "ABC", 60), {-1, ""}},
      {"LN frame one byte past the block", 1, 1, tools.Result(1, "ABC", 102), {-1, ""}},
      {"LN frame one byte short of the block", 4, 4, tools.Result(4, "ABC", 100), {-1, ""}},
      {"the current edition's extended frame", 7, 4, tools.Result(7, ""), {-1, ""}},
      {"KJ bytes", 2, 2, tools.Result(2, "HELLO"), {42, "HELLO"}},
      {"KJV bytes beyond 32", 3, 3, tools.Result(3, k40), {77, std::string(32, 'L')}},
      {"KJ frame beyond 70 bytes is taken", 2, 2, tools.Result(2, std::string(60, 'x')), {97, std::string(32, 'x')}},
      {"type 5 bytes, a zero inside", 5, 5, tools.Result(5, std::string("X\0Y", 3)), {40, "X"}},
      {"type 6 (KJ-type here) bytes", 6, 6, tools.Result(6, "SIX"), {40, "SIX"}},
  };
  for (auto& c : cases) {
    // The trace also labels failures raised by the EXPECTs inside Pack.
    SCOPED_TRACE(c.what);
    Packed got = Pack(c.type, c.frame);
    EXPECT_EQ(c.want.len, got.len);
    EXPECT_EQ(c.want.barcode, got.barcode);
  }
}

// A graph frame: header of 40 bytes (the channel word at 12, the count at 18),
// n samples of channel 1 and, with a second channel, n more; len overrides
// the length.
Frame Graph(int n, bool second, int len = -1, uint8_t fn = 100) {
  // Each sample takes 2 bytes per channel. For example, 511 samples on two channels give 40 + 2044
  // = 2084 bytes, the largest frame taken.
  int whole = 40 + 2 * n * (second ? 2 : 1);
  // A len of its own builds a frame whose size disagrees with its header.
  Frame f((size_t)(len < 0 ? whole : len), 0);
  f[7] = fn;
  // The guard keeps the header writes inside frames shorter than 20 bytes; a 39-byte frame still
  // gets its header.
  if (f.size() >= 20) {
    f[13] = second ? 1 : 0;
    // The sample count is stored big-endian in bytes 18 and 19.
    f[18] = (uint8_t)(n >> 8);
    f[19] = (uint8_t)n;
  }
  return f;
}

TEST(Ed1GraphFrames, OnlyTheFortyByteHeaderAndItsLengthRulesForEveryModel) {
  struct Case {
    const char* what;
    Frame frame;
    bool taken;
  } cases[] = {
      {"100 samples, one channel", Graph(100, false), true},
      {"second channel announced, one channel's length", Graph(100, true, 40 + 200), false},
      {"100 samples, two channels", Graph(100, true), true},
      {"511 samples, two channels: the largest frame", Graph(511, true), true},
      {"512 samples", Graph(512, false), false},
      {"the current edition's 48-byte header", Graph(100, false, 48 + 200), false},
      {"39 bytes", Graph(0, false, 39), false},
      {"header alone, no samples", Graph(0, false), true},
      {"function code 3", Graph(10, false, -1, 3), true},
  };
  // Every case is checked for every model type, since the rules must not depend on the model.
  for (int type = 1; type <= TOOL_MODEL_MAX; type++)
    for (auto& c : cases) {
      // copy starts true, so the EXPECT_FALSE below shows that Graph_CheckFrame cleared it.
      bool copy = true;
      int rc = Graph_CheckFrame(c.frame.data(), (int)c.frame.size(), (uint8_t)type, 1500, &copy);
      EXPECT_EQ(c.taken, rc == 0) << c.what << ", type " << type;
      EXPECT_FALSE(copy) << "the frame stays in the tool record: " << c.what << ", type " << type;
    }
  // The largest frame fits in the buffer a tool record reads frames into.
  EXPECT_LE(Graph(511, true).size(), sizeof RegTool_t::recvBuf);
}

TEST(Ed1ForwardedFrames, ToolIndexAndZeroGoBehindTheByteCount) {
  Tools tools;
  Frame basic = tools.Result(2, "");
  // A type-2 frame without a barcode is 37 bytes, so its byte count is 28.
  ASSERT_EQ(37u, basic.size());
  // A distinct unit id shows that byte 6 is carried over unchanged.
  basic[6] = 0x11;  // unit id
  uint8_t out[BEF_FRAME_MAX];
  // The index and a zero add two bytes: 37 becomes 39.
  ASSERT_EQ(39u, ed1::Bef_FrameIndexInserted(3, basic.data(), 37, out, sizeof out));
  // The transaction and protocol identifiers are copied as they are.
  EXPECT_EQ(0, memcmp(out, basic.data(), 4));
  EXPECT_EQ(Be16(basic.data() + 4) + 2, Be16(out + 4));
  EXPECT_EQ(0x11, out[6]);
  EXPECT_EQ(basic[7], out[7]);
  EXPECT_EQ(basic[8] + 2, out[8]);
  EXPECT_EQ(3, out[9]);
  EXPECT_EQ(0, out[10]);
  // The 28 data bytes behind the byte count move two places, from offset 9 to offset 11.
  EXPECT_EQ(0, memcmp(out + 11, basic.data() + 9, 28));

  // The output is two bytes longer than the input, or 0 when refused. For example, a 263-byte
  // frame with byte count 254 gives 265 bytes and a byte count of 256, which wraps to 0. An 8-byte
  // frame has no byte count, and 38 bytes of room is one short of 39.
  struct Case {
    const char* what;
    Frame frame;
    uint32_t room;
    uint32_t want;
  } cases[] = {
      {"KJ frame with a long barcode: sized by the frame", tools.Result(2, std::string(60, 'x')), BEF_FRAME_MAX, 99},
      {"byte count 253", tools.Result(2, std::string(253 - 28, 'x')), BEF_FRAME_MAX, 264},
      {"byte count 254 wraps to 0", tools.Result(2, std::string(254 - 28, 'x')), BEF_FRAME_MAX, 265},
      {"byte count 255 wraps to 1", tools.Result(2, std::string(255 - 28, 'x')), BEF_FRAME_MAX, 266},
      {"no byte count", Frame(basic.begin(), basic.begin() + 8), BEF_FRAME_MAX, 0},
      {"no room for two more", basic, 38, 0},
  };
  for (auto& c : cases) {
    // Filling the output with 0xEE keeps bytes left from an earlier case from passing the checks.
    memset(out, 0xEE, sizeof out);
    EXPECT_EQ(c.want, ed1::Bef_FrameIndexInserted(5, c.frame.data(), (uint32_t)c.frame.size(), out, c.room))
        << c.what;
    if (c.want) {
      // The cast makes the expected count wrap like the one-byte field, so 254 + 2 compares as 0.
      EXPECT_EQ((uint8_t)(c.frame[8] + 2), out[8]) << c.what;
      EXPECT_EQ(Be16(c.frame.data() + 4) + 2, Be16(out + 4)) << c.what;
      EXPECT_EQ(5, out[9]) << c.what;
      EXPECT_EQ(0, memcmp(out + 11, c.frame.data() + 9, c.frame.size() - 9)) << c.what;
    }
  }
}

// Each frame is queued once, those whose byte count wraps included; one too
// short to hold a byte count is logged and not queued.
TEST(Ed1ForwardedFrames, QueuedAsTheEditionBuildsThem) {
  test::RecordingDevice dev;
  // The recording device collects the debug lines searched at the end of the test.
  test::UseDevice(&dev);
  Tools tools;
  // Each run starts from a fresh, empty queue.
  Bef_SetMsgQ(g_async_queue_new());
  struct Case {
    int32_t tdx;
    Frame frame;
    uint8_t count;  // forwarded byte count
  } cases[] = {
      {3, tools.Result(2, "ABC"), 31 + 2},
      {4, tools.Result(2, std::string(0xFD - 28, 'x')), 0xFF},
      {5, tools.Result(2, std::string(0xFE - 28, 'x')), 0x00},
      {6, tools.Result(2, std::string(0xFF - 28, 'x')), 0x01},
  };
  // All frames are pushed before any pop, so the pops below check the queue's first-in, first-out
  // order.
  for (auto& c : cases) Bef_PushMsgQ(c.tdx, c.frame.data(), (uint32_t)c.frame.size());
  Frame refused = tools.Result(2, "");
  // Passing only 8 bytes leaves no byte count at offset 8.
  Bef_PushMsgQ(7, refused.data(), 8);
  for (auto& c : cases) {
    // try_pop returns null at once on an empty queue instead of waiting.
    auto* m = static_cast<BefMsg_t*>(g_async_queue_try_pop(Bef_GetMsgQ()));
    ASSERT_NE(nullptr, m) << "tool index " << c.tdx;
    EXPECT_EQ(c.frame.size() + 2, m->length) << "tool index " << c.tdx;
    EXPECT_EQ(c.count, m->frame[8]) << "tool index " << c.tdx;
    EXPECT_EQ(c.tdx, m->frame[9]);
    g_free(m);
  }
  // After four pops the queue is empty, so the 8-byte frame was never queued.
  EXPECT_EQ(nullptr, g_async_queue_try_pop(Bef_GetMsgQ())) << "the frame without a byte count";
  bool logged = false;
  // Any debug line containing the phrase counts as the log entry.
  for (auto& line : dev.DebugLines()) logged |= line.find("cannot be forwarded") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace

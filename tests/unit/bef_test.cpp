/*
 * Checks how tool result frames are forwarded to a TCP server on loopback. A local Server stands
 * in for the receiving end. The Forwarding fixture points the shared settings at its port and
 * starts the module, and frames enter through Bef_PushMsgQ. Each test checks which bytes reach the
 * server, in which order, and with the unit-id byte replaced by the tool index. It also checks
 * connection state and the reconnect timer when the server refuses, closes or moves. The last test
 * drives the queue on its own GAsyncQueue, with no threads and no sockets.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "native/bef.h"
#include "native/setting.h"
#include "native/threads.h"
#include "tests/unit/net_fixture.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The plant computer: a TCP server on loopback.
class Server {
 public:
  Server() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // sin_port stays zero, so bind takes a free port from the kernel. getsockname then reads back
    // which one, and port is what the fixture writes into the settings.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, (sockaddr*)&a, sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(fd_, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
  }
  ~Server() {
    if (conn >= 0) close(conn);
    close(fd_);
  }
  // Until Listen, connects to the port are refused.
  void Listen() { EXPECT_EQ(listen(fd_, 4), 0); }
  bool Accept(int ms) {
    // Waits for a pending connection on the listening socket and returns false if none comes
    // within ms, so a test can bound how long a connect or reconnect may take.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return false;
    conn = accept(fd_, nullptr, nullptr);
    return conn >= 0;
  }
  // Reads n bytes within ms.
  std::vector<uint8_t> Read(size_t n, int ms) {
    std::vector<uint8_t> got;
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    // Polls in 50 ms slices until n bytes or the deadline. Each read asks only for what is still
    // missing, so bytes beyond n stay in the socket. End of stream or an error stops early, and
    // the shorter vector makes the comparison fail showing what did arrive.
    while (got.size() < n && Clock::now() < end) {
      pollfd p{conn, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      uint8_t buf[512];
      ssize_t r = read(conn, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.insert(got.end(), buf, buf + r);
    }
    return got;
  }
  void CloseConn() {
    // Closing the accepted side makes the client see end of stream; conn is reset so the
    // destructor does not close it a second time.
    close(conn);
    conn = -1;
  }
  int port = 0;
  int conn = -1;

 private:
  int fd_ = -1;
};

// A result frame as a tool sends it: MBAP header, unit 0xff, then data.
std::vector<uint8_t> Frame(size_t len, uint8_t fill) {
  // Bytes 4 and 5 hold the count of bytes after them, big-endian: for len 37 that is 31, so f[4]
  // is 0 and f[5] is 31. Byte 6 is the unit id, 0xff here, which forwarding replaces.
  std::vector<uint8_t> f(len, fill);
  f[0] = 0;
  f[1] = 1;
  f[2] = 0;
  f[3] = 0;
  f[4] = (uint8_t)((len - 6) >> 8);
  f[5] = (uint8_t)(len - 6);
  f[6] = 0xff;
  f[7] = 4;
  return f;
}

std::vector<uint8_t> Forwarded(std::vector<uint8_t> f, uint8_t tdx) {
  // The form expected on the wire: the same frame with byte 6 replaced by the tool index given to
  // Bef_PushMsgQ.
  f[6] = tdx;
  return f;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class Forwarding : public ::testing::Test {
 protected:
  void Start() {
    setting.share.bef_enable = 1;
    setting.share.bef_server_ip = 0x7f000001;
    setting.share.bef_port = (uint32_t)server.port;
    Bef_init();
    Threads_Init();
  }
  void Push(int tdx, const std::vector<uint8_t>& f) { Bef_PushMsgQ(tdx, f.data(), (uint32_t)f.size()); }
  Server server;
};

TEST_F(Forwarding, EachFrameArrivesWholeWithTheToolIndexAsUnitId) {
  server.Listen();
  Start();
  auto basic = Frame(37, 0x11), withBarcode = Frame(120, 0x22);
  Push(2, basic);
  Push(7, withBarcode);
  ASSERT_TRUE(server.Accept(BEF_CONNECT_PERIOD_MS + 3000)) << "the first attempt comes with the 5 s timer";
  // 157 is 37 plus 120: both frames back to back in push order, the first carrying unit id 2 and
  // the second 7.
  EXPECT_EQ(server.Read(157, 3000), Join({Forwarded(basic, 2), Forwarded(withBarcode, 7)}));
  EXPECT_EQ(Bef_IsConnected(), 1);
  EXPECT_EQ(Bef_GetCtx()->timer, 0u) << "the timer ends with the connection";
}

TEST_F(Forwarding, FramesWaitWhileTheServerIsDownAndFollowInOrder) {
  Start();  // connects are refused until the server listens
  auto a = Frame(37, 1), b = Frame(45, 2), c = Frame(37, 3);
  Push(0, a);
  Push(1, b);
  // Sleeps past one connect period with no listener, so c is pushed after a refused attempt while
  // a and b still wait.
  g_usleep((BEF_CONNECT_PERIOD_MS + 1000) * 1000);  // one refused attempt
  Push(2, c);
  server.Listen();
  ASSERT_TRUE(server.Accept(BEF_CONNECT_PERIOD_MS + 3000));
  // 119 is 37 + 45 + 37; frames queued before and after the refusal arrive in push order.
  EXPECT_EQ(server.Read(119, 3000), Join({Forwarded(a, 0), Forwarded(b, 1), Forwarded(c, 2)}));
}

TEST_F(Forwarding, ServerClosingLeadsToANewConnectionWithinFiveSeconds) {
  server.Listen();
  Start();
  ASSERT_TRUE(server.Accept(BEF_CONNECT_PERIOD_MS + 3000));
  ASSERT_TRUE(nettest::WaitFor([] { return Bef_IsConnected() == 1; }, 1000));
  server.CloseConn();
  auto closed = Clock::now();
  ASSERT_TRUE(nettest::WaitFor([] { return Bef_IsConnected() == 0; }, 2000)) << "the close is seen";
  auto f = Frame(37, 9);
  Push(4, f);  // while down: waits
  ASSERT_TRUE(server.Accept(BEF_CONNECT_PERIOD_MS + 2000));
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed).count();
  // The lower bound, one period less 500 ms of slack, shows the new connection waits for the timer
  // rather than following the close at once.
  EXPECT_GE(after, BEF_CONNECT_PERIOD_MS - 500) << "by the reconnect timer";
  EXPECT_EQ(server.Read(37, 3000), Forwarded(f, 4));
}

TEST_F(Forwarding, ChangedSettingIsUsedByTheNextConnectionAndDisablingStopsTrying) {
  server.Listen();
  Start();
  ASSERT_TRUE(server.Accept(BEF_CONNECT_PERIOD_MS + 3000));
  Server other;
  other.Listen();
  setting.share.bef_port = (uint32_t)other.port;
  // The port now names the second server, so the reconnect after this close must reach other, not
  // server.
  Bef_CloseServerStream("Change setting");
  EXPECT_EQ(Bef_IsConnected(), 0);
  ASSERT_TRUE(other.Accept(BEF_CONNECT_PERIOD_MS + 3000));
  auto f = Frame(37, 5);
  Push(1, f);
  EXPECT_EQ(other.Read(37, 3000), Forwarded(f, 1));

  // With forwarding disabled, the same close must leave the context with no timer and no socket.
  setting.share.bef_enable = 0;
  Bef_CloseServerStream("Change setting");
  EXPECT_EQ(Bef_GetCtx()->timer, 0u) << "disabled: no reconnect";
  EXPECT_EQ(Bef_GetCtx()->socket, nullptr);
}

TEST(ForwardingQueue, EmptyAndOversizedFramesAreNotQueued) {
  GAsyncQueue* q = g_async_queue_new();
  // The module works on this queue directly and no thread is started, so anything pushed stays
  // queued until popped here.
  Bef_SetMsgQ(q);
  uint8_t f[BEF_FRAME_MAX + 1] = {};
  // A null frame, a zero length and one byte over BEF_FRAME_MAX are each dropped.
  Bef_PushMsgQ(0, nullptr, 37);
  Bef_PushMsgQ(0, f, 0);
  Bef_PushMsgQ(0, f, BEF_FRAME_MAX + 1);
  EXPECT_EQ(g_async_queue_length(q), 0);
  // Exactly BEF_FRAME_MAX is accepted whole, with byte 6 already set to the tool index 3.
  Bef_PushMsgQ(3, f, BEF_FRAME_MAX);
  BefMsg_t* m = static_cast<BefMsg_t*>(g_async_queue_try_pop(q));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->length, (uint32_t)BEF_FRAME_MAX);
  EXPECT_EQ(m->frame[6], 3);
  g_free(m);
  // Not connected: nothing is taken from the queue.
  Bef_PushMsgQ(3, f, 37);
  Bef_ProcMsgQ(nullptr);
  EXPECT_EQ(g_async_queue_length(q), 1);
}

}  // namespace

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "native/disco.h"
#include "native/threads.h"
#include "tests/support/support.hpp"

namespace {

// At start-up wlan0 does not have the access point's address yet; the Wi-Fi
// discovery socket must still be there when the address comes.
TEST(DiscoBind, WlanSocketBindsToAnAddressTheMachineDoesNotHaveYet) {
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  Threads_Init();
  DiscoConfig_t c = Disco_GetConfig();
  c.port = (uint16_t)(40000 + getpid() % 20000);
  c.ethBind = INADDR_LOOPBACK;
  c.wlanBind = 0xC0000201;  // 192.0.2.1, a documentation address no interface has
  Disco_SetConfig(&c);
  Disco_Init();
  EXPECT_GE(discoCtxWlan.sock, 0);
  EXPECT_GE(discoCtxEth.sock, 0);
}

}  // namespace

namespace {

uint32_t BoundAddr(int sock) {
  sockaddr_in a{};
  socklen_t l = sizeof a;
  if (getsockname(sock, (sockaddr*)&a, &l) != 0) return 0xFFFFFFFFu;
  return ntohl(a.sin_addr.s_addr);
}

uint32_t MulticastIf(int sock) {
  in_addr a{};
  socklen_t l = sizeof a;
  if (getsockopt(sock, IPPROTO_IP, IP_MULTICAST_IF, &a, &l) != 0) return 0xFFFFFFFFu;
  return ntohl(a.s_addr);
}

// The demo's QTD_DISCO_IFACE_ADDR holds both discovery sockets to that
// address: they listen there only and every scan leaves from it.
TEST(DiscoBind, PinnedAddressHoldsBothSocketsAndTheirScans) {
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  Threads_Init();
  setenv("QTD_DISCO_IFACE_ADDR", "127.0.0.1", 1);
  DiscoConfig_t c = Disco_GetConfig();
  c.port = (uint16_t)(40000 + getpid() % 20000);
  c.ethBind = 0;
  c.wlanBind = 0xC0000201;  // 192.0.2.1, as the access point's address would be
  Disco_SetConfig(&c);
  Disco_Init();
  unsetenv("QTD_DISCO_IFACE_ADDR");
  ASSERT_GE(discoCtxEth.sock, 0);
  ASSERT_GE(discoCtxWlan.sock, 0);
  ASSERT_EQ((uint32_t)INADDR_LOOPBACK, BoundAddr(discoCtxEth.sock));
  ASSERT_EQ((uint32_t)INADDR_LOOPBACK, BoundAddr(discoCtxWlan.sock));
  ASSERT_EQ((uint32_t)INADDR_LOOPBACK, MulticastIf(discoCtxEth.sock));
  ASSERT_EQ((uint32_t)INADDR_LOOPBACK, MulticastIf(discoCtxWlan.sock));

  // A listener in the group on loopback hears both scans, each from 127.0.0.1.
  int l = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(l, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in g{};
  g.sin_family = AF_INET;
  g.sin_port = htons(c.port);
  g.sin_addr.s_addr = htonl(c.group);
  ASSERT_EQ(0, bind(l, (sockaddr*)&g, sizeof g));
  ip_mreq m{};
  m.imr_multiaddr.s_addr = htonl(c.group);
  m.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, setsockopt(l, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m));
  timeval tv{2, 0};
  setsockopt(l, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  EXPECT_EQ(0, Disco_Send_ScanReq(0));
  for (int i = 0; i < 2; i++) {
    uint8_t buf[64];
    sockaddr_in from{};
    socklen_t fl = sizeof from;
    ASSERT_EQ(4, recvfrom(l, buf, sizeof buf, 0, (sockaddr*)&from, &fl)) << "scan " << i;
    EXPECT_EQ((uint32_t)INADDR_LOOPBACK, ntohl(from.sin_addr.s_addr)) << "scan " << i;
  }
  close(l);
}

}  // namespace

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

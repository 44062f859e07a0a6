// QTD_DISCO_IFACE_ADDR: the demo runs discovery on loopback, and only there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/integration/tools_env.hpp"

namespace {

class DiscoSeam : public tools_env::ToolsEnv {};

TEST_F(DiscoSeam, ScansGoToTheNamedInterfaceAndOtherJoinsAreIgnored) {
  AddTool("A1", 4, 1500);
  ASSERT_TRUE(sim.Start());
  setenv("QTD_DISCO_IFACE_ADDR", "127.0.0.1", 1);
  test::UseDevice(&dev);
  Debug_Init();
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  Threads_Init();
  DiscoConfig_t c = Disco_GetConfig();
  c.port = port;
  c.wlanBind = tools_env::Ip("127.0.0.2");
  Disco_SetConfig(&c);
  Disco_Init();
  ASSERT_GE(discoCtxEth.sock, 0);
  // A later join elsewhere (the network services on a machine's own eth0)
  // leaves discovery where it is.
  EXPECT_EQ(0, Disco_Join_McGroup(discoCtxEth.sock, tools_env::Ip("10.255.255.1")));

  int calls = 0;
  ASSERT_TRUE(Until([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return ToolManager_GetDiscoToolsLen() == 1;
  }, 5000));
  EXPECT_GT(sim.ScansHeard(1), 0);
}

TEST_F(DiscoSeam, AnAddressThatIsNoneIsRefusedWithALogLine) {
  setenv("QTD_DISCO_IFACE_ADDR", "lo", 1);
  test::UseDevice(&dev);
  Debug_Init();
  Threads_Init();
  DiscoConfig_t c = Disco_GetConfig();
  c.port = port;
  c.wlanBind = tools_env::Ip("127.0.0.2");
  Disco_SetConfig(&c);
  Disco_Init();
  Pump();
  bool logged = false;
  for (auto& call : dev.calls) logged |= call.find("QTD_DISCO_IFACE_ADDR is not an IPv4 address: lo") != std::string::npos;
  EXPECT_TRUE(logged);
  // Joins are not pinned then.
  EXPECT_EQ(0, Disco_Join_McGroup(discoCtxEth.sock, tools_env::Ip("127.0.0.1")));
}

}  // namespace

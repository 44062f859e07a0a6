// Discovery and connection over eth0 and wlan0 as the controller has them: a
// network namespace of the controller with veth interfaces eth0 and wlan0, the
// tools in a second namespace on the far side. Needs root.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <thread>

#include "native/common.h"
#include "tests/integration/tools_env.hpp"
#include "tests/support/netns.hpp"

using tools_env::Ip;

namespace {

class ToolsNetns : public tools_env::ToolsEnv {};

}  // namespace

TEST_F(ToolsNetns, ToolsOnEth0AndWlan0AreFoundAndConnectedByInterface) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to create network namespaces (CI runs as root)";
  if (Common_RunWait({"ip", "-V"}) != 0) GTEST_SKIP() << "the ip program (iproute2) is missing";
  test::NetNs ns{""};
  ASSERT_TRUE(ns.Up({{false, "192.168.0.85/24", "eth0"},
                     {false, "192.168.131.1/24", "wlan0"},
                     {true, "192.168.0.20/24", "teth0"},
                     {true, "192.168.131.20/24", "twlan0"}}));
  // The tools answer on the group and port the controller uses, in their namespace.
  toolsim::Options o;
  toolsim::Sim far(o);
  toolsim::ToolSpec a;
  a.name = "wired";
  a.model = 1;
  a.addr = "192.168.0.20";
  a.port = 5020;
  toolsim::ToolSpec b;
  b.name = "wireless";
  b.model = 4;
  b.firmware = 1500;
  b.addr = "192.168.131.20";
  b.port = 5020;
  ASSERT_EQ(1, far.Add(a));
  ASSERT_EQ(2, far.Add(b));
  bool started = false;
  std::thread([&] { started = test::NetNs::Enter(ns.far()) && far.Start(); }).join();
  ASSERT_TRUE(started);

  ASSERT_TRUE(test::NetNs::Enter(ns.ctl()));
  test::UseDevice(&dev);
  Debug_Init();
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  Threads_Init();
  Disco_Init();  // the defaults: eth0 socket on any address, wlan0 socket on 192.168.131.1
  ASSERT_GE(discoCtxEth.sock, 0);
  ASSERT_GE(discoCtxWlan.sock, 0);
  ASSERT_EQ(0, Disco_Join_McGroup(discoCtxEth.sock, Ip("192.168.0.85")));
  ASSERT_EQ(0, Disco_Join_McGroup(discoCtxWlan.sock, Ip("192.168.131.1")));

  auto netIfOf = [&](int n) {
    int di = ToolManager_FindDiscoTdx_ByMac(far.Mac(n).data());
    if (di < 0) return -1;
    g_mutex_lock(&discoTools.mutex);
    int r = (int)ToolManager_GetDiscoTool(di)->netIf;
    g_mutex_unlock(&discoTools.mutex);
    return r;
  };
  int calls = 0;
  ASSERT_TRUE(Until([&] {
    if (calls++ % 20 == 0) {
      EXPECT_EQ(0, Disco_Send_ScanReq(1));
    }
    return netIfOf(1) == NETIF_ETH && netIfOf(2) == NETIF_WLAN;
  }));
  EXPECT_TRUE(far.ScansHeard(1) > 0 && far.ScansHeard(2) > 0);

  for (int n = 1; n <= 2; n++) {
    ASSERT_EQ(0, ToolManager_MoveTool_DiscoToReg(ToolManager_FindDiscoTdx_ByMac(far.Mac(n).data())));
    std::string connected = "update_regtools " + std::to_string(n - 1) + " 3";
    ASSERT_TRUE(Until([&] { return Saw(connected); }));
  }
  g_mutex_lock(&regTools.mutex);
  EXPECT_EQ((uint32_t)NETIF_ETH, ToolManager_GetRegTool(0)->netIf);
  EXPECT_EQ((uint32_t)NETIF_WLAN, ToolManager_GetRegTool(1)->netIf);
  EXPECT_EQ(Ip("192.168.131.20"), ToolManager_GetRegTool(1)->ip);
  g_mutex_unlock(&regTools.mutex);
  EXPECT_EQ(MBUS_OK, Modbus_Read(1, 3000, 4, 1));

  // The Wi-Fi link goes down: only the tool on wlan0 is dismissed.
  ToolManager_DismissTool_ByNetIf(NETIF_WLAN);
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, State(1));
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
  far.Stop();
}

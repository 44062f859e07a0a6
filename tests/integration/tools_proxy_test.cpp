// The Modbus proxy: a real Modbus client (mbpoll) reads and writes a tool's
// registers through the controller while the screens' own reads go on.
#include <poll.h>

#include <atomic>
#include <thread>

#include "native/common.h"
#include "native/graph.h"
#include "native/mbus_proxy.h"
#include "native/setting.h"
#include "tests/integration/tools_env.hpp"
#include "tests/support/ports.hpp"

using tools_env::ToolsEnv;

namespace {

// Runs one mbpoll request; answerSecs is how long it waits for the answer.
int Mbpoll(const std::vector<std::string>& args, uint16_t port, std::string* out, const char* answerSecs = "10") {
  std::vector<std::string> argv = {"mbpoll", "-m", "tcp", "-0", "-1", "-o", answerSecs, "-p", std::to_string(port)};
  argv.insert(argv.end(), args.begin(), args.end());
  return Common_RunWait(argv, nullptr, out);
}

}  // namespace

TEST_F(ToolsEnv, ProxyRelaysAClientsRequestsBesideTheScreens) {
  if (Common_RunWait({"mbpoll", "-V"}) < 0) GTEST_SKIP() << "mbpoll is not installed (scripts/install-deps.sh)";
  AddTool("first", 1);
  AddTool("second", 2);
  sim.SetReg(2, 252, 7);
  sim.SetReg(2, 3000, 99);
  sim.SetReg(1, 252, 1);
  StartAll();
  DiscoverAndRegisterAll();
  uint16_t port = test::FreeTcpPorts(2);
  ASSERT_NE(0, port);
  get_setting()->share.proxy_enable = 1;
  get_setting()->share.proxy_port = port;
  ASSERT_EQ(0, start_proxy());
  ASSERT_TRUE(Proxy_IsListening());

  // The event port takes a client and relays nothing. (Checked before any
  // client of the proxy port: that client's leaving closes both sessions.)
  int ev = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons((uint16_t)(port + 1));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, connect(ev, (sockaddr*)&sa, sizeof sa));
  const uint8_t req[] = {0, 1, 0, 0, 0, 6, 0, 3, 0, 252, 0, 1};
  ASSERT_EQ((ssize_t)sizeof req, write(ev, req, sizeof req));
  pollfd p{ev, POLLIN, 0};
  EXPECT_EQ(0, poll(&p, 1, 300));
  close(ev);

  // A screen keeps reading the same tool meanwhile.
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0}, reads{0};
  std::thread screen([&] {
    while (!stop) {
      if (Modbus_Read(1, 252, 1, 1) != MBUS_OK || Modbus_GetData(1, 252) != 7) bad++;
      if (Modbus_Read(1, 3000, 1, 1) != MBUS_OK || Modbus_GetData(1, 3000) != 99) bad++;
      reads++;
      g_usleep(1000);  // as a screen does: the proxy gets the tool between reads
    }
  });
  struct Join {
    std::atomic<bool>& stop;
    std::thread& t;
    ~Join() {
      stop = true;
      if (t.joinable()) t.join();
    }
  } join{stop, screen};
  for (int round = 0; round < 3; round++) {
    std::string out;
    ASSERT_EQ(0, Mbpoll({"-a", "1", "-r", "252", "-c", "1", "127.0.0.1"}, port, &out));
    EXPECT_NE(std::string::npos, out.find("[252]: \t7")) << out;
    out.clear();
    ASSERT_EQ(0, Mbpoll({"-a", "1", "-t", "3", "-r", "3000", "127.0.0.1"}, port, &out));
    EXPECT_NE(std::string::npos, out.find("[3000]: \t99")) << out;
    ASSERT_EQ(0, Mbpoll({"-a", "1", "-r", "4004", "127.0.0.1", std::to_string(round + 2)}, port, nullptr));
    EXPECT_EQ(round + 2, sim.Reg(2, 4004));
  }
  // Unit identifier 0 is the first tool; 2 is no tool and gets no answer.
  std::string out;
  ASSERT_EQ(0, Mbpoll({"-a", "0", "-r", "252", "127.0.0.1"}, port, &out));
  EXPECT_NE(std::string::npos, out.find("[252]: \t1")) << out;
  EXPECT_NE(0, Mbpoll({"-a", "2", "-r", "252", "127.0.0.1"}, port, nullptr, "0.5"));
  stop = true;
  screen.join();
  EXPECT_EQ(0, bad.load());
  EXPECT_GT(reads.load(), 0);
  auto log = sim.Accesses(2);  // the client's requests reached the tool unchanged
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const toolsim::Access& a) { return a.fn == 4 && a.addr == 3000 && a.unit == 1; }));

  // Graphs that would share the command connection are refused while it is on.
  EXPECT_EQ(3, Graph_EnableCB_ByTdx(0));
  ASSERT_EQ(0, stop_proxy());
  EXPECT_FALSE(Proxy_IsListening());
  EXPECT_NE(0, Mbpoll({"-a", "1", "-r", "252", "127.0.0.1"}, port, nullptr, "0.5"));
}

TEST_F(ToolsEnv, ProxyStartsWithTheServiceThreadWhenEnabled) {
  uint16_t port = test::FreeTcpPorts(2);
  get_setting()->share.proxy_enable = 1;
  get_setting()->share.proxy_port = port;
  StartAll();  // thread "N" starts it
  ASSERT_TRUE(toolsim::Sim::WaitFor([] { return Proxy_IsListening(); }, 15000));
  stop_proxy();
}

// The netlink watch and interface addresses against a real kernel, in a network
// namespace of the test's own (veth pairs named eth0 and wlan0). Needs root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "native/common.h"
#include "native/debug.h"
#include "native/ethernet.h"
#include "native/net.h"
#include "native/setting.h"
#include "native/threads.h"
#include "tests/support/programs.hpp"
#include "tests/support/support.hpp"
#include "tests/unit/net_fixture.hpp"

namespace {

class Netns {
 public:
  Netns() : name_("qtdnet" + std::to_string(getpid())) {
    ok_ = Common_RunWait({"ip", "netns", "add", name_}) == 0;
  }
  ~Netns() {
    if (ok_) Common_RunWait({"ip", "netns", "del", name_});
  }
  bool ok() const { return ok_; }
  // Runs body in a child process that has entered the namespace; the
  // child's failures are printed there and fail the test here.
  void Run(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(("/var/run/netns/" + name_).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) _exit(3);
      close(fd);
      body();
      fflush(stdout);
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "in the namespace: see the failures above";
  }

 private:
  std::string name_;
  bool ok_ = false;
};

int Ip(std::vector<std::string> args) {
  args.insert(args.begin(), "ip");
  return Common_RunWait(args);
}

// True when want appears in calls in this order (other calls may lie between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& want) {
  size_t i = 0;
  for (const auto& c : calls)
    if (i < want.size() && c == want[i]) i++;
  return i == want.size();
}

class NetlinkNs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getuid() != 0) GTEST_SKIP() << "network namespaces need root";
    if (!ns.ok()) GTEST_SKIP() << "cannot create a network namespace here";
  }
  test::TempDir dir;
  Netns ns;
};

TEST_F(NetlinkNs, LinkAndAddressChangesOfEth0DriveTheDhcpClientAndTheGroup) {
  ns.Run([&] {
    ASSERT_EQ(Ip({"link", "add", "eth0", "type", "veth", "peer", "name", "peer0"}), 0);
    ASSERT_EQ(Ip({"link", "add", "wlan0", "type", "veth", "peer", "name", "peer1"}), 0);
    test::UseStandIns(dir.path());
    test::WriteStandIn(dir.path(), "dhcpcd", "echo $$ > '" + dir.path() + "/dhcpcd.pid'; exec sleep 30");
    nettest::RecordDeps();
    setting.network.dhcp = 1;
    Net_SetupThreads();
    Threads_SetConsumer(LOOP_HOSTAPD, nullptr);  // access-point starts stay queued
    Threads_Init();
    g_usleep(200000);  // the route socket opens on thread "G"

    // Interface up without carrier: the cable is out.
    ASSERT_EQ(Ip({"link", "set", "eth0", "up"}), 0);
    EXPECT_TRUE(nettest::WaitFor([] { return InOrder(nettest::Calls(), {"dismiss 1", "leave 1"}); }, 3000))
        << testing::PrintToString(nettest::Calls());
    // Carrier: the client starts.
    ASSERT_EQ(Ip({"link", "set", "peer0", "up"}), 0);
    EXPECT_TRUE(nettest::WaitFor([&] { return g_file_test((dir / "dhcpcd.pid").c_str(), G_FILE_TEST_EXISTS); }, 3000));
    EXPECT_EQ(test::StandInCalls(dir.path(), "dhcpcd"), std::vector<std::string>{"-B eth0"});
    // The address the client got: the group is joined on it.
    nettest::ClearCalls();
    ASSERT_EQ(Ip({"addr", "add", "10.9.8.7/24", "dev", "eth0"}), 0);
    EXPECT_TRUE(nettest::WaitFor([] { return InOrder(nettest::Calls(), {"join 1 10.9.8.7"}); }, 3000))
        << testing::PrintToString(nettest::Calls());
    // Interface down: the client ends and the group is left.
    pid_t client = (pid_t)atoi(test::ReadFile(dir / "dhcpcd.pid").c_str());
    nettest::ClearCalls();
    ASSERT_EQ(Ip({"link", "set", "eth0", "down"}), 0);
    EXPECT_TRUE(nettest::WaitFor([] { return InOrder(nettest::Calls(), {"leave 1"}); }, 3000));
    EXPECT_TRUE(nettest::WaitFor([&] { return kill(client, 0) != 0; }, 3000)) << "the client was stopped";

    // wlan0 up queues the access-point start.
    ASSERT_EQ(Ip({"link", "set", "wlan0", "up"}), 0);
    NetMsg_t* m = static_cast<NetMsg_t*>(g_async_queue_timeout_pop(Net_GetMsgQ(), 3000000));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, (uint32_t)NET_MSG_RUN_HOSTAPD);
    g_free(m);
  });
}

TEST_F(NetlinkNs, InterfaceAddressesNetmaskMacAndEth0Gateway) {
  ns.Run([&] {
    ASSERT_EQ(Ip({"link", "add", "eth0", "address", "02:00:00:00:00:07", "type", "veth", "peer", "name", "peer0"}), 0);
    ASSERT_EQ(Ip({"link", "add", "wlan0", "address", "02:00:00:00:00:08", "type", "veth", "peer", "name", "peer1"}), 0);
    ASSERT_EQ(Ip({"addr", "add", "10.9.8.7/24", "dev", "eth0"}), 0);
    ASSERT_EQ(Ip({"addr", "add", "192.168.131.1/24", "dev", "wlan0"}), 0);
    test::UseStandIns(dir.path());
    test::WriteStandIn(dir.path(), "route",
                       "printf 'Kernel IP routing table\\n"
                       "Destination Gateway Genmask Flags Metric Ref Use Iface\\n"
                       "0.0.0.0 10.9.8.1 0.0.0.0 UG 0 0 0 eth0\\n"
                       "10.9.8.0 0.0.0.0 255.255.255.0 U 0 0 0 eth0\\n'");
    IfAddr_t eth{}, wlan{};
    EXPECT_EQ(get_ifaddr("eth0", &eth), 0);
    EXPECT_EQ(nettest::Dotted(eth.ip), "10.9.8.7");
    EXPECT_EQ(nettest::Dotted(eth.netmask), "255.255.255.0");
    EXPECT_EQ(nettest::Dotted(eth.gateway), "10.9.8.1");
    EXPECT_EQ(eth.mac[5], 7);
    EXPECT_EQ(get_ifaddr("wlan0", &wlan), 0);
    EXPECT_EQ(nettest::Dotted(wlan.ip), "192.168.131.1");
    EXPECT_EQ(nettest::Dotted(wlan.gateway), "10.9.8.1") << "always eth0's gateway";
    EXPECT_EQ(wlan.mac[0], 2);
    EXPECT_EQ(wlan.mac[5], 8);
    EXPECT_EQ(get_ifaddr("eth0", nullptr), -1);
  });
}

}  // namespace

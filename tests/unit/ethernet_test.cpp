#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "native/debug.h"
#include "native/ethernet.h"
#include "native/net.h"
#include "native/setting.h"
#include "native/threads.h"
#include "tests/support/programs.hpp"
#include "tests/support/support.hpp"
#include "tests/unit/net_fixture.hpp"

namespace {

// Builds netlink messages as the kernel sends them.
class NlBuf {
 public:
  // Appends one message with an ifinfomsg payload; the type defaults to RTM_NEWLINK but can be any
  // type, and every setter returns the buffer so a whole receive is built in one chained
  // expression.
  NlBuf& Link(int index, unsigned flags, uint16_t type = RTM_NEWLINK) {
    size_t at = Begin(type, sizeof(ifinfomsg));
    ifinfomsg* ifi = (ifinfomsg*)NLMSG_DATA((nlmsghdr*)&buf[at]);
    ifi->ifi_family = AF_UNSPEC;
    ifi->ifi_index = index;
    ifi->ifi_flags = flags;
    return *this;
  }
  NlBuf& Addr(int index, std::vector<const char*> addrs, uint8_t family = AF_INET) {
    size_t at = Begin(RTM_NEWADDR, sizeof(ifaddrmsg));
    ((ifaddrmsg*)NLMSG_DATA((nlmsghdr*)&buf[at]))->ifa_index = (uint32_t)index;
    ((ifaddrmsg*)NLMSG_DATA((nlmsghdr*)&buf[at]))->ifa_family = family;
    for (const char* a : addrs) {
      in_addr in;
      inet_aton(a, &in);
      Attr(at, IFA_LABEL, "eth0", 5);
      Attr(at, IFA_ADDRESS, &in, 4);
    }
    return *this;
  }
  // A header with a 4-byte payload, enough for types the parser only steps over or stops at; as
  // RTM_NEWLINK it is too short for an ifinfomsg and must yield no event.
  NlBuf& Plain(uint16_t type) {
    Begin(type, 4);
    return *this;
  }
  const void* data() const { return buf.data(); }
  size_t size() const { return buf.size(); }
  std::vector<char> buf;

 private:
  // Pads each message to NLMSG_SPACE, as the kernel aligns them, and resize zero-fills the new
  // bytes, but nlmsg_len holds the unpadded length; the offset is returned instead of a pointer
  // because a later resize may move the vector.
  size_t Begin(uint16_t type, size_t payload) {
    size_t at = buf.size();
    buf.resize(at + NLMSG_SPACE(payload));
    nlmsghdr* nh = (nlmsghdr*)&buf[at];
    nh->nlmsg_len = NLMSG_LENGTH(payload);
    nh->nlmsg_type = type;
    return at;
  }
  // After appending an aligned attribute, the pointer to the owning header is taken again from its
  // offset and its length is stretched to the end of the buffer, so the message covers all of its
  // attributes.
  void Attr(size_t at, uint16_t type, const void* data, size_t len) {
    size_t a = buf.size();
    buf.resize(a + RTA_SPACE(len));
    rtattr* rta = (rtattr*)&buf[a];
    rta->rta_type = type;
    rta->rta_len = RTA_LENGTH(len);
    memcpy(RTA_DATA(rta), data, len);
    ((nlmsghdr*)&buf[at])->nlmsg_len = (uint32_t)(buf.size() - at);
  }
};

// A length of 0 means the whole buffer; any other value lets a test cut the receive short, as a
// truncated read would.
std::vector<std::string> Parse(const NlBuf& b, size_t len = 0) {
  std::vector<std::string> out;
  Net_ParseNlinkRoute(
      b.data(), len ? len : b.size(),
      [](const NlinkRouteEvent_t* ev, void* user) {
        std::string s = ev->type == RTM_NEWLINK ? "link " : "addr ";
        s += std::to_string(ev->ifindex);
        if (ev->type == RTM_NEWLINK) s += " flags " + std::to_string(ev->flags);
        for (int i = 0; i < ev->naddr; i++) s += " " + nettest::Dotted(ev->addrs[i]);
        static_cast<std::vector<std::string>*>(user)->push_back(s);
      },
      &out);
  return out;
}

TEST(NetlinkParser, ReadsLinkAndAddressMessagesOfOneReceive) {
  NlBuf b;
  b.Link(2, IFF_UP | IFF_RUNNING).Addr(3, {"10.1.2.3", "10.1.2.4"}).Plain(RTM_NEWROUTE).Link(4, 0);
  // 65 is IFF_UP (1) plus IFF_RUNNING (64); the RTM_NEWROUTE in between produces no event and does
  // not stop the ones after it.
  EXPECT_EQ(Parse(b), (std::vector<std::string>{"link 2 flags 65", "addr 3 10.1.2.3 10.1.2.4", "link 4 flags 0"}));
}

TEST(NetlinkParser, StopsAtDoneSkipsErrorsAndIncompleteMessages) {
  struct Case {
    NlBuf buf;
    size_t cut;  // bytes taken off the end
    std::vector<std::string> want;
  };
  std::vector<Case> cases;
  // NLMSG_DONE ends the parse so the later link is never reported, while NLMSG_ERROR is stepped
  // over; cutting 4 bytes leaves the second 32-byte message with 28, fewer than its header claims,
  // so it is dropped.
  cases.push_back({NlBuf().Link(1, 1).Plain(NLMSG_DONE).Link(2, 1), 0, {"link 1 flags 1"}});
  cases.push_back({NlBuf().Plain(NLMSG_ERROR).Link(2, 1), 0, {"link 2 flags 1"}});
  cases.push_back({NlBuf().Link(1, 1).Link(2, 1), 4, {"link 1 flags 1"}});  // second one truncated
  cases.push_back({NlBuf().Addr(5, {"1.2.3.4"}, AF_INET6), 0, {"addr 5"}});  // not IPv4: no address
  cases.push_back({NlBuf().Plain(RTM_NEWLINK), 0, {}});                      // too short for its header
  cases.push_back({NlBuf().Link(1, 1), 0 + sizeof(ifinfomsg) + 1, {}});      // header alone
  for (size_t i = 0; i < cases.size(); i++)
    EXPECT_EQ(Parse(cases[i].buf, cases[i].buf.size() - cases[i].cut), cases[i].want) << "case " << i;
  // With a null callback these calls would crash if any event were reported, so they also prove
  // nothing is called for a null buffer or for 3 bytes, fewer than one netlink header.
  EXPECT_EQ(Net_ParseNlinkRoute(nullptr, 100, nullptr, nullptr), 0);
  EXPECT_EQ(Net_ParseNlinkRoute("abc", 3, nullptr, nullptr), 0);
}

// Only add and remove of the mmcblk1 partition return 1, and each of those queues one drive
// update; the drain shows exactly two.
TEST(Uevents, OnlyMicroSdAddAndRemovePushDriveUpdates) {
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  EXPECT_EQ(Net_HandleKobjEvent("add@/devices/soc0/mmc1/mmc_host/mmc1/mmc1:0001/block/mmcblk1/mmcblk1p1"), 1);
  EXPECT_EQ(Net_HandleKobjEvent("remove@/devices/soc0/block/mmcblk1/mmcblk1p1"), 1);
  EXPECT_EQ(Net_HandleKobjEvent("change@/devices/soc0/block/mmcblk1/mmcblk1p1"), 0);
  EXPECT_EQ(Net_HandleKobjEvent("add@/devices/platform/usb1/1-1"), 0);
  EwDriver_ProcessData();
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"update_drvs", "update_drvs"}));
}

TEST(Gateway, FirstEth0RouteFlaggedUG) {
  const char* table =
      "Kernel IP routing table\n"
      "Destination     Gateway         Genmask         Flags Metric Ref    Use Iface\n"
      "0.0.0.0         10.0.0.1        0.0.0.0         UG    0      0        0 wlan0\n"
      "10.0.0.0        0.0.0.0         255.255.255.0   U     0      0        0 eth0\n"
      "0.0.0.0         192.168.0.1     0.0.0.0         UG    0      0        0 eth0\n"
      "0.0.0.0         192.168.0.9     0.0.0.0         UG    0      0        0 eth0\n";
  uint32_t gw = 0;
  EXPECT_EQ(Net_ParseGateway(table, &gw), 0);
  EXPECT_EQ(nettest::Dotted(gw), "192.168.0.1");
  gw = 7;
  EXPECT_EQ(Net_ParseGateway("0.0.0.0 10.0.0.1 0.0.0.0 UGH 0 0 0 eth0\n", &gw), -1);
  EXPECT_EQ(gw, 7u) << "nothing found leaves the gateway as it was";
}

class Ethernet : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseStandIns(dir.path());
    // The DHCP client stand-in stays up, as the real one, and tells its id.
    test::WriteStandIn(dir.path(), "dhcpcd", "echo $$ > '" + dir.path() + "/dhcpcd.pid'; exec sleep 30");
    nettest::RecordDeps();
    test::UseDevice(&dev);
    Debug_Init();
    Debug_GetFlag()[DBG_BEF] = 1;
    setting.network = SettingNetwork_t{1, 0xC0A80055, 0xFFFFFF00, 0xC0A80001, "corvane", "70916283", 1, 0, 0, 0};
    setting.share.bef_enable = 0;
  }
  void TearDown() override { dhcpd_kill(); }
  // Drains the event queue with stdout captured to keep the trace quiet, returns each recorded
  // call from the prefix onward, and clears the record so the next call sees only new lines.
  std::vector<std::string> Lines(const char* prefix) {
    testing::internal::CaptureStdout();
    EwDriver_ProcessData();
    testing::internal::GetCapturedStdout();
    std::vector<std::string> out;
    for (auto& c : dev.calls)
      if (c.find(prefix) != std::string::npos) out.push_back(c.substr(c.find(prefix)));
    dev.calls.clear();
    return out;
  }
  pid_t DhcpPid() { return (pid_t)atoi(test::ReadFile(dir / "dhcpcd.pid").c_str()); }
  test::TempDir dir;
  test::RecordingDevice dev;
};

// The second link-up while the client runs must not start another one, so dhcpcd is called once
// with "-B eth0"; 0x0A000207 is 10.0.2.7. Losing IFF_RUNNING dismisses, leaves the group, stops
// the client and closes the server stream.
TEST_F(Ethernet, DhcpCableInStartsTheClientCableOutStopsItAndLeaves) {
  Net_OnLinkEvent("eth0", IFF_UP | IFF_RUNNING);
  Net_OnLinkEvent("eth0", IFF_UP | IFF_RUNNING);  // already running: once
  ASSERT_TRUE(nettest::WaitFor([&] { return DhcpPid() > 0; }, 3000));
  EXPECT_EQ(test::StandInCalls(dir.path(), "dhcpcd"), std::vector<std::string>{"-B eth0"});
  pid_t client = DhcpPid();

  uint32_t addrs[] = {0x0A000207};
  Net_OnAddrEvent("eth0", addrs, 1);
  EXPECT_EQ(nettest::Calls(), std::vector<std::string>{"join 1 10.0.2.7"});
  nettest::ClearCalls();

  testing::internal::CaptureStdout();
  Net_OnLinkEvent("eth0", IFF_UP);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(nettest::Calls(), (std::vector<std::string>{"dismiss 1", "leave 1"}));
  EXPECT_NE(kill(client, 0), 0) << "the client was stopped";
  EXPECT_EQ(dhcpd_is_running(), 0);
  EXPECT_EQ(Lines("Close server stream"), std::vector<std::string>{"Close server stream (link down)."});
}

TEST_F(Ethernet, StaticCableInSetsAddressRouteAndJoinsOnTheStaticAddress) {
  setting.network.dhcp = 0;
  Net_OnLinkEvent("eth0", IFF_UP | IFF_RUNNING);
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig"),
            std::vector<std::string>{"eth0 192.168.0.85 netmask 255.255.255.0 up"});
  EXPECT_EQ(test::StandInCalls(dir.path(), "route"), std::vector<std::string>{"add default gw 192.168.0.1"});
  EXPECT_EQ(nettest::Calls(), std::vector<std::string>{"join 1 192.168.0.85"});
  EXPECT_TRUE(test::StandInCalls(dir.path(), "dhcpcd").empty());

  nettest::ClearCalls();
  uint32_t addrs[] = {0xC0A80055};
  Net_OnAddrEvent("eth0", addrs, 1);  // the address event that follows changes nothing
  EXPECT_TRUE(nettest::Calls().empty());

  testing::internal::CaptureStdout();
  Net_OnLinkEvent("eth0", IFF_UP);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(nettest::Calls(), std::vector<std::string>{"leave 1"});
  EXPECT_EQ(Lines("Close server stream"), std::vector<std::string>{"Close server stream (link down)."});
}

// An address of 0 skips ifconfig entirely, and a gateway of 0 still sets the address but adds no
// default route.
TEST_F(Ethernet, StaticAddressZeroLeavesEth0UnconfiguredAndNoGatewayNoRoute) {
  setting.network.dhcp = 0;
  setting.network.ip = 0;
  set_ifconfig_eth0();
  EXPECT_TRUE(test::StandInCalls(dir.path(), "ifconfig").empty());
  setting.network.ip = 0x0A000002;
  setting.network.gateway = 0;
  set_ifconfig_eth0();
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig"),
            std::vector<std::string>{"eth0 10.0.0.2 netmask 255.255.255.0 up"});
  EXPECT_TRUE(test::StandInCalls(dir.path(), "route").empty());
}

// Flags 0, the interface going down, ends the client and the membership just as losing the carrier
// does.
TEST_F(Ethernet, InterfaceDownStopsClientAndLeaves) {
  Net_OnLinkEvent("eth0", IFF_UP | IFF_RUNNING);
  ASSERT_TRUE(nettest::WaitFor([&] { return DhcpPid() > 0; }, 3000));
  Net_OnLinkEvent("eth0", 0);
  EXPECT_NE(kill(DhcpPid(), 0), 0);
  EXPECT_EQ(nettest::Calls(), std::vector<std::string>{"leave 1"});
}

// The decoy runs with argv[0] "dhcpcd" and "eth0", so stopping by name would hit it too; WNOHANG
// returning 0 shows it is still alive after dhcpd_kill.
TEST_F(Ethernet, StoppingTheClientLeavesOtherProcessesOfThatNameAlone) {
  std::string decoy = dir / "dhcpcd-decoy";
  test::WriteFile(decoy, "#!/bin/sh\nexec sleep 30\n");
  chmod(decoy.c_str(), 0755);
  pid_t other = fork();
  if (other == 0) {
    execl(decoy.c_str(), "dhcpcd", "eth0", (char*)nullptr);
    _exit(127);
  }
  Net_OnLinkEvent("eth0", IFF_UP | IFF_RUNNING);
  ASSERT_TRUE(nettest::WaitFor([&] { return DhcpPid() > 0; }, 3000));
  dhcpd_kill();
  EXPECT_NE(kill(DhcpPid(), 0), 0);
  EXPECT_EQ(waitpid(other, nullptr, WNOHANG), 0) << "not ours: still running";
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
}

// wlan0 coming up queues exactly one NET_MSG_RUN_HOSTAPD, and neither eth1 nor an address on wlan0
// starts a client or joins a group.
TEST_F(Ethernet, Wlan0UpQueuesTheAccessPointStartOtherInterfacesAreIgnored) {
  Net_OnLinkEvent("wlan0", IFF_UP);
  Net_OnLinkEvent("eth1", IFF_UP | IFF_RUNNING);
  uint32_t addrs[] = {0x0A000207};
  Net_OnAddrEvent("wlan0", addrs, 1);
  NetMsg_t* m = static_cast<NetMsg_t*>(g_async_queue_try_pop(Net_GetMsgQ()));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->kind, (uint32_t)NET_MSG_RUN_HOSTAPD);
  g_free(m);
  EXPECT_EQ(g_async_queue_try_pop(Net_GetMsgQ()), nullptr);
  EXPECT_TRUE(nettest::Calls().empty());
  EXPECT_TRUE(test::StandInCalls(dir.path(), "dhcpcd").empty());
}

TEST_F(Ethernet, BootBringsEth0UpWithFixedLinkModeAndWlan0WhenTheAdapterIsThere) {
  nettest::WifiDongle() = 0;
  Net_Init();
  Net_AwaitInit();
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig"), std::vector<std::string>{"eth0 up"});
  EXPECT_EQ(test::StandInCalls(dir.path(), "ethtool"),
            std::vector<std::string>{"-s eth0 speed 100 duplex full autoneg on"});
  nettest::WifiDongle() = 1;
  Net_Init();
  Net_AwaitInit();
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig"),
            (std::vector<std::string>{"eth0 up", "eth0 up", "wlan0 192.168.131.1 netmask 255.255.255.0 up"}));
  ifconfig_eth0_down();
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig").back(), "eth0 down");
}

// The boot's bring-up does not hold up its caller (the screen's first pass);
// an interface command asked meanwhile runs after it, as it would have.
TEST_F(Ethernet, BootBringUpRunsAsideAndCommandsAskedMeanwhileFollowIt) {
  nettest::WifiDongle() = 1;
  // ifconfig holds until the test lets it go (10 s at most).
  test::WriteStandIn(dir.path(), "ifconfig",
                     "n=0; while [ ! -e '" + dir.path() + "/go' ] && [ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done");
  Net_Init();
  EXPECT_TRUE(test::StandInCalls(dir.path(), "ethtool").empty()) << "returned only after the bring-up";
  std::thread down([] { ifconfig_eth0_down(); });
  g_usleep(100000);  // the command is asked while eth0 is still coming up
  test::WriteFile(dir.path() + "/go", "");
  down.join();
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig"),
            (std::vector<std::string>{"eth0 up", "wlan0 192.168.131.1 netmask 255.255.255.0 up", "eth0 down"}));
  EXPECT_EQ(test::StandInCalls(dir.path(), "ethtool").size(), 1u);
}

}  // namespace

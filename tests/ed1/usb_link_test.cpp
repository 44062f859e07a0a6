// The earlier edition's USB set-up link against the link simulator: registers
// 267 to 319 read in one request, the Wi-Fi name and passphrase in character
// order, and the write-back in its order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/usb_link.hpp"

namespace {

using Ev = std::vector<std::string>;
using Req = serialsim::RtuSlave::Request;

class Ed1UsbLink : public test::LinkedTool {
 protected:
  void SetUp() override {
    test::LinkedTool::SetUp();
    const uint16_t net[15] = {1, 0, 192, 168, 10, 101, 255, 255, 255, 0, 192, 168, 10, 1, 5000};
    for (int i = 0; i < 15; i++) tool.SetHolding((uint16_t)(267 + i), net[i]);
    for (int i = 0; i < 5; i++) tool.SetHolding((uint16_t)(282 + i), (uint16_t)(0xA0 + i));
    tool.SetHoldingText(287, 16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 characters, no zero
    tool.SetHoldingText(303, 16, "pass phrase 1");
    tool.SetHolding(319, 2);
    memset(&tty_netinfo, 0, sizeof tty_netinfo);
  }
  // The link's events since the last call.
  Ev Events() {
    EwDriver_ProcessData();
    Ev out;
    for (size_t i = seen; i < dev.calls.size(); i++)
      if (dev.calls[i].rfind("debug ", 0) != 0) out.push_back(dev.calls[i]);
    seen = dev.calls.size();
    return out;
  }
  size_t seen = 0;
};

TEST_F(Ed1UsbLink, OneReadOfFiftyThreeRegistersOpensTheFormWithTheStateAlone) {
  Arrive();
  EXPECT_EQ((std::vector<Req>{{3, 267, 53}}), tool.Requests());
  EXPECT_EQ((Ev{"tty 1 0"}), Events());
  EXPECT_EQ(1, tty_netinfo.wifi);
  EXPECT_EQ(0, tty_netinfo.dhcp);
  EXPECT_EQ(101, tty_netinfo.ip[3]);
  EXPECT_EQ(255, tty_netinfo.netmask[2]);
  EXPECT_EQ(1, tty_netinfo.gateway[3]);
  EXPECT_EQ(5000, tty_netinfo.port);
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", std::string(tty_netinfo.ssid, 32));
  EXPECT_STREQ("pass phrase 1", tty_netinfo.passwd);
  EXPECT_EQ(2, tty_netinfo.country);
}

TEST_F(Ed1UsbLink, WriteBackGoesNetworkThenCountryThenNameThenPassphrase) {
  Arrive();
  tty_netinfo.dhcp = 1;
  tty_netinfo.country = 3;
  memset(tty_netinfo.ssid, 0, sizeof tty_netinfo.ssid);
  strcpy(tty_netinfo.ssid, "XYZ");
  ASSERT_EQ(0, tty_xmit_netinfo());
  std::vector<uint16_t> order;
  for (auto& w : tool.Writes()) order.push_back(w.first);
  std::vector<uint16_t> want;
  for (int r = 267; r <= 281; r++) want.push_back((uint16_t)r);
  want.push_back(319);
  for (int r = 287; r <= 318; r++) want.push_back((uint16_t)r);
  EXPECT_EQ(want, order);
  EXPECT_EQ(1, tool.Holding(268));
  EXPECT_EQ(3, tool.Holding(319));
  EXPECT_EQ(0x5859, tool.Holding(287));  // "XY", the first character in the high byte
  EXPECT_EQ(0x5A00, tool.Holding(288));
  EXPECT_EQ(0, tool.Holding(302));
  EXPECT_EQ(('p' << 8) | 'a', tool.Holding(303));
  for (int i = 0; i < 5; i++) EXPECT_EQ(0xA0 + i, tool.Holding((uint16_t)(282 + i))) << "never written";
  // Written back twice, the same: the record is not changed by sending it.
  ASSERT_EQ(0, tty_xmit_netinfo());
  ASSERT_EQ(2 * want.size(), tool.Writes().size());
  EXPECT_EQ(0x5859, tool.Holding(287));
}

TEST_F(Ed1UsbLink, AFailedWriteBackIsReportedAndAShortReadOpensNothing) {
  Arrive();
  tool.DropNext(1);  // the tool misses one write: the write-back fails
  EXPECT_EQ(-1, tty_xmit_netinfo());
  EXPECT_EQ(1u, tool.Requests().size() - 1);
  Leave();
  EXPECT_EQ((Ev{"tty 1 0", "tty 0 0"}), Events());
  tool.SetAnswering(false);
  Arrive();
  EXPECT_EQ(Ev{}, Events()) << "no form without a whole read";
}

}  // namespace

/*
 * Tests the USB hotplug callbacks and the serial set-up link. The link reads a tool's network
 * registers into tty_netinfo when the tool arrives, and tty_xmit_netinfo writes them back. Output
 * goes to a test::RecordingDevice and shows up only after EwDriver_ProcessData drains it, so both
 * helpers drain first. The callbacks get a null context and device, so only the event argument
 * steers them.
 */
#include "native/usb.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "native/bst.h"
#include "sim/serialsim/serialsim.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"
#include "tests/support/usb_link.hpp"

namespace {

// Returns the recorded calls, in order, minus every entry that starts with "debug ".
std::vector<std::string> NonDebug(test::RecordingDevice& dev) {
  EwDriver_ProcessData();
  std::vector<std::string> out;
  for (auto& c : dev.calls)
    if (c.rfind("debug ", 0) != 0) out.push_back(c);
  return out;
}

// True when any debug entry contains text anywhere, so a fragment of a longer log line is enough
// to match.
bool Logged(test::RecordingDevice& dev, const std::string& text) {
  EwDriver_ProcessData();
  for (auto& c : dev.calls)
    if (c.rfind("debug ", 0) == 0 && c.find(text) != std::string::npos) return true;
  return false;
}

using Ev = std::vector<std::string>;

TEST(UsbHotplug, InitRegistersOrLogsWhyNot) {
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  int r = Usb_Init();
  // Usb_Init may fail where libusb or hotplug support is missing; that is accepted as long as one
  // of the known causes was logged.
  if (r != 0) {
    EXPECT_TRUE(Logged(dev, "libusb_init fail") || Logged(dev, "hotplug capabilites are not supported") ||
                Logged(dev, "event fail"));
  }
  // Draining runs libusb's event handling without waiting.
  EXPECT_EQ(EwDriver_ProcessData(), 0);
  EXPECT_EQ(usb_search_vpid(0xFFFF, 0xFFFF), 0);
}

TEST(UsbHotplug, AnyDeviceUpdatesTheDriveList) {
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  // Arrival and removal each give one "update_drvs"; event 7 is neither, so it only logs its
  // number.
  usb_dev_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr);
  usb_dev_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, nullptr);
  usb_dev_hotplug_cb(nullptr, nullptr, (libusb_hotplug_event)7, nullptr);
  EXPECT_EQ(NonDebug(dev), (Ev{"update_drvs", "update_drvs"}));
  EXPECT_TRUE(Logged(dev, "unknown hotplug event : 7"));
}

TEST(UsbHotplug, TrayAdapterArrivalAndRemovalSetTheTrayStatus) {
  bst_init();
  bst_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr);
  EXPECT_EQ(get_bst_status(), BST_ARRIVED);
  bst_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, nullptr);
  EXPECT_EQ(get_bst_status(), BST_LEFT);
}

TEST(UsbHotplug, WifiAdapterBringsUpWlan0OnceItExists) {
  test::TempDir dir;
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  std::string root = test::UseTestRoot(dir.path());
  test::StandIn ifconfig(dir.path(), "ifconfig");
  g_mkdir_with_parents((root + "/proc/net").c_str(), 0755);
  test::WriteFile(root + "/proc/net/wireless",
                  "Inter-| sta-|   Quality        |   Discarded packets\n"
                  " face | tus | link level noise |  nwid  crypt   frag\n"
                  " wlan0: 0000    0.  -256.  -256.       0      0      0\n");
  wifi_dongle_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr);
  EXPECT_EQ(ifconfig.Calls(), (std::vector<std::string>{"wlan0 192.168.131.1 netmask 255.255.255.0 up"}));
}

TEST(UsbHotplug, WifiAdapterWaitForWlan0IsBounded) {
  test::TempDir dir;
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  test::UseTestRoot(dir.path());
  test::StandIn ifconfig(dir.path(), "ifconfig");
  // With no wireless file under the fresh root, the wait for wlan0 ends, no ifconfig runs and the
  // cause is logged.
  wifi_dongle_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr);
  EXPECT_TRUE(ifconfig.Calls().empty());
  EXPECT_TRUE(Logged(dev, "wlan0 did not appear"));
}

// A tool on the USB set-up link with the current edition's registers.
class UsbLinkTest : public test::LinkedTool {
 protected:
  // Registers 306 to 320 hold the numeric network fields. Registers 360 to 375 hold the SSID and
  // 376 to 391 the passphrase, as text. Register 392 holds the country, and 958 becomes the second
  // number of the "tty 1 N" event.
  void SetUp() override {
    test::LinkedTool::SetUp();
    const uint16_t regs[15] = {1, 0, 192, 168, 0, 50, 255, 255, 255, 0, 192, 168, 0, 1, 5000};
    for (int i = 0; i < 15; i++) tool.SetHolding(306 + i, regs[i]);
    tool.SetHoldingText(360, 16, "AB-net");
    tool.SetHoldingText(376, 16, "pass phrase 1");
    tool.SetHolding(392, 2);
    tool.SetHolding(958, 20);
  }
};

TEST_F(UsbLinkTest, ArrivalReadsTheNetworkRegistersAndWritesThemBack) {
  memset(&tty_netinfo, 0, sizeof tty_netinfo);
  Arrive();
  EXPECT_EQ(NonDebug(dev), (Ev{"tty 1 20"}));
  EXPECT_EQ(tty_netinfo.wifi, 1);
  EXPECT_EQ(tty_netinfo.dhcp, 0);
  EXPECT_EQ(tty_netinfo.ip[3], 50);
  EXPECT_EQ(tty_netinfo.netmask[0], 255);
  EXPECT_EQ(tty_netinfo.gateway[3], 1);
  EXPECT_EQ(tty_netinfo.port, 5000);
  // All 32 SSID bytes are compared: 16 registers of two characters each, with the registers past
  // "AB-net" read as zero bytes.
  EXPECT_EQ(std::string(tty_netinfo.ssid, 32), std::string("AB-net") + std::string(26, '\0'));
  EXPECT_STREQ(tty_netinfo.passwd, "pass phrase 1");
  EXPECT_EQ(tty_netinfo.country, 2);

  // The page edits the record; the link sends it back in register order.
  tty_netinfo.dhcp = 1;
  tty_netinfo.ip[3] = 77;
  memset(tty_netinfo.ssid, 0, sizeof tty_netinfo.ssid);
  strcpy(tty_netinfo.ssid, "XYZ");
  tty_netinfo.country = 1;
  // Write-back sends 15 registers from 306, then 33 from 360 to 392, 48 writes in all; for i = 47
  // the expected address is 360 + 32 = 392.
  EXPECT_EQ(tty_xmit_netinfo(), 0);
  auto writes = tool.Writes();
  ASSERT_EQ(writes.size(), 48u);
  for (int i = 0; i < 48; i++) EXPECT_EQ(writes[i].first, i < 15 ? 306 + i : 360 + (i - 15)) << i;
  EXPECT_EQ(tool.Holding(307), 1);
  EXPECT_EQ(tool.Holding(311), 77);
  EXPECT_EQ(tool.Holding(360), 0x5859);  // "XY", first character in the high byte
  // 'Z' fills the high byte of 361 with the terminating zero below it; the memset before strcpy
  // keeps 362 onward at zero.
  EXPECT_EQ(tool.Holding(361), 0x5A00);
  EXPECT_EQ(tool.Holding(362), 0);
  EXPECT_EQ(tool.Holding(376), ('p' << 8) | 'a');
  EXPECT_EQ(tool.Holding(392), 1);

  Leave();
  EXPECT_EQ(NonDebug(dev), (Ev{"tty 1 20", "tty 0 0"}));
  EXPECT_EQ(tty_xmit_netinfo(), 0);  // no tool: nothing is sent
  EXPECT_EQ(tool.Writes().size(), 48u);
}

TEST_F(UsbLinkTest, SecondArrivalReplacesTheLink) {
  Arrive();
  tool.SetHolding(958, 21);
  Arrive();
  // A second arrival announces the new 958 value with no "tty 0" between, and the write-back then
  // goes over the new link as one full set of 48 writes.
  EXPECT_EQ(NonDebug(dev), (Ev{"tty 1 20", "tty 1 21"}));
  EXPECT_EQ(tty_xmit_netinfo(), 0);
  EXPECT_EQ(tool.Writes().size(), 48u);
  Leave();
}

TEST_F(UsbLinkTest, ToolThatDoesNotAnswerIsNotAnnounced) {
  tool.SetAnswering(false);
  Arrive();
  EXPECT_EQ(NonDebug(dev), Ev{});
  // The link stays open; a write-back to a silent tool stops at its first failure.
  EXPECT_EQ(tty_xmit_netinfo(), -1);
  EXPECT_TRUE(Logged(dev, "write of register 306 failed"));
  tool.SetAnswering(true);
  Leave();
  // The unannounced link was still open, so leaving announces "tty 0 0".
  EXPECT_EQ(NonDebug(dev), (Ev{"tty 0 0"}));
}

TEST_F(UsbLinkTest, NoDeviceNodeNoLink) {
  // Without the device node nothing is opened: there is no announcement, and a write-back returns
  // 0 without sending.
  g_unlink((root + "/dev/ttyACM0").c_str());
  Arrive();
  EXPECT_EQ(NonDebug(dev), Ev{});
  EXPECT_EQ(tty_xmit_netinfo(), 0);
  EXPECT_TRUE(tool.Writes().empty());
}

}  // namespace

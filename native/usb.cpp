/*
 * Sets up libusb hotplug callbacks for the Wi-Fi adapters, the tool's USB set-up link, the tray
 * adapter and any other device. Their events are processed on the GUI thread through the driver's
 * pre-drain and wait-descriptor hooks. When the tool's serial port arrives, a Modbus RTU link is
 * opened on the first /dev/ttyACM0..9 found. The mode register and the register runs named by the
 * edition's layout are read into tty_netinfo, and the GUI is told. tty_xmit_netinfo packs
 * tty_netinfo back and writes it register by register. mBusRtuCtx is the one piece of state these
 * paths share.
 */
#include "native/usb.h"

#include <modbus.h>
#include <poll.h>

#include <atomic>
#include <string>

#include "native/bst.h"
#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/model.h"
#include "native/wlan.h"
#include "native/tools.h"

TtyNetInfo_t tty_netinfo;

namespace {

// Set as soon as libusb_init succeeds, even when hotplug is not supported. Until then
// usb_search_vpid answers 0 instead of querying an uninitialised default context.
std::atomic<bool> usbReady{false};
modbus_t* mBusRtuCtx = nullptr;  // the tool's set-up link; GUI thread only

const int kWlanWaitMs = 5000;  // for wlan0 after a Wi-Fi adapter arrived

const TtyLinkLayout_t& Layout() { return *Edition().ttyLink; }

// Takes 15 network words from netWord (wifi, dhcp, 4 ip, 4 netmask, 4 gateway, port), 16 words
// each for SSID and passphrase, and one country word. Each text word gives two characters, high
// byte first: 0x4142 gives 'A' then 'B'.
void NetInfoFromRegs(const uint16_t* regs) {
  const TtyLinkLayout_t& l = Layout();
  const uint16_t* net = regs + l.netWord;
  TtyNetInfo_t& n = tty_netinfo;
  n.wifi = net[0];
  n.dhcp = net[1];
  for (int i = 0; i < 4; i++) {
    n.ip[i] = net[2 + i];
    n.netmask[i] = net[6 + i];
    n.gateway[i] = net[10 + i];
  }
  n.port = net[14];
  for (int i = 0; i < 16; i++) {
    n.ssid[2 * i] = (char)(regs[l.ssidWord + i] >> 8);
    n.ssid[2 * i + 1] = (char)(regs[l.ssidWord + i] & 0xFF);
    n.passwd[2 * i] = (char)(regs[l.pskWord + i] >> 8);
    n.passwd[2 * i + 1] = (char)(regs[l.pskWord + i] & 0xFF);
  }
  n.country = regs[l.countryWord];
}

// Inverse of NetInfoFromRegs. Each character is cast through uint8_t before the shift, so that a
// byte above 0x7f is not sign-extended into the other half of the word.
void NetInfoToRegs(uint16_t* regs) {
  const TtyLinkLayout_t& l = Layout();
  uint16_t* net = regs + l.netWord;
  const TtyNetInfo_t& n = tty_netinfo;
  net[0] = n.wifi;
  net[1] = n.dhcp;
  for (int i = 0; i < 4; i++) {
    net[2 + i] = n.ip[i];
    net[6 + i] = n.netmask[i];
    net[10 + i] = n.gateway[i];
  }
  net[14] = n.port;
  for (int i = 0; i < 16; i++) {
    regs[l.ssidWord + i] = (uint16_t)((uint8_t)n.ssid[2 * i] << 8 | (uint8_t)n.ssid[2 * i + 1]);
    regs[l.pskWord + i] = (uint16_t)((uint8_t)n.passwd[2 * i] << 8 | (uint8_t)n.passwd[2 * i + 1]);
  }
  regs[l.countryWord] = n.country;
}

// Clearing the pointer is what makes tty_xmit_netinfo and tty_write_register see "no tool" and
// return early.
void CloseLink() {
  if (!mBusRtuCtx) return;
  modbus_close(mBusRtuCtx);
  modbus_free(mBusRtuCtx);
  mBusRtuCtx = nullptr;
}

// Waits 100 ms, then takes the lowest-numbered ttyACM node that exists. With none found, it
// returns before CloseLink, so any earlier link stays open.
void TtyArrive() {
  LOG_TRACE(DBG_NETLINK, "ttyACM arrived");
  g_usleep(100000);
  std::string path;
  for (int i = 0; i < 10 && path.empty(); i++) {
    std::string p = Common_Path("/dev/ttyACM" + std::to_string(i));
    if (g_file_test(p.c_str(), G_FILE_TEST_EXISTS)) path = p;
  }
  if (path.empty()) return;
  // One tool at a time: a new arrival replaces the link.
  CloseLink();
  // 115200 baud, no parity, 8 data bits, 1 stop bit; the tool answers as slave 1.
  modbus_t* ctx = modbus_new_rtu(path.c_str(), 115200, 'N', 8, 1);
  if (!ctx) return;
  if (modbus_set_slave(ctx, 1) == -1 || modbus_connect(ctx) == -1) {
    modbus_free(ctx);
    return;
  }
  // The link is kept from here on, even when a read below fails. Register writes still reach the
  // tool, but the GUI is not told it arrived.
  mBusRtuCtx = ctx;
  const TtyLinkLayout_t& l = Layout();
  uint16_t mode = 0;
  uint16_t regs[TTY_LINK_WORDS_MAX] = {};
  // Without a mode register the mode stays 0. A failed mode read leaves the screen closed.
  if (l.modeReg != TOOL_REG_NONE && modbus_read_registers(ctx, l.modeReg, 1, &mode) < 1) return;
  // Only a complete read opens the screen.
  for (int k = 0; k < l.readCount; k++) {
    const TtyLinkBlock_t& b = l.reads[k];
    // Each run lands at regs + b.word. A short read stops the whole arrival, so tty_netinfo keeps
    // its previous contents.
    if (modbus_read_registers(ctx, b.reg, b.count, regs + b.word) < b.count) return;
  }
  NetInfoFromRegs(regs);
  EwDriver_PushMsgQ_TTY(1, mode);
}

void TtyLeft() {
  LOG_TRACE(DBG_NETLINK, "ttyACM left");
  CloseLink();
  EwDriver_PushMsgQ_TTY(0, 0);
}

// The zero time-out keeps the queue drain from blocking. Hotplug callbacks run inside this call,
// on the GUI thread.
void HandleEvents() {
  struct timeval zero = {0, 0};
  libusb_handle_events_timeout_completed(nullptr, &zero, nullptr);
}

// The descriptors that tell of hotplug events, for the GUI thread's wait.
int EventFds(struct pollfd* fds, int max) {
  // Copies at most max descriptors and returns how many; with no list from libusb it returns 0.
  const libusb_pollfd** all = libusb_get_pollfds(nullptr);
  if (!all) return 0;
  int n = 0;
  for (int i = 0; all[i] && n < max; i++) fds[n++] = {all[i]->fd, all[i]->events, 0};
  libusb_free_pollfds(all);
  return n;
}

// Matches any device class. A failure is logged and reported but does not stop the caller's other
// registrations.
bool Register(uint16_t vid, uint16_t pid, libusb_hotplug_event event, libusb_hotplug_callback_fn cb,
              const char* what) {
  int r = libusb_hotplug_register_callback(nullptr, event, LIBUSB_HOTPLUG_NO_FLAGS, vid, pid,
                                           LIBUSB_HOTPLUG_MATCH_ANY, cb, nullptr, nullptr);
  if (r == LIBUSB_SUCCESS) return true;
  LOG_ERR("register %s %s event fail : %s", what, event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? "arrive" : "left",
          libusb_error_name(r));
  return false;
}

}  // namespace

// Returns -1 without hotplug support, but usbReady is already set, so device searches still work.
// In that case the hooks are never installed.
int Usb_Init(void) {
  int r = libusb_init(nullptr);
  if (r < 0) {
    LOG_ERR("libusb_init fail : %s", libusb_error_name(r));
    return -1;
  }
  usbReady = true;
  if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
    LOG_ERR("hotplug capabilites are not supported on this platform");
    return -1;
  }
  struct {
    int vid, pid;
    libusb_hotplug_callback_fn cb;
    const char* what;
  } const rows[] = {
      {USB_VID_WIFI_IPTIME, USB_PID_WIFI_IPTIME, wifi_dongle_hotplug_cb, "wifi(iptime)"},
      {USB_VID_WIFI_TPLINK, USB_PID_WIFI_TPLINK, wifi_dongle_hotplug_cb, "wifi(tplink)"},
      {USB_VID_TOOL, USB_PID_TOOL, tty_hotplug_cb, "wifi(ttyACM)"},
      {BST_VID, BST_PID, bst_hotplug_cb, "RS422(ttyUSB0)"},
      {LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, usb_dev_hotplug_cb, "storage"},
  };
  bool ok = true;
  for (auto& row : rows) {
    // The call comes before "&& ok", so every registration is attempted even after one has failed.
    // The last row matches any vendor and product, so the devices above also reach
    // usb_dev_hotplug_cb.
    ok = Register((uint16_t)row.vid, (uint16_t)row.pid, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, row.cb, row.what) && ok;
    ok = Register((uint16_t)row.vid, (uint16_t)row.pid, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, row.cb, row.what) && ok;
  }
  EwDriver_SetPreDrainHook(HandleEvents);
  EwDriver_SetWaitFdsHook(EventFds);
  return ok ? 0 : -1;
}

// Any arrival or removal asks the GUI to refresh its drive list.
int usb_dev_hotplug_cb(libusb_context*, libusb_device*, libusb_hotplug_event event, void*) {
  if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED || event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT)
    EwDriver_PushMsgQ_UpdateDrvs();
  else
    LOG_ERR("unknown hotplug event : %d", (int)event);
  return 0;
}

int bst_hotplug_cb(libusb_context*, libusb_device*, libusb_hotplug_event event, void*) {
  if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED) {
    LOG_TRACE(DBG_NETLINK, "BST arrived");
    bst_arrive_proc();
  } else if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT) {
    LOG_TRACE(DBG_NETLINK, "BST left");
    bst_left_proc();
  }
  return 0;
}

int wifi_dongle_hotplug_cb(libusb_context*, libusb_device*, libusb_hotplug_event event, void*) {
  if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED) {
    LOG_TRACE(DBG_NETLINK, "Wi-Fi dongle arrived");
    int waited = 0;
    // Polls every 100 ms, at most 50 times, for wlan0 to show in /proc/net/wireless. This blocks
    // the thread handling the event for up to 5 s.
    while (check_wlan_access() != 0 && waited < kWlanWaitMs) {
      g_usleep(100000);
      waited += 100;
    }
    if (check_wlan_access() == 0) Hostapd_Ifup_Wlan();
    else LOG_ERR("wlan0 did not appear within %d ms", kWlanWaitMs);
  } else if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT) {
    LOG_TRACE(DBG_NETLINK, "Wi-Fi dongle left");
    // Tools reached over the WLAN interface (2, NETIF_WLAN) are dismissed before hostapd is
    // stopped.
    ToolManager_DismissTool_ByNetIf(2);
    Hostapd_Kill();
  }
  return 0;
}

int tty_hotplug_cb(libusb_context*, libusb_device*, libusb_hotplug_event event, void*) {
  if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED) TtyArrive();
  else if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT) TtyLeft();
  return 0;
}

// Zeroes the block, fills it from tty_netinfo, then writes each run one register per request in
// layout order. A failure leaves the earlier registers already written.
int tty_xmit_netinfo(void) {
  if (!mBusRtuCtx) return 0;
  const TtyLinkLayout_t& l = Layout();
  uint16_t regs[TTY_LINK_WORDS_MAX] = {};
  NetInfoToRegs(regs);
  for (int k = 0; k < l.writeCount; k++) {
    const TtyLinkBlock_t& b = l.writes[k];
    for (int i = 0; i < b.count; i++) {
      if (modbus_write_register(mBusRtuCtx, b.reg + i, regs[b.word + i]) == -1) {
        // The tool no longer answers: the other writes would each wait out a time-out.
        LOG_ERR("write of register %d failed : %s", b.reg + i, modbus_strerror(errno));
        return -1;
      }
    }
  }
  return 0;
}

int tty_write_register(int reg, uint16_t value) {
  if (!mBusRtuCtx) return 1;
  if (modbus_write_register(mBusRtuCtx, reg, value) == -1) {
    LOG_ERR("write of register %d failed : %s", reg, modbus_strerror(errno));
    return -1;
  }
  return 0;
}

int usb_search_vpid(uint16_t vendor, uint16_t product) {
  if (!usbReady) return 0;
  libusb_device** list = nullptr;
  ssize_t n = libusb_get_device_list(nullptr, &list);
  if (n < 0) {
    LOG_ERR("get device list error : %s", libusb_error_name((int)n));
    return 0;
  }
  int found = 0;
  // Stops at the first matching device. A device whose descriptor cannot be read is skipped. The
  // list is freed with its devices unreferenced.
  for (ssize_t i = 0; i < n && !found; i++) {
    struct libusb_device_descriptor desc;
    int r = libusb_get_device_descriptor(list[i], &desc);
    if (r < 0) {
      LOG_ERR("failed to get device descriptor : %s", libusb_error_name(r));
      continue;
    }
    found = desc.idVendor == vendor && desc.idProduct == product;
  }
  libusb_free_device_list(list, 1);
  return found;
}

// 1 when either supported Wi-Fi adapter is on the bus.
int is_wifi_dongle_connected(void) {
  return usb_search_vpid(USB_VID_WIFI_IPTIME, USB_PID_WIFI_IPTIME) ||
         usb_search_vpid(USB_VID_WIFI_TPLINK, USB_PID_WIFI_TPLINK);
}

// USB hotplug (Wi-Fi adapter, tray adapter, a tool on its USB set-up link,
// storage) and the tool's set-up link: Modbus RTU over the tool's CDC serial port.
#pragma once

#include <libusb.h>

#include <cstdint>

// The tool's network set-up, as read over its USB set-up link (the registers
// of the current edition's tools in brackets; Edition().ttyLink says where
// they lie). The SSID and passphrase hold text in character order; on the
// wire each register carries two characters, the first in the high byte.
struct TtyNetInfo_t {
  uint16_t wifi;        // (306) 1 on, 0 off
  uint16_t dhcp;        // (307) 1 DHCP, 0 static
  uint16_t ip[4];       // (308..311) most significant byte first
  uint16_t netmask[4];  // (312..315)
  uint16_t gateway[4];  // (316..319)
  uint16_t port;        // (320)
  char ssid[32];        // (360..375) NUL-padded
  char passwd[32];      // (376..391) NUL-padded
  uint16_t country;     // (392)
};
static_assert(sizeof(TtyNetInfo_t) == 96, "48 registers");

// A run of registers of the set-up link and where it lies in the link's block
// of words.
struct TtyLinkBlock_t {
  uint16_t reg;  // first register
  uint16_t count;
  uint16_t word;  // its first word in the block
};

// The registers of a tool's set-up link: the block is read in the runs of
// reads (after the mode register, when there is one) and written back one
// register a request in the runs of writes, in their order. The network
// fields (wifi to port, 15 words), SSID and passphrase (16 words each) and
// country lie in the block from the words named.
#define TTY_LINK_WORDS_MAX 64
struct TtyLinkLayout_t {
  uint16_t modeReg;  // read first, the link's mode; TOOL_REG_NONE: none (mode 0)
  uint16_t words;    // at most TTY_LINK_WORDS_MAX
  const TtyLinkBlock_t* reads;
  int readCount;
  const TtyLinkBlock_t* writes;
  int writeCount;
  uint16_t netWord, ssidWord, pskWord, countryWord;
};

extern TtyNetInfo_t tty_netinfo;

enum {
  USB_VID_WIFI_IPTIME = 0x0BDA,
  USB_PID_WIFI_IPTIME = 0xB812,
  USB_VID_WIFI_TPLINK = 0x2357,
  USB_PID_WIFI_TPLINK = 0x0115,
  USB_VID_TOOL = 0x0483,
  USB_PID_TOOL = 0x5740,
};

// Initialises libusb and registers the hotplug callbacks; their events are
// handled in the GUI thread at the start of each queue drain. 0, or -1.
int Usb_Init(void);

int usb_dev_hotplug_cb(libusb_context* ctx, libusb_device* dev, libusb_hotplug_event event, void* data);
int bst_hotplug_cb(libusb_context* ctx, libusb_device* dev, libusb_hotplug_event event, void* data);
int wifi_dongle_hotplug_cb(libusb_context* ctx, libusb_device* dev, libusb_hotplug_event event, void* data);
int tty_hotplug_cb(libusb_context* ctx, libusb_device* dev, libusb_hotplug_event event, void* data);

// Writes tty_netinfo back to the tool; 0 (also without a tool), -1 when a write failed.
int tty_xmit_netinfo(void);
// Writes one register of the tool on the set-up link: 0, 1 when no tool is
// attached, -1 when the write failed.
int tty_write_register(int reg, uint16_t value);
int is_wifi_dongle_connected(void);
// 1 when a device with these ids is on the bus, else 0.
int usb_search_vpid(uint16_t vendor, uint16_t product);

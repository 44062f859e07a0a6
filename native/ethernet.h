// Ethernet eth0, the netlink route and uevent watches, and interface addresses.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>

struct IfAddr_t {
  uint32_t ip;  // host order
  uint32_t netmask;
  uint32_t gateway;  // eth0's default gateway
  uint8_t mac[6];
};

#define NLINK_GROUP_MASK 17  // link changes and IPv4 address changes
#define NLINK_MAX_ADDRS 8

// One link or IPv4 address message of the route socket.
struct NlinkRouteEvent_t {
  uint16_t type;  // RTM_NEWLINK (16) or RTM_NEWADDR (20)
  int32_t ifindex;
  uint32_t flags;  // link flags (RTM_NEWLINK)
  int naddr;       // address attributes (RTM_NEWADDR), host order
  uint32_t addrs[NLINK_MAX_ADDRS];
};

void ifconfig_eth0_up(void);
void ifconfig_eth0_down(void);
// Brings eth0 up, and wlan0 with a Wi-Fi adapter, on a thread of its own and
// returns at once. Returns 0.
int Net_Init(void);
// Waits until the bring-up of Net_Init is done (at once on its own thread);
// the interface commands call it first.
void Net_AwaitInit(void);
void dhcpd_run(void);
void dhcpd_kill(void);
int dhcpd_is_running(void);
void set_ifconfig_eth0(void);

int Net_OpenNlink_Route(void);
int Net_OpenNlink_Kobj(void);
gboolean Net_RecvCB_NlinkRoute(GIOChannel* channel, GIOCondition condition, gpointer data);
gboolean Net_RecvCB_NlinkKobj(GIOChannel* channel, GIOCondition condition, gpointer data);

// Walks the netlink messages of one receive; calls fn for each new-link and
// new-address message. Returns the number of such messages.
typedef void (*NlinkRouteFn)(const NlinkRouteEvent_t* ev, void* user);
int Net_ParseNlinkRoute(const void* buf, size_t len, NlinkRouteFn fn, void* user);
// What a link or address event of an interface does.
void Net_OnLinkEvent(const char* ifname, uint32_t flags);
void Net_OnAddrEvent(const char* ifname, const uint32_t* addrs, int naddr);
// One uevent message: 1 when it reported the micro SD card (and was pushed).
int Net_HandleKobjEvent(const char* msg);

int get_ifaddr(const char* ifname, IfAddr_t* addr);
// The gateway column of the first eth0 route flagged UG in "route -n" output.
int Net_ParseGateway(const char* routeOutput, uint32_t* gateway);

/*
 * Drives the eth0 and wlan0 interfaces from kernel netlink messages and reads their addresses
 * back. Net_Init starts a bring-up thread, and every eth0 command first waits for it through
 * Net_AwaitInit, so commands issued during start-up run after it. Two netlink sockets are watched
 * on service loops. Route messages become link and address events that start or stop dhcpcd, set a
 * static address, or join and leave the multicast group, as the settings direct. Uevents about the
 * micro SD card push a driver update. The dhcpcd state is shared under dhcpLock, and get_ifaddr
 * gathers the address, netmask, gateway and MAC from getifaddrs, "route -n" and an ioctl.
 */
#include "native/ethernet.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "native/bef.h"
#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/net.h"
#include "native/net_deps.h"
#include "native/setting.h"
#include "native/threads.h"
#include "native/wlan.h"

namespace {

// One open netlink socket, with the GLib channel and watch that deliver its reads to a loop's
// context; fd stays -1 until OpenNlink succeeds.
struct NlinkSock {
  int fd = -1;
  GIOChannel* channel = nullptr;
  GSource* watch = nullptr;
};

NlinkSock nLinkRoute;
NlinkSock nLinkKobj;

// Guards is_dhcpd_run and dhcpdPid together, so run, kill and the state query always see a
// matching pair.
GMutex dhcpLock;
int is_dhcpd_run = 0;
pid_t dhcpdPid = -1;

// The interfaces are brought up at start on a thread of their own, so the
// screen's first pass does not wait for the commands; the interface commands
// wait for it, so that they still run in the order asked.
GMutex bringUpLock;
// Broadcast when BringUp clears bringUp; waiters in Net_Init and Net_AwaitInit recheck bringUp
// under bringUpLock after each wake.
GCond bringUpDone;
GThread* bringUp = nullptr;  // while it runs

// Net_Init holds bringUpLock while it creates this thread and stores its handle, so by the time
// ifconfig_eth0_up here takes the lock in Net_AwaitInit, bringUp already equals this thread and it
// does not wait on itself.
gpointer BringUp(gpointer) {
  ifconfig_eth0_up();
  if (Net_Deps()->isWifiDongleConnected()) Hostapd_Ifup_Wlan();
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bringUpLock);
  bringUp = nullptr;
  g_cond_broadcast(&bringUpDone);
  return nullptr;
}

std::string Dotted(uint32_t a) {
  char buf[16];
  snprintf(buf, sizeof buf, "%u.%u.%u.%u", (a >> 24) & 0xff, (a >> 16) & 0xff, (a >> 8) & 0xff, a & 0xff);
  return buf;
}

// Opens a netlink socket and binds it to the groups in NLINK_GROUP_MASK, then attaches a read
// watch to the given loop's context so that cb runs there. On failure it returns -1 with the
// socket closed; on success s holds the fd, channel and watch.
int OpenNlink(NlinkSock* s, int protocol, const char* what, GIOFunc cb, int loop) {
  int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    LOG_ERR("netlink %s socket open fail : %s", what, strerror(errno));
    return -1;
  }
  struct sockaddr_nl sa;
  memset(&sa, 0, sizeof sa);
  sa.nl_family = AF_NETLINK;
  sa.nl_groups = NLINK_GROUP_MASK;
  if (bind(fd, (struct sockaddr*)&sa, sizeof sa) < 0) {
    LOG_ERR("netlink %s socket bind error : %s", what, strerror(errno));
    close(fd);
    return -1;
  }
  s->fd = fd;
  s->channel = g_io_channel_unix_new(fd);
  s->watch = g_io_create_watch(s->channel, G_IO_IN);
  // The double cast lets a GIOFunc fill the GSourceFunc slot, which is what GLib's IO watches
  // expect.
  g_source_set_callback(s->watch, (GSourceFunc)(void*)cb, nullptr, nullptr);
  g_source_attach(s->watch, Threads_GetContext(loop));
  return 0;
}

// Events for an index that no longer has a name are dropped. Any type other than RTM_NEWLINK is
// treated as an address event, because the parser passes on only these two types.
void HandleRouteEvent(const NlinkRouteEvent_t* ev, void*) {
  char name[IF_NAMESIZE] = "";
  if (!if_indextoname((unsigned)ev->ifindex, name)) return;
  if (ev->type == RTM_NEWLINK) {
    LOG_TRACE(DBG_NETLINK, "Netlink RTM_NEWLINK : %s", name);
    Net_OnLinkEvent(name, ev->flags);
  } else {
    LOG_TRACE(DBG_NETLINK, "Netlink event RTM_NEWADDR : %s", name);
    Net_OnAddrEvent(name, ev->addrs, ev->naddr);
  }
}

}  // namespace

// Waits for the start-up bring-up, then raises eth0; when the edition's ethtool flag is set, it
// also pins the link to 100 Mbit full duplex with autonegotiation.
void ifconfig_eth0_up(void) {
  Net_AwaitInit();
  LOG_TRACE(DBG_NETLINK, "ifup eth0");
  Common_RunWait({"ifconfig", "eth0", "up"});
  if (Edition().ethtool) Common_RunWait({"ethtool", "-s", "eth0", "speed", "100", "duplex", "full", "autoneg", "on"});
}

void ifconfig_eth0_down(void) {
  Net_AwaitInit();
  LOG_TRACE(DBG_NETLINK, "ifdown eth0");
  Common_RunWait({"ifconfig", "eth0", "down"});
}

// Waits for any earlier bring-up to end, so two never run at once. The handle in bringUp is only
// compared and never joined, which is why it is unreffed at once.
int Net_Init(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bringUpLock);
  while (bringUp) g_cond_wait(&bringUpDone, &bringUpLock);
  bringUp = g_thread_new("ifup", BringUp, nullptr);
  g_thread_unref(bringUp);  // it ends on its own
  return 0;
}

// Returns at once when no bring-up is running, or when it is called from the bring-up thread
// itself, which would otherwise wait for its own end.
void Net_AwaitInit(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bringUpLock);
  while (bringUp && bringUp != g_thread_self()) g_cond_wait(&bringUpDone, &bringUpLock);
}

// Starts dhcpcd only once; a call made while the flag is set does nothing.
void dhcpd_run(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&dhcpLock);
  if (!is_dhcpd_run) {
    // In the foreground as our own child, so that it is stopped by its id.
    dhcpdPid = Common_RunDetached({"dhcpcd", "-B", "eth0"});
    is_dhcpd_run = 1;
  }
}

// Takes the pid and clears the state under the lock, but stops the child outside the lock, so the
// wait of up to 2000 given to Common_StopChild does not block the other dhcp calls.
void dhcpd_kill(void) {
  pid_t pid = -1;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&dhcpLock);
    if (is_dhcpd_run) {
      pid = dhcpdPid;
      dhcpdPid = -1;
      is_dhcpd_run = 0;
    }
  }
  if (pid > 0) Common_StopChild(pid, 2000);
}

int dhcpd_is_running(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&dhcpLock);
  return is_dhcpd_run;
}

// A stored address of 0 leaves eth0 unchanged; a gateway of 0 means no default route is added.
void set_ifconfig_eth0(void) {
  const SettingNetwork_t& net = setting.network;
  if (net.ip == 0) return;
  Common_RunWait({"ifconfig", "eth0", Dotted(net.ip), "netmask", Dotted(net.netmask), "up"});
  if (net.gateway != 0) Common_RunWait({"route", "add", "default", "gw", Dotted(net.gateway)});
}

// For eth0, a down interface drops DHCP and multicast. An up interface acts on IFF_RUNNING: in
// DHCP mode it starts dhcpcd while the link runs, and otherwise also dismisses eth0's tools and
// closes the server stream; in static mode it sets the address and joins the group. For wlan0, up
// queues a hostapd start, and down leaves the group only if hostapd was running.
void Net_OnLinkEvent(const char* ifname, uint32_t flags) {
  bool up = flags & IFF_UP;
  bool running = flags & IFF_RUNNING;
  NetDeps_t* deps = Net_Deps();
  if (strcmp(ifname, "eth0") == 0) {
    if (!up) {
      LOG_TRACE(DBG_NETLINK, "%s interface down, kill dhcpd & leave MC group", ifname);
      dhcpd_kill();
      deps->leaveMcGroup(NET_IF_ETH0);
      return;
    }
    LOG_TRACE(DBG_NETLINK, "%s interface up", ifname);
    if (setting.network.dhcp == 1) {
      LOG_TRACE(DBG_NETLINK, "dhcp");
      if (running) {
        LOG_TRACE(DBG_NETLINK, "link up, run dhcpd");
        dhcpd_run();
      } else {
        LOG_TRACE(DBG_NETLINK, "link down, kill dhcpd & leave MC group");
        deps->dismissToolByNetIf(NET_IF_ETH0);
        dhcpd_kill();
        deps->leaveMcGroup(NET_IF_ETH0);
        Bef_CloseServerStream("link down");
      }
    } else {
      LOG_TRACE(DBG_NETLINK, "static");
      if (running) {
        LOG_TRACE(DBG_NETLINK, "link up, set static address & join MC group");
        set_ifconfig_eth0();
        deps->joinMcGroup(NET_IF_ETH0, setting.network.ip);
      } else {
        LOG_TRACE(DBG_NETLINK, "link down, leave MC group");
        deps->leaveMcGroup(NET_IF_ETH0);
        Bef_CloseServerStream("link down");
      }
    }
  } else if (strcmp(ifname, "wlan0") == 0) {
    if (up) {
      LOG_TRACE(DBG_NETLINK, "%s interface up, run hostapd", ifname);
      Net_PushMsgQ_RunHostapd();
    } else {
      LOG_TRACE(DBG_NETLINK, "%s interface down, kill hostapd & leave MC group", ifname);
      if (Hostapd_GetRunState()) deps->leaveMcGroup(NET_IF_WLAN0);
      Hostapd_Kill();
    }
  }
}

// In DHCP mode eth0 joins the multicast group once for each IPv4 address in the message; static
// eth0 and wlan0 leave the joining to the link event.
void Net_OnAddrEvent(const char* ifname, const uint32_t* addrs, int naddr) {
  if (strcmp(ifname, "eth0") == 0) {
    if (setting.network.dhcp == 1) {
      for (int i = 0; i < naddr; i++) {
        uint32_t a = addrs[i];
        LOG_TRACE(DBG_NETLINK, "%s DHCP : %d.%d.%d.%d", ifname, (a >> 24) & 0xff, (a >> 16) & 0xff, (a >> 8) & 0xff,
                  a & 0xff);
        Net_Deps()->joinMcGroup(NET_IF_ETH0, a);
      }
    } else {
      LOG_TRACE(DBG_NETLINK, "%s STATIC : wait RTM_NEWLINK", ifname);
    }
  } else if (strcmp(ifname, "wlan0") == 0) {
    LOG_TRACE(DBG_NETLINK, "%s : wait RTM_NEWLINK", ifname);
  }
}

// Stops at NLMSG_DONE and skips error messages, other types and messages too short for their
// header. For RTM_NEWADDR it keeps only AF_INET IFA_ADDRESS attributes of at least 4 bytes, up to
// NLINK_MAX_ADDRS, in host order. A null fn only counts the messages.
int Net_ParseNlinkRoute(const void* buf, size_t len, NlinkRouteFn fn, void* user) {
  if (!buf || len < sizeof(struct nlmsghdr)) return 0;
  int count = 0;
  int left = (int)len;
  for (const struct nlmsghdr* nh = (const struct nlmsghdr*)buf; NLMSG_OK(nh, left); nh = NLMSG_NEXT(nh, left)) {
    if (nh->nlmsg_type == NLMSG_DONE) break;
    if (nh->nlmsg_type == NLMSG_ERROR) continue;
    NlinkRouteEvent_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = nh->nlmsg_type;
    if (nh->nlmsg_type == RTM_NEWLINK) {
      if (nh->nlmsg_len < NLMSG_LENGTH(sizeof(struct ifinfomsg))) continue;
      const struct ifinfomsg* ifi = (const struct ifinfomsg*)NLMSG_DATA(nh);
      ev.ifindex = ifi->ifi_index;
      ev.flags = ifi->ifi_flags;
    } else if (nh->nlmsg_type == RTM_NEWADDR) {
      if (nh->nlmsg_len < NLMSG_LENGTH(sizeof(struct ifaddrmsg))) continue;
      const struct ifaddrmsg* ifa = (const struct ifaddrmsg*)NLMSG_DATA(nh);
      ev.ifindex = (int32_t)ifa->ifa_index;
      if (ifa->ifa_family == AF_INET) {
        int rtl = (int)IFA_PAYLOAD(nh);
        for (const struct rtattr* rta = IFA_RTA(ifa); RTA_OK(rta, rtl); rta = RTA_NEXT(rta, rtl)) {
          if (rta->rta_type != IFA_ADDRESS || RTA_PAYLOAD(rta) < 4 || ev.naddr >= NLINK_MAX_ADDRS) continue;
          uint32_t a;
          memcpy(&a, RTA_DATA(rta), 4);
          ev.addrs[ev.naddr++] = ntohl(a);
        }
      }
    } else {
      continue;
    }
    count++;
    if (fn) fn(&ev, user);
  }
  return count;
}

gboolean Net_RecvCB_NlinkRoute(GIOChannel* channel, GIOCondition, gpointer) {
  // Aligned so that the received bytes can be read as nlmsghdr in place.
  alignas(struct nlmsghdr) char buf[4096];
  ssize_t n = recv(g_io_channel_unix_get_fd(channel), buf, sizeof buf, 0);
  if (n < 0) {
    LOG_ERR("netlink socket read fail : %s", strerror(errno));
    return G_SOURCE_CONTINUE;
  }
  // 16 bytes is the size of one nlmsghdr; shorter reads hold no message. Each path returns
  // G_SOURCE_CONTINUE, so errors never remove the watch.
  if (n < 16) return G_SOURCE_CONTINUE;
  Net_ParseNlinkRoute(buf, (size_t)n, HandleRouteEvent, nullptr);
  return G_SOURCE_CONTINUE;
}

// Acts only on messages that name mmcblk1p1 and contain "add" or "remove"; a null message returns
// 0.
int Net_HandleKobjEvent(const char* msg) {
  if (!msg || !strstr(msg, "mmcblk1p1")) return 0;
  if (!strstr(msg, "add") && !strstr(msg, "remove")) return 0;
  EwDriver_PushMsgQ_UpdateDrvs();
  return 1;
}

gboolean Net_RecvCB_NlinkKobj(GIOChannel* channel, GIOCondition, gpointer) {
  // The one spare byte lets a full 4096-byte read still be terminated at buf[n].
  char buf[4097];
  ssize_t n = recv(g_io_channel_unix_get_fd(channel), buf, 4096, 0);
  if (n < 0) {
    fprintf(stderr, "recvmsg(): %s\n", strerror(errno));
    return G_SOURCE_CONTINUE;
  }
  buf[n] = '\0';
  Net_HandleKobjEvent(buf);
  return G_SOURCE_CONTINUE;
}

int Net_OpenNlink_Route(void) {
  // Route messages are handled on the netlink loop, while uevents are handled on the micro SD
  // loop.
  return OpenNlink(&nLinkRoute, NETLINK_ROUTE, "route", Net_RecvCB_NlinkRoute, LOOP_NETLINK);
}

int Net_OpenNlink_Kobj(void) {
  return OpenNlink(&nLinkKobj, NETLINK_KOBJECT_UEVENT, "kobj", Net_RecvCB_NlinkKobj, LOOP_MICROSD);
}

int Net_ParseGateway(const char* routeOutput, uint32_t* gateway) {
  if (!routeOutput) return -1;
  gchar** lines = g_strsplit(routeOutput, "\n", -1);
  int rc = -1;
  for (gchar** l = lines; *l && rc != 0; l++) {
    const char* line = *l;
    if (!strstr(line, "eth0")) continue;
    const char* ug = line;
    bool flagged = false;
    // "UG" counts only when a space or tab follows it, so a flag such as "UGH" is passed over.
    while ((ug = strstr(ug, "UG")) != nullptr) {
      if (ug[2] == ' ' || ug[2] == '\t') {
        flagged = true;
        break;
      }
      ug += 2;
    }
    if (!flagged) continue;
    gchar** fields = g_strsplit_set(line, " \t", -1);
    int col = 0;
    for (gchar** f = fields; *f; f++) {
      if (!**f) continue;
      if (++col == 2) {
        struct in_addr in;
        if (inet_aton(*f, &in)) {
          *gateway = ntohl(in.s_addr);
          rc = 0;
        }
        break;
      }
    }
    g_strfreev(fields);
    break;  // only the first such line counts
  }
  g_strfreev(lines);
  return rc;
}

// Takes ip and netmask from the last IPv4 entry named ifname, the gateway from "route -n" (always
// eth0's), and the MAC from SIOCGIFHWADDR. A failed getifaddrs or route run gives -1, but the
// later steps still run; fields that are not found keep their old values.
int get_ifaddr(const char* ifname, IfAddr_t* addr) {
  if (!addr || !ifname) return -1;
  int rc = 0;
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    LOG_ERR("getifaddrs error : %s", strerror(errno));
    rc = -1;
  } else {
    for (struct ifaddrs* i = list; i; i = i->ifa_next) {
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || strcmp(i->ifa_name, ifname) != 0) continue;
      addr->ip = ntohl(((struct sockaddr_in*)i->ifa_addr)->sin_addr.s_addr);
      if (i->ifa_netmask) addr->netmask = ntohl(((struct sockaddr_in*)i->ifa_netmask)->sin_addr.s_addr);
    }
    freeifaddrs(list);
  }

  std::string out;
  if (Common_RunWait({"route", "-n"}, nullptr, &out) < 0) {
    LOG_ERR("popen error : %s", "route could not be run");
    rc = -1;
  } else {
    Net_ParseGateway(out.c_str(), &addr->gateway);
  }

  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    LOG_ERR("netlink socket open fail : %s", strerror(errno));
    return -1;
  }
  struct ifreq ifr;
  memset(&ifr, 0, sizeof ifr);
  g_strlcpy(ifr.ifr_name, ifname, sizeof ifr.ifr_name);
  if (ioctl(fd, SIOCGIFHWADDR, &ifr) == 0) memcpy(addr->mac, ifr.ifr_hwaddr.sa_data, 6);
  close(fd);
  return rc;
}

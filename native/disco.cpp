/*
 * Runs tool discovery over two UDP sockets, one for Ethernet and one for Wi-Fi. Each is bound to
 * the configured port and watched on its own service loop. Disco_Init opens both from the config,
 * which Disco_SetConfig must set beforehand, or pins both to one address when QTD_DISCO_IFACE_ADDR
 * is set. Scans and searches go to the multicast group on both sockets. Each received datagram
 * passes through Disco_HandleDatagram, which decodes the tool description and either hands it to
 * the tool manager or, for some advertise causes, drops a registered tool's connections and queues
 * a Modbus reconnect. Only one multicast membership is remembered at a time.
 */
#include "native/disco.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/mbus.h"
#include "native/threads.h"

// Both contexts start with sock -1, so a send made before Disco_Init fails in SendAll with EBADF.
DiscoCtx_t discoCtxEth = {-1, nullptr, nullptr, {}};
DiscoCtx_t discoCtxWlan = {-1, nullptr, nullptr, {}};

namespace {

// Disco_SetConfig replaces this as a whole. OpenSocket and Disco_Join_McGroup read it when they
// are called, so a change made after Disco_Init only affects later joins.
DiscoConfig_t config = {0xEF424D2Bu /* 239.66.77.43 */, DISCO_PORT, 0, 0xC0A88301u /* 192.168.131.1 */};

// The one remembered multicast membership (the last joined).
struct {
  // valid is set only after IP_ADD_MEMBERSHIP succeeds. Disco_Leave_McGroup clears it whether or
  // not the drop worked.
  bool valid;
  struct ip_mreq mreq;
} mcGroupInfo;

// Demo and test seam: QTD_DISCO_IFACE_ADDR names the one interface address
// (host order here) that discovery runs on: both sockets are bound to it and
// send through it; joins elsewhere are ignored.
uint32_t pinnedIfAddr = 0;

// The pinned address from QTD_DISCO_IFACE_ADDR, or 0 when it is unset or not
// an IPv4 address (logged).
uint32_t ReadPinnedAddr() {
  const char* pin = getenv("QTD_DISCO_IFACE_ADDR");
  if (!pin || !*pin) return 0;
  struct in_addr a;
  if (inet_pton(AF_INET, pin, &a) == 1 && a.s_addr != 0) return ntohl(a.s_addr);
  LOG_ERR("QTD_DISCO_IFACE_ADDR is not an IPv4 address: %s", pin);
  return 0;
}

// Scans leave through the pinned interface only.
void SendThroughPinned(int sock) {
  // Does nothing unless pinned. Disco_Init uses it on the Wi-Fi socket, which does not join the
  // group when pinned, so that socket's requests still leave through the pinned address.
  if (sock < 0 || !pinnedIfAddr) return;
  struct in_addr iface;
  iface.s_addr = htonl(pinnedIfAddr);
  if (setsockopt(sock, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) < 0)
    LOG_ERR("set multicast interface fail : %s", g_strerror(errno));
}

// Wire fields are big-endian; for example, bytes 0x12 0x34 give 0x1234.
uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

uint32_t DiscoFlag() { return Debug_GetFlag()[DBG_DISCO]; }

// Fills dest with the group and port, opens the socket, binds it to bindAddr on the discovery port
// and attaches a G_IO_IN watch to the context of the given loop. Failures of the socket, the bind
// or the loop lookup return -1, while failed options are only logged. Its log lines name
// Disco_Init as the function, since that is the caller.
int OpenSocket(DiscoCtx_t* c, const char* name, uint32_t bindAddr, int loop, GSourceFunc cb) {
  c->dest = {};
  c->dest.sin_family = AF_INET;
  c->dest.sin_port = htons(config.port);
  c->dest.sin_addr.s_addr = htonl(config.group);
  c->sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (c->sock < 0) {
    Debug_WriteLog(1, "%s.%d : fail to create %s socket, %s", "Disco_Init", __LINE__, name, g_strerror(errno));
    return -1;
  }
  // With loopback off, the group's datagrams sent from this socket are not delivered back to this
  // host.
  unsigned char off = 0;
  if (setsockopt(c->sock, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off) < 0)
    Debug_WriteLog(1, "%s.%d : fail to disable multicast loop , %s", "Disco_Init", __LINE__, g_strerror(errno));
  int on = 1;
  // SO_REUSEADDR lets the Ethernet and Wi-Fi sockets bind the same port; when pinned, they even
  // bind the same address and port.
  if (setsockopt(c->sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0)
    Debug_WriteLog(1, "%s.%d : fail to set reuse address, %s", "Disco_Init", __LINE__, g_strerror(errno));
  // The access point's address arrives on wlan0 only when the access point
  // starts, after start-up: bind to it before it exists.
  if (bindAddr != 0 && setsockopt(c->sock, IPPROTO_IP, IP_FREEBIND, &on, sizeof on) < 0)
    Debug_WriteLog(1, "%s.%d : fail to set free bind, %s", "Disco_Init", __LINE__, g_strerror(errno));
  struct sockaddr_in local {};
  local.sin_family = AF_INET;
  local.sin_port = htons(config.port);
  local.sin_addr.s_addr = htonl(bindAddr);
  // A bindAddr of 0 binds to any address, which is the Ethernet default.
  if (bind(c->sock, reinterpret_cast<struct sockaddr*>(&local), sizeof local) < 0) {
    Debug_WriteLog(1, "%s.%d : fail to bind, %s", "Disco_Init", __LINE__, g_strerror(errno));
    close(c->sock);
    c->sock = -1;
    return -1;
  }
  GMainContext* ctx = Threads_GetContext(loop);
  if (!ctx) {
    LOG_ERR("no loop for %s", name);
    return -1;
  }
  c->channel = g_io_channel_unix_new(c->sock);
  c->watch = g_io_create_watch(c->channel, G_IO_IN);
  // No user data is passed to the callback; each callback finds its context through the two
  // globals above.
  g_source_set_callback(c->watch, cb, nullptr, nullptr);
  g_source_attach(c->watch, ctx);
  return 0;
}

// A datagram is sent in a single sendto, so any byte count other than len counts as failure, and
// errno is left as the call set it.
bool SendAll(int sock, const struct sockaddr_in* dest, const uint8_t* data, int len) {
  if (sock < 0) {
    errno = EBADF;
    return false;
  }
  ssize_t n = sendto(sock, data, (size_t)len, MSG_NOSIGNAL, reinterpret_cast<const struct sockaddr*>(dest), sizeof *dest);
  return n == len;
}

// Advertise causes 1, 2 and 4: reconnect both connections of a registered tool.
void Reconnect(const DiscoInfo_t* info, uint8_t cause, uint32_t netIf) {
  // The registered-tools mutex is held for the whole search and update. g_autoptr releases it on
  // break or on return.
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int n = ToolManager_GetRegToolsLen(0);
  for (int tdx = 0; tdx < n && tdx < REGTOOLS_MAX; tdx++) {
    RegTool_t* t = ToolManager_GetRegTool(tdx);
    // Tools are matched by MAC alone, and the first match ends the loop.
    if (memcmp(t->mac, info->mac, 6) != 0) continue;
    // The watch and both connections are dropped first. The fields are then refreshed from the
    // advertisement, the tool is marked connecting, the GUI is told it disconnected, and a connect
    // is queued for Modbus.
    ToolManager_RemoveWatch(t);
    ToolManager_FreeCommandConn(t);
    ToolManager_FreeEventConn(t);
    t->missCnt = 0;
    t->fwVersion = info->fwVersion;
    t->cause = cause;
    g_strlcpy(t->reportedName, info->name, sizeof t->reportedName);
    t->modelNumber = info->modelNumber;
    t->ip = info->ip;
    t->port = info->port;
    t->busy = info->busy;
    t->netIf = netIf;
    t->state = TOOL_STATE_CONNECTING;
    EwDriver_PushMsgQ_SetDisconnFlag(tdx, 1);
    Modbus_MsgQ_Push_Connect(tdx);
    break;
  }
}

gboolean Recv(DiscoCtx_t* c, uint32_t netIf) {
  uint8_t buf[DISCO_RECV_MAX];
  // With MSG_DONTWAIT, a wake that has no datagram returns -1 and the watch stays. recv cuts a
  // datagram longer than DISCO_RECV_MAX bytes to that size.
  ssize_t n = recv(c->sock, buf, sizeof buf, MSG_DONTWAIT);
  if (n < 0) return G_SOURCE_CONTINUE;
  Debug_WriteLog(DiscoFlag(), netIf == NETIF_ETH ? "recv disco from eth" : "recv disco from wlan");
  Disco_HandleDatagram(buf, (int)n, netIf);
  return G_SOURCE_CONTINUE;
}

}  // namespace

void Disco_SetConfig(const DiscoConfig_t* c) {
  // A null config is ignored. Call this before Disco_Init if the sockets are to use the new
  // values.
  if (c) config = *c;
}

DiscoConfig_t Disco_GetConfig(void) { return config; }

int Disco_Init(void) {
  // Bind addresses: the pinned address for both sockets, or else ethBind (0 means any address) and
  // wlanBind.
  pinnedIfAddr = ReadPinnedAddr();
  OpenSocket(&discoCtxEth, "discoCtxEth", pinnedIfAddr ? pinnedIfAddr : config.ethBind, LOOP_DISCO_ETH,
             (GSourceFunc)(void*)Disco_RecvCB_FromEth);
  OpenSocket(&discoCtxWlan, "discoCtxWlan", pinnedIfAddr ? pinnedIfAddr : config.wlanBind, LOOP_DISCO_WLAN,
             (GSourceFunc)(void*)Disco_RecvCB_FromWlan);
  // When pinned, only the Ethernet socket joins the group. Later joins for any other address are
  // turned away by Disco_Join_McGroup.
  if (pinnedIfAddr) {
    Disco_Join_McGroup(discoCtxEth.sock, pinnedIfAddr);
    SendThroughPinned(discoCtxWlan.sock);
  }
  return 0;
}

gboolean Disco_RecvCB_FromEth(GIOChannel*, GIOCondition, gpointer) { return Recv(&discoCtxEth, NETIF_ETH); }
gboolean Disco_RecvCB_FromWlan(GIOChannel*, GIOCondition, gpointer) { return Recv(&discoCtxWlan, NETIF_WLAN); }

void Disco_DecodeInfo(const uint8_t* w, DiscoInfo_t* info) {
  memset(info, 0, sizeof *info);
  // The name is at most the first 16 bytes, cut at a NUL; for example, the bytes "A/B" followed by
  // 0x01 become "A_B_". The memset supplies the terminator.
  size_t len = strnlen(reinterpret_cast<const char*>(w), 16);
  for (size_t i = 0; i < len; i++) {
    unsigned char ch = w[i];
    // The name names a folder later: no separators, no control characters.
    info->name[i] = (ch < 0x20 || ch == 0x7f || ch == '/') ? '_' : (char)ch;
  }
  // After the 16-byte name come the model at offset 16, IPv4 address at 20, port at 24, MAC at 26,
  // busy at 32, firmware at 33 and type at 35, 36 bytes in all.
  info->modelNumber = Be32(w + 16);
  info->ip = Be32(w + 20);
  info->port = Be16(w + 24);
  memcpy(info->mac, w + 26, 6);
  info->busy = w[32];
  info->fwVersion = Be16(w + 33);
  info->modelType = w[35];
}

void Disco_HandleDatagram(const uint8_t* data, int length, uint32_t netIf) {
  if (!data || length < DISCO_HEADER_LEN) return;
  // The first two bytes are not checked here; the type is the big-endian word at offset 2.
  uint16_t type = Be16(data + 2);
  DiscoInfo_t info;
  switch (type) {
    case DISCO_SCAN_REQ:
    case DISCO_SEARCH_REQ:
      Debug_WriteLog(DiscoFlag(), "recv disco req (%d) from other controller", type);
      return;
    case DISCO_SCAN_ACK:
    case DISCO_SEARCH_ACK:
      // An ack is the 4-byte header plus the 36-byte description, 40 bytes in all; a shorter one
      // is dropped without a log line.
      if (length < DISCO_ACK_LEN) return;
      Disco_DecodeInfo(data + 4, &info);
      Debug_WriteLog(DiscoFlag(), type == DISCO_SCAN_ACK ? "scan ack %d.%d.%d.%d" : "search ack %d.%d.%d.%d",
                     (int)(info.ip >> 24) & 255, (int)(info.ip >> 16) & 255, (int)(info.ip >> 8) & 255,
                     (int)info.ip & 255);
      ToolManager_UpdateToolState_ByDisco(&info, 0, netIf);
      return;
    case DISCO_ADVERTISE: {
      // An advertise has one cause byte at offset 4 before the description, hence a length of 41
      // and the offset 5.
      if (length < DISCO_ADVERTISE_LEN) return;
      uint8_t cause = data[4];
      Disco_DecodeInfo(data + 5, &info);
      Debug_WriteLog(DiscoFlag(), "advertise %d.%d.%d.%d (%d)", (int)(info.ip >> 24) & 255,
                     (int)(info.ip >> 16) & 255, (int)(info.ip >> 8) & 255, (int)info.ip & 255, cause);
      // Causes 3 and 5 update state the way an ack does, passing the cause along. Causes 1, 2 and
      // 4 force a reconnect. Any other cause is logged and dropped.
      if (cause < 1 || cause > 5) {
        Debug_WriteLog(1, "invalid advertise cuase (0x%02x)", cause);
        return;
      }
      if (cause == 3 || cause == 5)
        ToolManager_UpdateToolState_ByDisco(&info, cause, netIf);
      else
        Reconnect(&info, cause, netIf);
      return;
    }
    default: Debug_WriteLog(1, "%s.%d : invalid message type, 0x%x", __func__, __LINE__, type); return;
  }
}

// With keepAlive set, the tool manager's keep-alive passes over discovered and registered tools
// run before the scan goes out.
int Disco_Send_ScanReq(int keepAlive) {
  if (keepAlive) {
    ToolManager_KeepAlive_DiscoTools();
    ToolManager_KeepAlive_RegTools();
  }
  Debug_WriteLog(DiscoFlag(), "send disco scan");
  // The request is the 4-byte header alone, with DISCO_SCAN_REQ in the low byte of the big-endian
  // type word.
  const uint8_t req[DISCO_HEADER_LEN] = {0x34, 0x12, 0x00, DISCO_SCAN_REQ};
  int rc = 0;
  // Both sockets are tried even when the first one fails. rc is -1 if either send failed.
  if (!SendAll(discoCtxEth.sock, &discoCtxEth.dest, req, sizeof req)) {
    Debug_WriteLog(DiscoFlag(), "%s.%d : fail to send scan to eth, %s", __func__, __LINE__, g_strerror(errno));
    rc = -1;
  }
  if (!SendAll(discoCtxWlan.sock, &discoCtxWlan.dest, req, sizeof req)) {
    Debug_WriteLog(DiscoFlag(), "%s.%d : fail to send scan to wlan, %s", __func__, __LINE__, g_strerror(errno));
    rc = -1;
  }
  return rc;
}

int Disco_Send_SearchReq(const char* name) {
  if (!name) return -1;
  uint8_t req[DISCO_SEARCH_LEN] = {0x34, 0x12, 0x00, DISCO_SEARCH_REQ};
  // The name fills bytes 4 to 18, at most 15 characters. Byte 19 stays 0 from the initializer, so
  // the field always ends in a NUL, and shorter names are padded with zeros.
  strncpy(reinterpret_cast<char*>(req + 4), name, 15);
  int rc = 0;
  if (!SendAll(discoCtxEth.sock, &discoCtxEth.dest, req, sizeof req)) {
    Debug_WriteLog(1, "%s.%d : fail to send discoCtxEth search, %s", __func__, __LINE__, g_strerror(errno));
    rc = -1;
  }
  if (!SendAll(discoCtxWlan.sock, &discoCtxWlan.dest, req, sizeof req)) {
    Debug_WriteLog(1, "%s.%d : fail to send discoCtxWlan search, %s", __func__, __LINE__, g_strerror(errno));
    rc = -1;
  }
  return rc;
}

int Disco_Join_McGroup(int sock, uint32_t ifAddr) {
  uint32_t netlink = Debug_GetFlag()[DBG_NETLINK];
  // When pinned, a join for any other address returns success without doing anything.
  if (pinnedIfAddr && ifAddr != pinnedIfAddr) {
    Debug_WriteLog(netlink, "discovery stays on QTD_DISCO_IFACE_ADDR");
    return 0;
  }
  struct in_addr iface;
  iface.s_addr = htonl(ifAddr);
  int rc = 0;
  // A failure to set the interface is kept in rc, but the join is still attempted.
  if (setsockopt(sock, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) < 0) {
    Debug_WriteLog(netlink, "set multicast interface fail : %s", g_strerror(errno));
    rc = -1;
  }
  struct ip_mreq m {};
  m.imr_multiaddr.s_addr = htonl(config.group);
  m.imr_interface = iface;
  if (setsockopt(sock, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) < 0) {
    Debug_WriteLog(netlink, "fail to join MC group : %s", g_strerror(errno));
    return -1;
  }
  // This overwrites any earlier record without leaving that group, so only the last join can be
  // left later.
  mcGroupInfo.mreq = m;
  mcGroupInfo.valid = true;
  return rc;
}

int Disco_Leave_McGroup(int sock) {
  // With no membership remembered there is nothing to drop, and the call succeeds.
  if (!mcGroupInfo.valid) return 0;
  int rc = 0;
  if (setsockopt(sock, IPPROTO_IP, IP_DROP_MEMBERSHIP, &mcGroupInfo.mreq, sizeof mcGroupInfo.mreq) < 0) {
    Debug_WriteLog(1, "%s.%d : fail to leave MC group , %s", __func__, __LINE__, g_strerror(errno));
    rc = -1;
  }
  mcGroupInfo.valid = false;
  return rc;
}

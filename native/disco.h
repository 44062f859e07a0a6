// Discovery: UDP multicast scans and searches on eth0 and wlan0, the tools'
// replies and advertisements.
#pragma once

#include <glib.h>
#include <netinet/in.h>

#include <cstdint>

#include "native/tools.h"

#define DISCO_GROUP "239.66.77.43"
#define DISCO_PORT 53256
#define DISCO_WLAN_ADDR "192.168.131.1"
#define DISCO_RECV_MAX 1024

enum DiscoMsgType : uint16_t {
  DISCO_SCAN_REQ = 1,
  DISCO_SEARCH_REQ = 2,
  DISCO_ADVERTISE = 129,
  DISCO_SCAN_ACK = 130,
  DISCO_SEARCH_ACK = 131,
};

#define DISCO_HEADER_LEN 4
#define DISCO_INFO_LEN 36
#define DISCO_SEARCH_LEN 20
#define DISCO_ACK_LEN 40
#define DISCO_ADVERTISE_LEN 41

// One discovery socket: the socket, its channel and receive watch, and where
// requests go (the group).
struct DiscoCtx_t {
  int sock;
  GIOChannel* channel;
  GSource* watch;
  struct sockaddr_in dest;
};

extern DiscoCtx_t discoCtxEth;
extern DiscoCtx_t discoCtxWlan;

int Disco_Init(void);
int Disco_Send_ScanReq(int keepAlive);
int Disco_Send_SearchReq(const char* name);
// Sets the socket's multicast interface to ifAddr (host order) and joins the
// group there; remembered as the one membership.
int Disco_Join_McGroup(int sock, uint32_t ifAddr);
int Disco_Leave_McGroup(int sock);
gboolean Disco_RecvCB_FromEth(GIOChannel* channel, GIOCondition condition, gpointer data);
gboolean Disco_RecvCB_FromWlan(GIOChannel* channel, GIOCondition condition, gpointer data);
// Handles one received datagram from interface netIf (1 eth0, 2 wlan0).
void Disco_HandleDatagram(const uint8_t* data, int length, uint32_t netIf);

// Decodes the 36-byte tool description of a reply into host order. The name is
// cut at its first NUL; control characters and "/" in it become "_".
void Disco_DecodeInfo(const uint8_t* wire, DiscoInfo_t* info);

// Where discovery listens and sends. Defaults: the group above, port 53256, the
// Ethernet socket bound to any address, the Wi-Fi socket to 192.168.131.1.
// Tests move it to a port and addresses of their own before Disco_Init.
struct DiscoConfig_t {
  uint32_t group;     // host order
  uint16_t port;
  uint32_t ethBind;   // host order; 0 = any
  uint32_t wlanBind;  // host order
};
void Disco_SetConfig(const DiscoConfig_t* config);
DiscoConfig_t Disco_GetConfig(void);

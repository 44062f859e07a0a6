// What the network services need of the tool tables, discovery and USB.
#pragma once

#include <cstdint>

// Network interfaces as the tool tables number them.
#define NET_IF_ETH0 1
#define NET_IF_WLAN0 2

// Functions of other modules (declared here until their headers are on main).
int ToolManager_UpdateToolState_ByHostapd(const uint8_t* mac);
int ToolManager_DismissTool_ByNetIf(uint32_t netIf);
int Disco_Join_McGroup(int sock, uint32_t ifaddr);  // ifaddr in host order
int Disco_Leave_McGroup(int sock);
int is_wifi_dongle_connected(void);
// The discovery socket of an interface (NET_IF_ETH0 or NET_IF_WLAN0), -1 when none.
int Disco_GetSocket(uint32_t netIf);

// The calls the network services make into those modules. They default to the
// functions above; tests put recorders in their place.
struct NetDeps_t {
  int (*updateToolStateByHostapd)(const uint8_t* mac);
  int (*dismissToolByNetIf)(uint32_t netIf);
  int (*joinMcGroup)(uint32_t netIf, uint32_t ifaddr);
  int (*leaveMcGroup)(uint32_t netIf);
  int (*isWifiDongleConnected)(void);
};

NetDeps_t* Net_Deps(void);

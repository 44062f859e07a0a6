// What the network services need of the tool tables, discovery and USB.
#pragma once

#include <cstdint>

// Network interfaces as the tool tables number them.
#define NET_IF_ETH0 1
#define NET_IF_WLAN0 2

// The calls the network services make into the tool tables, discovery and USB.
// They default to those modules' functions; tests put recorders in their place.
struct NetDeps_t {
  int (*updateToolStateByHostapd)(const uint8_t* mac);
  int (*dismissToolByNetIf)(uint32_t netIf);
  int (*joinMcGroup)(uint32_t netIf, uint32_t ifaddr);
  int (*leaveMcGroup)(uint32_t netIf);
  int (*isWifiDongleConnected)(void);
};

NetDeps_t* Net_Deps(void);

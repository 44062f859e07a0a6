/*
 * Holds the network services' calls into tool tables, discovery and USB; Net_Deps returns the
 * writable table, so entries can be replaced.
 */
#include "native/net_deps.h"

#include "native/disco.h"
#include "native/tools.h"
#include "native/usb.h"

namespace {

// Any interface but wlan0 uses the Ethernet discovery socket.
int Sock(uint32_t netIf) { return netIf == NET_IF_WLAN0 ? discoCtxWlan.sock : discoCtxEth.sock; }
int JoinMcGroup(uint32_t netIf, uint32_t ifaddr) { return Disco_Join_McGroup(Sock(netIf), ifaddr); }
int LeaveMcGroup(uint32_t netIf) { return Disco_Leave_McGroup(Sock(netIf)); }

NetDeps_t deps = {
    ToolManager_UpdateToolState_ByHostapd, ToolManager_DismissTool_ByNetIf, JoinMcGroup, LeaveMcGroup,
    is_wifi_dongle_connected,
};

}  // namespace

NetDeps_t* Net_Deps(void) { return &deps; }

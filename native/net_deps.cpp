#include "native/net_deps.h"

namespace {

int JoinMcGroup(uint32_t netIf, uint32_t ifaddr) { return Disco_Join_McGroup(Disco_GetSocket(netIf), ifaddr); }
int LeaveMcGroup(uint32_t netIf) { return Disco_Leave_McGroup(Disco_GetSocket(netIf)); }

NetDeps_t deps = {
    ToolManager_UpdateToolState_ByHostapd, ToolManager_DismissTool_ByNetIf, JoinMcGroup, LeaveMcGroup,
    is_wifi_dongle_connected,
};

}  // namespace

NetDeps_t* Net_Deps(void) { return &deps; }

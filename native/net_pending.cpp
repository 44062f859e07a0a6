// Stand-ins for functions of modules that are not on main yet; removed when
// those modules land.
#include "native/debug.h"
#include "native/net_deps.h"

int ToolManager_UpdateToolState_ByHostapd(const uint8_t* mac) { return mac ? 0 : -1; }
int ToolManager_DismissTool_ByNetIf(uint32_t) { return 0; }
int Disco_Join_McGroup(int, uint32_t) { return -1; }
int Disco_Leave_McGroup(int) { return 0; }
int Disco_GetSocket(uint32_t) { return -1; }
int is_wifi_dongle_connected(void) { return 0; }


// Minimal stand-ins for functions of modules that have not landed yet (see
// periph_deps.h). Each is replaced by the owning module's own.
#include <cstdio>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/periph_deps.h"

namespace {

struct PendingTool {
  char name[33];
  GArray* barcodes;
};

GMutex regMutex;
PendingTool regTools[8];
int regCount = 0;

}  // namespace

int ToolManager_LoadRegTools(void) {
  FILE* f = fopen("./regtools", "rb");
  if (!f) return -1;
  unsigned char rec[80];
  g_mutex_lock(&regMutex);
  regCount = 0;
  while (regCount < 8 && fread(rec, 1, sizeof rec, f) == sizeof rec) {
    PendingTool& t = regTools[regCount++];
    memcpy(t.name, rec, 33);
    t.name[32] = 0;
    t.barcodes = nullptr;
  }
  g_mutex_unlock(&regMutex);
  fclose(f);
  return 0;
}

int ToolManager_DismissTool_ByNetIf(uint32_t netif) {
  LOG_TRACE(DBG_NETLINK, "dismiss tools on netif %u", netif);
  return 0;
}

void RegTools_Lock(void) { g_mutex_lock(&regMutex); }
void RegTools_Unlock(void) { g_mutex_unlock(&regMutex); }
int RegTools_Count(void) { return regCount; }
const char* RegTools_Name(int tdx) { return (tdx >= 0 && tdx < regCount) ? regTools[tdx].name : nullptr; }
GArray** RegTools_BarcodeList(int tdx) { return (tdx >= 0 && tdx < regCount) ? &regTools[tdx].barcodes : nullptr; }

int Hostapd_Ifup_Wlan(void) {
  LOG_TRACE(DBG_NETLINK, "ifup wlan0");
  return Common_RunWait({"ifconfig", "wlan0", "192.168.131.1", "netmask", "255.255.255.0", "up"}) == 0 ? 0 : -1;
}

int Hostapd_Kill(void) { return 0; }

int check_wlan_access(void) {
  gchar* text = nullptr;
  if (!g_file_get_contents(Common_Path("/proc/net/wireless").c_str(), &text, nullptr, nullptr)) return -1;
  int r = strstr(text, "wlan0") ? 0 : -1;
  g_free(text);
  return r;
}

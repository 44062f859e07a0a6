// Minimal stand-ins for functions of modules that have not landed yet (see
// periph_deps.h). Each is replaced by the owning module's own.
#include <glib.h>

#include <cstring>

#include "native/common.h"
#include "native/debug.h"
#include "native/periph_deps.h"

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

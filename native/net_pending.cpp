// Stand-in for a function of a module that is not on main yet (USB hotplug);
// removed when that module lands.
#include "native/net_deps.h"

int is_wifi_dongle_connected(void) { return 0; }

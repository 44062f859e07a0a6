// Stand-ins for services that are not built yet. Each does nothing and reports
// failure or nothing; the work that builds a service deletes its stand-in here.
#include "native/pending_services.h"

#include "native/io.h"

int tool_lock_all(void) { return 0; }

int Net_Init(void) { return 0; }
void ifconfig_eth0_up(void) {}
void ifconfig_eth0_down(void) {}
void Hostapd_Ifup_Down(void) {}

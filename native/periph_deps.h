// Functions of other modules that the peripherals use, declared here until
// those modules land (stand-ins in periph_pending.cpp).
#pragma once

// Access point (wlan).
int Hostapd_Ifup_Wlan(void);
int Hostapd_Kill(void);
int check_wlan_access(void);

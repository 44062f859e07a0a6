// Functions of services that other work is building (tool tables, Modbus
// access, event connection). Declared here with the names those services use,
// so that callers build now; native/pending_services.cpp holds stand-ins until
// the real functions land, then the declarations move to their own headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "native/mbus.h"
#include "native/tools.h"

// Event connection helpers: register 4001 := 1 on every registered tool.
int tool_lock_all(void);

// Network (being built): eth0 up and down, the access point's wlan0 down.
// (wlan0 up: the stand-in Hostapd_Ifup_Wlan of periph_deps.h.)
int Net_Init(void);
void ifconfig_eth0_up(void);
void ifconfig_eth0_down(void);
void Hostapd_Ifup_Down(void);

#include "native/barcode.h"

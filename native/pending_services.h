// Functions of services that other work is building. Declared here with the
// names those services use, so that callers build now; pending_services.cpp holds
// stand-ins until the real functions land, then the declarations move to their
// own headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "native/barcode.h"
#include "native/mbus.h"
#include "native/tools.h"

// Backup event forwarding: one fastening frame for the forwarding service
// (thread "L"), the unit identifier replaced by the tool index. The record
// holds the whole frame, barcode included.
struct BefMsg_t {
  uint32_t length;
  uint8_t frame[TOOL_FRAME_MAX + 2];
};
void Bef_PushMsgQ(int32_t tdx, const uint8_t* frame, uint32_t length);

// Network (being built): eth0 up and down, the access point's wlan0 down.
// (wlan0 up: the stand-in Hostapd_Ifup_Wlan of periph_deps.h.)
int Net_Init(void);
void ifconfig_eth0_up(void);
void ifconfig_eth0_down(void);
void Hostapd_Ifup_Down(void);

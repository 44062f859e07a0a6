// Functions of other modules that the peripherals use, declared here until
// those modules land (stand-ins in periph_pending.cpp).
#pragma once

#include <glib.h>

#include <cstdint>

// Tool tables (tools).
int ToolManager_LoadRegTools(void);
int ToolManager_DismissTool_ByNetIf(uint32_t netif);
// The registered-tool table's lock, its tool count, a tool's name and the slot
// of its barcode list (a GArray of BarcodeEntry_t). Call the last three with
// the lock held.
void RegTools_Lock(void);
void RegTools_Unlock(void);
int RegTools_Count(void);
const char* RegTools_Name(int tdx);
GArray** RegTools_BarcodeList(int tdx);

// Access point (wlan).
int Hostapd_Ifup_Wlan(void);
int Hostapd_Kill(void);
int check_wlan_access(void);

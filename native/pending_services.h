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

// Barcode reader: the current code (empty when none).
char* Barcode_GetCurrCode(void);

// ---- Services still being built (sound, barcode tables, network, tray). The
// names and signatures are those of the modules that bring them.

// Sound: queues sound 0 OK, 1 NG, 2 etc, 3 tap.
void Sound_PushMsgQ(int number);

// Barcode reader and tables. list: 8 job barcodes, 0..7 a registered tool's
// preset barcodes. job is used by the job list, preset by the preset lists
// (null: none given).
int Barcode_RefreshDev(void);
int Barcode_GetLen(int list);
// Copies entry index into out; 0, or -1 for a bad list or index.
int Barcode_GetEntry(int list, int index, BarcodeEntry_t* out);
int Barcode_Append(int list, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                   const int32_t* preset);
int Barcode_Edit(int list, int index, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                 const int32_t* preset);
int Barcode_Delete(int list, int index);
int Barcode_Delete_Selected(int list);
int Barcode_MoveUp(int list, int index);
int Barcode_MoveDown(int list, int index);
int Barcode_MoveTop(int list, int index);
int Barcode_MoveBottom(int list, int index);
int Barcode_Save(int list);

// Network: eth0 up and down, the access point's wlan0 up and down, the
// Wi-Fi adapter's presence.
int Net_Init(void);
void ifconfig_eth0_up(void);
void ifconfig_eth0_down(void);
void Hostapd_Ifup_Wlan(void);
void Hostapd_Ifup_Down(void);
int is_wifi_dongle_connected(void);

// Bit socket tray: status (2 open and polled), the last polled values (-1 not
// read), the forced alarm value and the queued register writes.
int get_bst_status(void);
int32_t get_bst_preset(void);
int32_t get_bst_alarm(void);
int32_t get_bst_opmode(void);
int32_t get_bst_no_socket(void);
void set_bst_alarm(int32_t value);
void bst_msgq_push(uint32_t reg, uint32_t value);

// Stand-ins for services that are not built yet. Each does nothing and reports
// failure or nothing; the work that builds a service deletes its stand-in here.
#include "native/pending_services.h"

#include "native/io.h"

int tool_lock_all(void) { return 0; }
char* Barcode_GetCurrCode(void) {
  static char none[1];
  return none;
}

void Sound_PushMsgQ(int) {}

int Barcode_RefreshDev(void) { return 0; }
int Barcode_GetLen(int) { return 0; }
int Barcode_GetEntry(int, int, BarcodeEntry_t*) { return -1; }
int Barcode_Append(int, const char*, int32_t, int32_t, int32_t, const char*, const int32_t*) { return -1; }
int Barcode_Edit(int, int, const char*, int32_t, int32_t, int32_t, const char*, const int32_t*) { return -1; }
int Barcode_Delete(int, int) { return -1; }
int Barcode_Delete_Selected(int) { return -1; }
int Barcode_MoveUp(int, int) { return -1; }
int Barcode_MoveDown(int, int) { return -1; }
int Barcode_MoveTop(int, int) { return -1; }
int Barcode_MoveBottom(int, int) { return -1; }
int Barcode_Save(int) { return -1; }

int Net_Init(void) { return 0; }
void ifconfig_eth0_up(void) {}
void ifconfig_eth0_down(void) {}
void Hostapd_Ifup_Wlan(void) {}
void Hostapd_Ifup_Down(void) {}
int is_wifi_dongle_connected(void) { return 0; }

int get_bst_status(void) { return 0; }
int32_t get_bst_preset(void) { return -1; }
int32_t get_bst_alarm(void) { return -1; }
int32_t get_bst_opmode(void) { return -1; }
int32_t get_bst_no_socket(void) { return -1; }
void set_bst_alarm(int32_t) {}
void bst_msgq_push(uint32_t, uint32_t) {}

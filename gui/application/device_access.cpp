// Device class: barcode tables and the current scanned code, network
// interfaces and the bit socket tray.
#include <cstring>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/barcode.h"
#include "native/bst.h"
#include "native/edition.h"
#include "native/ethernet.h"
#include "native/sound.h"
#include "native/tools.h"
#include "native/usb.h"
#include "native/wlan.h"

namespace Application {

// The constructor binds each member to one native function, and every DeviceClass method below
// calls through these members. The two wlan entries are lambdas that call the native ifup
// functions and return nothing.
DeviceClass::NativeServices::NativeServices()
    : sound(Sound_PushMsgQ),
      barcodeRefreshDev(Barcode_RefreshDev),
      barcodeLen(Barcode_GetLen),
      barcodeEntry(Barcode_GetEntry),
      barcodeAppend(Barcode_Append),
      barcodeEdit(Barcode_Edit),
      barcodeDelete(Barcode_Delete),
      barcodeDeleteSelected(Barcode_Delete_Selected),
      barcodeMoveUp(Barcode_MoveUp),
      barcodeMoveDown(Barcode_MoveDown),
      barcodeMoveTop(Barcode_MoveTop),
      barcodeMoveBottom(Barcode_MoveBottom),
      barcodeSave(Barcode_Save),
      barcodeSetSelect(Barcode_SetSelect),
      barcodeFind(Barcode_Find),
      netInit(Net_Init),
      eth0Up(ifconfig_eth0_up),
      eth0Down(ifconfig_eth0_down),
      wlan0Up([] { Hostapd_Ifup_Wlan(); }),
      wlan0Down([] { Hostapd_Ifup_Down(); }),
      wifiConnected(is_wifi_dongle_connected),
      bstStatus(get_bst_status),
      bstPreset(get_bst_preset),
      bstAlarm(get_bst_alarm),
      bstOpmode(get_bst_opmode),
      bstNoSocket(get_bst_no_socket),
      bstSetAlarm(set_bst_alarm),
      bstPush(bst_msgq_push) {}

namespace {

// This is the table whose entries carry a job name instead of a preset number. UpdateCurrBarcode
// checks for it to decide which of the two it reads.
constexpr int kJobTable = 8;

// The size of the entry's code field is the limit passed to Core::ToNative. An empty result makes
// the add, edit and find methods return -1 before any native call.
std::string Code(const String& code) { return Core::ToNative(code, sizeof(BarcodeEntry_t::code)); }
// A job name that converts to empty is passed to the native append and edit calls as a null
// pointer, not as an empty string.
std::string JobName(const String& name) { return Core::ToNative(name, sizeof(BarcodeEntry_t::job)); }

}  // namespace

// ---- barcode tables ---------------------------------------------------------

int32_t DeviceClass::BarcodeRefreshDev() { return nativeServices.barcodeRefreshDev(); }

// The current scanned code comes from nativeTools, not from the barcode table functions.
String DeviceClass::BarcodeGetCurrCode() { return Core::FromNative(nativeTools.currCode()); }

int32_t DeviceClass::BarcodeGetLen(int32_t table) { return nativeServices.barcodeLen(table); }

// One BarcodeData object is created on the first call and reused after that. Each call therefore
// overwrites what an earlier caller's reference shows.
Core::Ref<Unit::BarcodeData> DeviceClass::UpdateCurrBarcode(int32_t table, int32_t index) {
  if (!barcodeData_) barcodeData_ = Core::New<Unit::BarcodeData>();
  Unit::BarcodeData& d = *barcodeData_;
  // Every field is reset before the read, so a failed read returns a blank entry rather than the
  // previous one.
  d.Code.clear();
  d.JobName.clear();
  d.Area = d.From = d.To = d.Preset = 0;
  d.Select = false;
  BarcodeEntry_t e;
  memset(&e, 0, sizeof e);
  // A nonzero native result counts as failure, and the blank data is returned.
  if (nativeServices.barcodeEntry(table, index, &e) != 0) return barcodeData_;
  // At most sizeof e.code - 1 characters of the fixed field are read.
  d.Code = Core::FromNative(e.code, sizeof e.code - 1);
  d.Area = e.area;
  d.From = e.from;
  d.To = e.to;
  d.Select = e.select != 0;
  // In the job table, Preset is set to -1 and JobName is filled. In every other table, the preset
  // number is copied and JobName stays empty.
  if (table == kJobTable) {
    d.JobName = Core::FromNative(e.job, sizeof e.job - 1);
    d.Preset = -1;
  } else {
    d.Preset = e.preset;
  }
  return barcodeData_;
}

// A job entry passes its job name and a null preset pointer. BarcodeAddPreset does the reverse.
int32_t DeviceClass::BarcodeAddJob(int32_t table, const String& code, int32_t area, int32_t from, int32_t to,
                                   const String& jobName) {
  std::string c = Code(code);
  if (c.empty()) return -1;
  std::string job = JobName(jobName);
  return nativeServices.barcodeAppend(table, c.c_str(), area, from, to, job.empty() ? nullptr : job.c_str(),
                                      nullptr);
}

int32_t DeviceClass::BarcodeAddPreset(int32_t table, const String& code, int32_t area, int32_t from, int32_t to,
                                      int32_t preset) {
  std::string c = Code(code);
  if (c.empty()) return -1;
  // The preset goes to the native append by the address of the local parameter, with a null job
  // pointer.
  return nativeServices.barcodeAppend(table, c.c_str(), area, from, to, nullptr, &preset);
}

int32_t DeviceClass::BarcodeEditJob(int32_t table, int32_t index, const String& code, int32_t area, int32_t from,
                                    int32_t to, const String& jobName) {
  std::string c = Code(code);
  if (c.empty()) return -1;
  std::string job = JobName(jobName);
  return nativeServices.barcodeEdit(table, index, c.c_str(), area, from, to, job.empty() ? nullptr : job.c_str(),
                                    nullptr);
}

int32_t DeviceClass::BarcodeEditPreset(int32_t table, int32_t index, const String& code, int32_t area,
                                       int32_t from, int32_t to, int32_t preset) {
  std::string c = Code(code);
  if (c.empty()) return -1;
  return nativeServices.barcodeEdit(table, index, c.c_str(), area, from, to, nullptr, &preset);
}

// The four move methods forward table and index unchanged. BarcodeMoveEnd maps to the native
// move-to-bottom.
int32_t DeviceClass::BarcodeMoveUp(int32_t table, int32_t index) { return nativeServices.barcodeMoveUp(table, index); }
int32_t DeviceClass::BarcodeMoveDown(int32_t table, int32_t index) {
  return nativeServices.barcodeMoveDown(table, index);
}
int32_t DeviceClass::BarcodeMoveTop(int32_t table, int32_t index) {
  return nativeServices.barcodeMoveTop(table, index);
}
int32_t DeviceClass::BarcodeMoveEnd(int32_t table, int32_t index) {
  return nativeServices.barcodeMoveBottom(table, index);
}
int32_t DeviceClass::BarcodeDelete(int32_t table, int32_t index) { return nativeServices.barcodeDelete(table, index); }
// This removes every entry of the table whose select flag is set, not one index.
int32_t DeviceClass::BarcodeDeleteSelOn(int32_t table) { return nativeServices.barcodeDeleteSelected(table); }
int32_t DeviceClass::BarcodeSave(int32_t table) { return nativeServices.barcodeSave(table); }
int32_t DeviceClass::BarcodeSetSelect(int32_t table, int32_t index, int32_t value) {
  // Any nonzero value becomes 1; for example, 5 and -1 both set the flag.
  return nativeServices.barcodeSetSelect(table, index, value != 0 ? 1u : 0u);
}
int32_t DeviceClass::BarcodeFind(int32_t table, const String& code) {
  std::string c = Code(code);
  // An empty converted code gives -1 without a lookup. Otherwise the native result is returned as
  // it is.
  return c.empty() ? -1 : nativeServices.barcodeFind(table, c.c_str());
}

// ---- network ----------------------------------------------------------------

int32_t DeviceClass::NetInit() { return nativeServices.netInit(); }
void DeviceClass::Eth0Up() { nativeServices.eth0Up(); }
void DeviceClass::Eth0Down() { nativeServices.eth0Down(); }
void DeviceClass::Wlan0Up() { nativeServices.wlan0Up(); }
void DeviceClass::Wlan0Down() { nativeServices.wlan0Down(); }
// The native boolean is turned into 1 or 0 for callers that take integers.
int32_t DeviceClass::IsWifiConnected() { return nativeServices.wifiConnected() ? 1 : 0; }

// ---- bit socket tray --------------------------------------------------------

namespace {
// This is the tray status value that IsBstConnect treats as connected.
constexpr int kBstOpen = 2;
}

// Any status other than exactly kBstOpen reads as not connected.
int32_t DeviceClass::IsBstConnect() { return nativeServices.bstStatus() == kBstOpen ? 1 : 0; }

// Communication counts as working only when none of the four tray readings is -1. Each getter is
// called afresh, so the values may differ from a GetBstData call made just after.
int32_t DeviceClass::IsBstComm() {
  return nativeServices.bstPreset() != -1 && nativeServices.bstAlarm() != -1 && nativeServices.bstOpmode() != -1 &&
                 nativeServices.bstNoSocket() != -1
             ? 1
             : 0;
}

// Unlike the barcode data, a new event object is built on each call. Changed is always 0 here.
Core::Ref<Unit::BstEvent> DeviceClass::GetBstData() {
  auto e = Core::New<Unit::BstEvent>();
  e->Changed = 0;
  e->Preset = nativeServices.bstPreset();
  e->Alarm = nativeServices.bstAlarm();
  e->OperationMode = nativeServices.bstOpmode();
  e->NoSocket = nativeServices.bstNoSocket();
  return e;
}

int32_t DeviceClass::BstWrite(int32_t reg, int32_t value) {
  // When the edition supplies its own tray writer, that writer's result is returned and the native
  // queue is not used.
  if (auto write = Edition().tray->write) return write((uint32_t)reg, (uint32_t)value);
  // Without an edition writer, the register write is pushed to the native queue and 1 is returned
  // regardless of the outcome.
  nativeServices.bstPush((uint32_t)reg, (uint32_t)value);
  return 1;
}

// This always goes through the native alarm setter, even when the edition has its own tray writer.
void DeviceClass::SetBstAlarmForce() { nativeServices.bstSetAlarm(2); }

}  // namespace Application

// Device class: barcode tables and the current scanned code, network
// interfaces, the bit socket tray and the XML parameter maps.
#include <cstring>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/barcode.h"
#include "native/bst.h"
#include "native/ethernet.h"
#include "native/sound.h"
#include "native/tools.h"
#include "native/usb.h"
#include "native/wlan.h"
#include "native/xml.h"

namespace Application {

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

constexpr int kJobTable = 8;
constexpr int32_t kStepKindGroup = 11;
constexpr int32_t kStepKindList = 6;
const char16_t* const kStepKinds[] = {u"None", u"Fastening", u"Delay", u"Input", u"Output", u"Barcode"};

std::string Code(const String& code) { return Core::ToNative(code, sizeof(BarcodeEntry_t::code)); }
std::string JobName(const String& name) { return Core::ToNative(name, sizeof(BarcodeEntry_t::job)); }

}  // namespace

// ---- barcode tables ---------------------------------------------------------

int32_t DeviceClass::BarcodeRefreshDev() { return nativeServices.barcodeRefreshDev(); }

String DeviceClass::BarcodeGetCurrCode() { return Core::FromNative(nativeTools.currCode()); }

int32_t DeviceClass::BarcodeGetLen(int32_t table) { return nativeServices.barcodeLen(table); }

Core::Ref<Unit::BarcodeData> DeviceClass::UpdateCurrBarcode(int32_t table, int32_t index) {
  if (!barcodeData_) barcodeData_ = Core::New<Unit::BarcodeData>();
  Unit::BarcodeData& d = *barcodeData_;
  d.Code.clear();
  d.JobName.clear();
  d.Area = d.From = d.To = d.Preset = 0;
  d.Select = false;
  BarcodeEntry_t e;
  memset(&e, 0, sizeof e);
  if (nativeServices.barcodeEntry(table, index, &e) != 0) return barcodeData_;
  d.Code = Core::FromNative(e.code, sizeof e.code - 1);
  d.Area = e.area;
  d.From = e.from;
  d.To = e.to;
  d.Select = e.select != 0;
  if (table == kJobTable) {
    d.JobName = Core::FromNative(e.job, sizeof e.job - 1);
    d.Preset = -1;
  } else {
    d.Preset = e.preset;
  }
  return barcodeData_;
}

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
int32_t DeviceClass::BarcodeDeleteSelOn(int32_t table) { return nativeServices.barcodeDeleteSelected(table); }
int32_t DeviceClass::BarcodeSave(int32_t table) { return nativeServices.barcodeSave(table); }
int32_t DeviceClass::BarcodeSetSelect(int32_t table, int32_t index, int32_t value) {
  return nativeServices.barcodeSetSelect(table, index, value != 0 ? 1u : 0u);
}
int32_t DeviceClass::BarcodeFind(int32_t table, const String& code) {
  std::string c = Code(code);
  return c.empty() ? -1 : nativeServices.barcodeFind(table, c.c_str());
}

// ---- network ----------------------------------------------------------------

int32_t DeviceClass::NetInit() { return nativeServices.netInit(); }
void DeviceClass::Eth0Up() { nativeServices.eth0Up(); }
void DeviceClass::Eth0Down() { nativeServices.eth0Down(); }
void DeviceClass::Wlan0Up() { nativeServices.wlan0Up(); }
void DeviceClass::Wlan0Down() { nativeServices.wlan0Down(); }
int32_t DeviceClass::IsWifiConnected() { return nativeServices.wifiConnected() ? 1 : 0; }

// ---- bit socket tray --------------------------------------------------------

namespace {
constexpr int kBstOpen = 2;
}

int32_t DeviceClass::IsBstConnect() { return nativeServices.bstStatus() == kBstOpen ? 1 : 0; }

int32_t DeviceClass::IsBstComm() {
  return nativeServices.bstPreset() != -1 && nativeServices.bstAlarm() != -1 && nativeServices.bstOpmode() != -1 &&
                 nativeServices.bstNoSocket() != -1
             ? 1
             : 0;
}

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
  nativeServices.bstPush((uint32_t)reg, (uint32_t)value);
  return 1;
}

void DeviceClass::SetBstAlarmForce() { nativeServices.bstSetAlarm(2); }

// ---- parameter maps ---------------------------------------------------------

int32_t DeviceClass::XmapGet_ParamGroup_NoItems(int32_t type, int32_t group) {
  return xmap_GetParamGroup_NoItems(type, group);
}

String DeviceClass::XmapGet_ParamGroupItem_Name(int32_t type, int32_t group, int32_t item) {
  return Core::FromNative(xmap_GetParamGroupItem_Name(type, group, item));
}

int32_t DeviceClass::XmapGet_ParamGroupItem_Addr(int32_t type, int32_t group, int32_t item, int32_t k) {
  return xmap_GetParamGroupItem_Addr(type, group, item, k);
}

int32_t DeviceClass::XmapGet_ParamGroupItem_NoAddrs(int32_t type, int32_t group, int32_t item) {
  return xmap_GetParamGroupItem_NoAddrs(type, group, item);
}

DeviceClass::ParamForm DeviceClass::XmapGet_ParamGroupItem_Form(int32_t type, int32_t group, int32_t item) {
  if (!xmap_GetItem(type, group, item)) return ParamFormNone;
  switch (xmap_GetParamGroupItem_Kind(type, group, item)) {
    case XMAP_KIND_SWITCH: return ParamFormSwitch;
    case XMAP_KIND_NUMERIC: return ParamFormLvbar;
    case XMAP_KIND_SELECT:
    case XMAP_KIND_CHECKLIST: return ParamFormListbox;
    case XMAP_KIND_HEADER: return ParamFormHeader;
    case XMAP_KIND_IPV4: return ParamFormIpv4;
    case XMAP_KIND_TEXT: return ParamFormText;
    default: return ParamFormNone;
  }
}

Core::Ref<Unit::ParaItemDataSw> DeviceClass::XmapGet_ParamGroupItem_SwLable(int32_t type, int32_t group,
                                                                            int32_t item) {
  auto d = Core::New<Unit::ParaItemDataSw>();
  d->Label1 = Core::FromNative(xmap_GetParamGroupItem_SwLabel(type, group, item, 0));
  d->Label2 = Core::FromNative(xmap_GetParamGroupItem_SwLabel(type, group, item, 1));
  return d;
}

Core::Ref<Unit::ParaItemDataNum> DeviceClass::XmapGet_ParamGroupItem_Num(int32_t type, int32_t group, int32_t item) {
  auto d = Core::New<Unit::ParaItemDataNum>();
  d->Decimals = xmap_GetParamGroupItem_Decimals(type, group, item);
  d->UnitText = Core::FromNative(xmap_GetParamGroupItem_Unit(type, group, item));
  return d;
}

Core::Ref<Unit::ParaItemDataList> DeviceClass::XmapGet_ParamGroupItem_List(int32_t type, int32_t group,
                                                                           int32_t item) {
  auto d = Core::New<Unit::ParaItemDataList>();
  if (!xmap_GetItem(type, group, item)) return d;
  int options = xmap_GetParamGroupItem_NoOptions(type, group, item);
  if (options > (int)d->Options.size()) options = (int)d->Options.size();
  for (int k = 0; k < options; k++) d->Options[k] = Core::FromNative(xmap_GetParamGroupItem_Option(type, group, item, k));
  d->NoOptions = options;
  int addrs = xmap_GetParamGroupItem_NoAddrs(type, group, item);
  if (addrs > (int)d->Addrs.size()) addrs = (int)d->Addrs.size();
  for (int k = 0; k < addrs; k++) d->Addrs[k] = xmap_GetParamGroupItem_Addr(type, group, item, k);
  d->NoAddrs = addrs;
  d->Kind = xmap_GetParamGroupItem_Kind(type, group, item);
  if (group == kStepKindGroup) {
    for (auto& o : d->Options) o.clear();
    for (int k = 0; k < 6; k++) d->Options[k] = kStepKinds[k];
    d->NoOptions = 6;
    d->Kind = kStepKindList;
  }
  return d;
}

int32_t DeviceClass::XmapGet_ParamGroup_NoAddrSpace(int32_t type, int32_t group, int32_t column) {
  return xmap_GetParamGroup_NoAddrSpace(type, group, column);
}

Core::Ref<Unit::AddrSpace> DeviceClass::XmapGet_ParamGroup_AddrSpace(int32_t type, int32_t group, int32_t column,
                                                                     int32_t k) {
  auto d = Core::New<Unit::AddrSpace>();
  int32_t start = 0, count = 0;
  xmap_GetParamGroup_AddrSpace(type, group, column, k, &start, &count);
  d->Start = start;
  d->Count = count;
  return d;
}

String DeviceClass::XmapGet_Meta_Version(int32_t type) { return Core::FromNative(xmap_GetMeta_Version(type)); }
String DeviceClass::XmapGet_Meta_Backup(int32_t type) { return Core::FromNative(xmap_GetMeta_Backup(type)); }
String DeviceClass::XmapGet_Meta_Restore(int32_t type) { return Core::FromNative(xmap_GetMeta_Restore(type)); }

// Every listed code is found, the first entry of the list too.
String DeviceClass::XmapGet_Error_Desc(int32_t type, int32_t code) {
  return Core::FromNative(xmap_GetError_Desc(type, code));
}

int32_t DeviceClass::XmlIsParsingDone() { return xml_IsParsingDone(); }
int32_t DeviceClass::XmlParsingAll() { return xml_ParseAll(); }

}  // namespace Application

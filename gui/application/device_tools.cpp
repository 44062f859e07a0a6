// Device class: tool register access and tool commands. Everything runs in the
// GUI thread as synchronous round trips to the tool (the tool-table mutex is
// let go while a request waits for its tool).
#include <glib.h>

#include <cstring>

#include "gui/application/device.hpp"
#include "gui/application/scoped_lock.hpp"
#include "kit/core/string.hpp"
#include "native/barcode.h"
#include "native/graph.h"
#include "native/mbus.h"
#include "native/edition.h"
#include "native/model.h"
#include "native/tools.h"

namespace Application {

// Fills the table of native functions the class calls through: lock-all, the tool-table lock and
// unlock, the table length, Modbus writes, received frames, tool names and the current barcode.
DeviceClass::NativeTools::NativeTools()
    : lockAll(tool_lock_all),
      lockTable(ToolManager_LockRegTools),
      unlockTable(ToolManager_UnlockRegTools),
      count(ToolManager_GetRegToolsLen),
      write(Modbus_Write),
      recvFrame(ToolManager_GetRecvFrame),
      toolName(ToolManager_GetToolName_ByTdx),
      currCode(Barcode_GetCurrCode) {}

namespace {

// The registered-tool table's mutex for a scope.
ScopedLock RegToolsLock() { return {ToolManager_LockRegTools, ToolManager_UnlockRegTools}; }

// True for the index of a registered tool (with the index check's log line).
bool IsRegisteredTool(int32_t tdx) {
  // The mutex is held only for the check. Callers such as SetScrewCnt do their write afterwards,
  // with the mutex released.
  ScopedLock table = RegToolsLock();
  return CheckTdx(tdx) == 0;
}

}  // namespace

// Goes through the class's CurrTdx, whereas MbusGetData asks the tool manager for its current
// index.
int32_t DeviceClass::MbusRead(int32_t address, int32_t count) { return MbusReadTdx(CurrTdx, address, count); }

uint16_t DeviceClass::MbusGetData(int32_t address) { return Modbus_GetData(ToolManager_GetCurrTdx(), address); }

int32_t DeviceClass::MbusWrite(int32_t address, int32_t value) {
  return Modbus_Write(CurrTdx, address, (uint16_t)value, 1);
}

int32_t DeviceClass::MbusReadTdx(int32_t tdx, int32_t address, int32_t count) {
  return Modbus_Read(tdx, address, count, 1);
}

uint16_t DeviceClass::MbusGetDataTdx(int32_t tdx, int32_t address) { return Modbus_GetData(tdx, address); }

int32_t DeviceClass::MbusWriteTdx(int32_t tdx, int32_t address, int32_t value) {
  // A negative index gives MBUS_ERR_NOTCONN without any Modbus call. SetToolLock and SetToolPreset
  // pass their index through here.
  if (tdx < 0) return MBUS_ERR_NOTCONN;
  return Modbus_Write(tdx, address, (uint16_t)value, 1);
}

// The lock register's address comes from the edition's toolLink table, not from the tool's model.
int32_t DeviceClass::SetToolLock(int32_t tdx, int32_t on) { return MbusWriteTdx(tdx, Edition().toolLink->lock, on); }

int32_t DeviceClass::SetToolPreset(int32_t tdx, int32_t preset) { return MbusWriteTdx(tdx, 4004, preset); }

int32_t DeviceClass::SetScrewCnt(int32_t tdx, int32_t count) {
  if (!IsRegisteredTool(tdx)) return -1;
  // The register address comes from the tool's model record. A tdx the check rejects returns -1
  // without touching the bus.
  return Modbus_Write(tdx, ToolManager_GetToolModel_ByTdx(tdx)->regs.screwCount, (uint16_t)count, 1);
}

int32_t DeviceClass::SetAutoLock(int32_t tdx, int32_t on) {
  if (!IsRegisteredTool(tdx)) return -1;
  return Modbus_Write(tdx, ToolManager_GetToolModel_ByTdx(tdx)->regs.autoLock, (uint16_t)on, 1);
}

int32_t DeviceClass::ToolLockAll() { return tool_lock_all(); }

int32_t DeviceClass::ToolUnlockAll() { return tool_unlock_all(); }

int32_t DeviceClass::ToolLockExceptTdx(int32_t tdx) {
  // With EmergencyLock set, the given tool is locked as well.
  if (EmergencyLock) return tool_lock_all();
  return tool_lock_all_except_tdx(tdx);
}

int32_t DeviceClass::EnableDataBackup(int32_t tdx, int32_t mode) { return fastening_event_enable(tdx, mode); }

int32_t DeviceClass::DisableDataBackup(int32_t tdx) { return fastening_event_disable(tdx); }

int32_t DeviceClass::GetNoPendingEvent(int32_t tdx) {
  // An index outside the registered tools or outside PendingResults returns 0 and stores nothing.
  if (tdx < 0 || tdx >= ToolManager_GetRegToolsLen(1) || tdx >= (int32_t)PendingResults.size()) return 0;
  int32_t count = 0;
  if (GetTdxToolConn(tdx)) ReadNoPendingEvent(tdx, count);  // a failed read counts 0
  // The stored count is always replaced, with 0 when the tool is not connected.
  PendingResults[(size_t)tdx] = count;
  return count;
}

int32_t DeviceClass::ReadNoPendingEvent(int32_t tdx, int32_t& count) {
  if (tdx < 0 || tdx >= ToolManager_GetRegToolsLen(1)) return MBUS_ERR_TDX;
  if (!GetTdxToolConn(tdx)) return MBUS_ERR_NOTCONN;
  // Two words starting at 2900 are fetched in one round trip, then picked out of the tool's data.
  int32_t rc = Modbus_Read(tdx, 2900, 2, 1);
  if (rc != MBUS_OK) return rc;
  int32_t w = Modbus_GetData(tdx, 2900), r = Modbus_GetData(tdx, 2901);
  int32_t wrap = ToolManager_GetToolModel_ByTdx(tdx)->pendingWrap;
  // When w is above r the result is w - r. When r is above w the count runs across the model's
  // pendingWrap: w 2, r 8 and wrap 10 give 10 - 8 + 2 = 4. Equal words give 0.
  count = w > r ? w - r : w < r ? wrap - r + w : 0;
  return MBUS_OK;
}

void DeviceClass::ClearNoPendingEvent() { PendingResults.fill(0); }

int32_t DeviceClass::GetTorqueValue_ByPreset(int32_t tdx, int32_t presetIndex) {
  // Presets lie 15 registers apart, starting at 2: index 0 reads 2 and index 1 reads 17. A failed
  // read returns 0.
  int32_t reg = 15 * presetIndex + 2;
  if (Modbus_Read(tdx, reg, 1, 1) != MBUS_OK) return 0;
  return Modbus_GetData(tdx, reg);
}

int32_t DeviceClass::GetTorqueUnit_ByTdx(int32_t tdx) {
  ScopedLock table = RegToolsLock();
  // CheckTdx returns 0 for a valid index; any other result gives null and then the -1 below.
  RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
  return t ? t->torqueUnit : -1;
}

int32_t DeviceClass::GetTorqueMin_ByTdx(int32_t tdx) {
  ScopedLock table = RegToolsLock();
  RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
  return t ? t->targetTorqueMin : -1;
}

int32_t DeviceClass::GetToolType_ByTdx(int32_t tdx) { return ToolManager_GetToolType_ByTdx(tdx); }

int32_t DeviceClass::GetToolType() { return ToolManager_GetToolType_ByTdx(ToolManager_GetCurrTdx()); }

int32_t DeviceClass::GetToolFwver() {
  ScopedLock table = RegToolsLock();
  int32_t tdx = ToolManager_GetCurrTdx();
  RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
  // 65535 is returned when the current index names no registered tool.
  return t ? t->fwVersion : 65535;
}

int32_t DeviceClass::GetTdxToolConn(int32_t tdx) {
  ScopedLock table = RegToolsLock();
  RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
  return t && t->state == TOOL_STATE_CONNECTED ? 1 : 0;
}

int32_t DeviceClass::GetSelToolConn() { return GetTdxToolConn(CurrTdx); }

int32_t DeviceClass::GetRegtoolsLen() { return ToolManager_GetRegToolsLen(1); }

int32_t DeviceClass::GetDiscotoolsLen() { return ToolManager_GetDiscoToolsLen(); }

String DeviceClass::GetTdxToolName(int32_t tdx) {
  const char* name = ToolManager_GetToolName_ByTdx(tdx);
  // A null name from the tool manager gives an empty string.
  return name ? Core::FromNative(name) : String();
}

Core::Ref<Unit::RegToolInfo> DeviceClass::GetRegToolInfo(int32_t tdx) {
  // Both buffers are zeroed and filled one byte short, so each ends in NUL even when copied from a
  // full field.
  char name[sizeof RegTool_t::name] = {}, reported[sizeof RegTool_t::reportedName] = {};
  auto info = Core::New<Unit::RegToolInfo>();
  {
    ScopedLock table = RegToolsLock();
    RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
    if (!t) return nullptr;
    memcpy(name, t->name, sizeof name - 1);
    memcpy(reported, t->reportedName, sizeof reported - 1);
    info->ModelNumber = (int32_t)t->modelNumber;
    info->ModelType = t->modelType;
    info->State = (int32_t)t->state;
    info->FwVersion = t->fwVersion;
    info->Ip = t->ip;
    info->Port = t->port;
    memcpy(info->Mac.data(), t->mac, sizeof t->mac);
  }
  // The texts are converted outside the mutex.
  info->Name = Core::FromNative(name);
  info->ReportedName = Core::FromNative(reported);
  return info;
}

int32_t DeviceClass::SaveRegTools() { return ToolManager_SaveRegTools() == 0 ? 0 : -1; }

int32_t DeviceClass::SetTdxToolName(int32_t tdx, const String& name) {
  // The name is cut to 32 characters before it reaches the tool manager.
  return ToolManager_SetToolName_ByTdx(tdx, Core::ToNative(name, 33).c_str());
}

int32_t DeviceClass::CheckToolName(const String& name) {
  // Returns 1 when the name is longer than the field minus its NUL, 2 when ToolManager_IsSafeName
  // rejects the converted text, and 0 otherwise. The length is counted in GUI units, and any unit
  // above 255 reaches the check as a blank.
  if (name.size() > sizeof(RegTool_t::name) - 1) return 1;
  return ToolManager_IsSafeName(Core::ToNative(name, sizeof(RegTool_t::name)).c_str()) ? 0 : 2;
}

int32_t DeviceClass::FindRegTdxByName(const String& name) {
  return ToolManager_FindTdx_ByName(Core::ToNative(name, 33).c_str());
}

void DeviceClass::ToolLost(int32_t tdx) { ToolManager_DismissTool_ByTdx(tdx, 1); }

void DeviceClass::ToolLostByNetif(int32_t netIf) { ToolManager_DismissTool_ByNetIf((uint32_t)netIf); }

void DeviceClass::TriggerEventEnable() { Modbus_WriteRaw_EnableGraphTrigger(ToolManager_GetCurrTdx()); }

void DeviceClass::OnSetTriggerEventEnableResCnt(int32_t count) {
  // The count is kept here and also handed to Graph_SetEnableTriggerRefCnt.
  TriggerEventEnableResCnt = count;
  Graph_SetEnableTriggerRefCnt(count);
}

}  // namespace Application

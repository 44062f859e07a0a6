// Device class: the tool-list editor's tables, the tool on the USB set-up
// link and the outputs switched by hand.
#include <algorithm>
#include <cstring>

#include "gui/application/device.hpp"
#include "gui/application/scoped_lock.hpp"
#include "kit/core/string.hpp"
#include "native/io.h"
#include "native/tools.h"
#include "native/usb.h"

namespace Application {

// The discovered-tool table's GMutex is held, through the lambdas, only while the record is
// copied. A negative index or a missing record returns null, and the ScopedLock releases the mutex
// on that early return.
Core::Ref<Unit::RegToolInfo> DeviceClass::GetDiscoToolInfo(int32_t index) {
  char reported[sizeof DiscoInfo_t::name] = {};
  auto info = Core::New<Unit::RegToolInfo>();
  {
    ScopedLock table{[] { g_mutex_lock(&discoTools.mutex); }, [] { g_mutex_unlock(&discoTools.mutex); }};
    DiscoTool_t* t = index >= 0 ? ToolManager_GetDiscoTool(index) : nullptr;
    if (!t) return nullptr;
    // reported is zeroed and one byte less than its size is copied, so even a full name field
    // still ends in NUL.
    memcpy(reported, t->info.name, sizeof reported - 1);
    info->ModelNumber = (int32_t)t->info.modelNumber;
    info->ModelType = t->info.modelType;
    info->FwVersion = t->info.fwVersion;
    info->Ip = t->info.ip;
    info->Port = t->info.port;
    memcpy(info->Mac.data(), t->info.mac, sizeof t->info.mac);
  }
  info->ReportedName = Core::FromNative(reported);
  return info;
}

int32_t DeviceClass::MoveToolDiscoToReg(int32_t index) {
  return ToolManager_MoveTool_DiscoToReg(index) == 0 ? 0 : -1;
}

int32_t DeviceClass::MoveToolRegToDisco(int32_t tdx) {
  if (ToolManager_MoveTool_RegToDisco(tdx) != 0) return -1;
  // The stored-result counts belong to tools, not places: the later tools'
  // counts move down with them.
  if (tdx < (int32_t)PendingResults.size()) {
    // For counts {5, 3, 7, 2} and tdx 1 the result is {5, 7, 2, 0}. This runs only after the tool
    // manager's move has succeeded.
    std::move(PendingResults.begin() + tdx + 1, PendingResults.end(), PendingResults.begin() + tdx);
    PendingResults.back() = 0;
  }
  return 0;
}

int32_t DeviceClass::TtyWriteReg(int32_t address, int32_t value) {
  return tty_write_register(address, (uint16_t)value);
}

int32_t DeviceClass::TtyWriteText(int32_t address, const String& text) {
  char buf[32] = {};
  std::string t = Core::ToNative(text, 33);
  memcpy(buf, t.data(), std::min(t.size(), sizeof buf));
  // The text is cut to 32 characters and goes out as 16 registers of two characters each, the
  // first character in the high byte; unused registers carry 0. The first failing register's code
  // is returned, and the writes before it stay done.
  for (int k = 0; k < 16; k++) {
    int rc = tty_write_register(address + k, (uint16_t)((uint8_t)buf[2 * k] << 8 | (uint8_t)buf[2 * k + 1]));
    if (rc != 0) return rc;
  }
  return 0;
}

int32_t DeviceClass::TtyXmitNetInfo() { return tty_xmit_netinfo() == 0 ? 0 : -1; }

// The unsigned cast makes negative numbers exceed GPIO_PORTS as well, so they also read 0.
int32_t DeviceClass::GetGpioOutVal(int32_t no) { return (uint32_t)no < GPIO_PORTS ? out_val[no] : 0; }

}  // namespace Application

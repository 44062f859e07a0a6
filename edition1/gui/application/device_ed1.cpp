// Device class: what only the earlier edition has: the result ring's gate and
// the readers of the tool's Wi-Fi name and passphrase.
#include <cstring>

#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "gui/application/scoped_lock.hpp"
#include "kit/core/string.hpp"
#include "native/edition.h"
#include "native/mbus.h"
#include "native/model.h"
#include "native/tools.h"

namespace Application {

uint32_t DeviceClass::OnGetFetEnable() { return FetEnable = ed1::fet_enable.load(); }

void DeviceClass::OnSetFetEnable(uint32_t value) {
  FetEnable = value;
  ed1::fet_enable.store(value);
}

// The 16 cached registers of tool tdx from base, two characters each, the
// first in the high byte, up to a zero byte; *whole unless a write of the
// text (bit) stopped part-way.
String DeviceClass::ReadToolText(int32_t tdx, int32_t base, uint8_t bit, bool* whole) {
  std::array<uint8_t, 6> mac{};
  {
    ScopedLock table{ToolManager_LockRegTools, ToolManager_UnlockRegTools};
    RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
    if (!t) return String();
    memcpy(mac.data(), t->mac, mac.size());
  }
  auto it = halfWritten_.find(mac);
  if (whole) *whole = it == halfWritten_.end() || !(it->second & bit);
  char text[33] = {};
  for (int k = 0; k < 16; k++) {
    uint16_t v = Modbus_GetData(tdx, base + k);
    text[2 * k] = (char)(v >> 8);
    text[2 * k + 1] = (char)(v & 0xFF);
  }
  return Core::FromNative(text);
}

String DeviceClass::GetTdxToolSsid(int32_t tdx, bool* whole) {
  return ReadToolText(tdx, Edition().toolLink->ssid, 1, whole);
}

String DeviceClass::GetTdxToolPsk(int32_t tdx, bool* whole) {
  return ReadToolText(tdx, Edition().toolLink->psk, 2, whole);
}

}  // namespace Application

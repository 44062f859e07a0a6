// The earlier edition's device class: the result ring's gate, and the writers
// and readers of the tool's Wi-Fi name and passphrase.
#include "edition1/gui/application/device_ed1.hpp"

#include <cstring>

#include "edition1/native/ring.h"
#include "gui/application/scoped_lock.hpp"
#include "kit/core/string.hpp"
#include "native/edition.h"
#include "native/mbus.h"
#include "native/model.h"
#include "native/tools.h"

namespace ed1 {

namespace {

// The MAC of registered tool tdx, read under the tool-table mutex; false for
// a bad index.
bool ToolMac(int32_t tdx, std::array<uint8_t, 6>& mac) {
  Application::ScopedLock table{ToolManager_LockRegTools, ToolManager_UnlockRegTools};
  RegTool_t* t = CheckTdx(tdx) ? nullptr : ToolManager_GetRegTool(tdx);
  if (!t) return false;
  memcpy(mac.data(), t->mac, mac.size());
  return true;
}

}  // namespace

uint32_t DeviceClass::OnGetFetEnable() { return FetEnable = fet_enable.load(); }

void DeviceClass::OnSetFetEnable(uint32_t value) {
  FetEnable = value;
  fet_enable.store(value);
}

// Writes up to 32 characters as 16 registers, two characters each, the first
// in the high byte; stops at the first write that fails, and then remembers
// that the tool may hold part of the new text.
int32_t DeviceClass::WriteToolText(int32_t tdx, int32_t base, uint8_t bit, const String& text) {
  std::array<uint8_t, 6> mac{};
  if (!ToolMac(tdx, mac)) return MBUS_ERR_TDX;
  char buf[64] = {};
  std::string t = Core::ToNative(text, 33);
  memcpy(buf, t.data(), t.size());
  int rc = MBUS_OK, written = 0;
  for (int k = 0; k < 16 && rc == MBUS_OK; k++) {
    uint16_t v = (uint16_t)((uint8_t)buf[2 * k] << 8 | (uint8_t)buf[2 * k + 1]);
    rc = Modbus_Write(tdx, base + k, v, 1);
    if (rc == MBUS_OK) written++;
  }
  // A write that timed out may have reached the tool all the same.
  if (rc == MBUS_OK)
    halfWritten_[mac] &= (uint8_t)~bit;
  else if (written > 0 || rc == MBUS_ERR_DISMISSED)
    halfWritten_[mac] |= bit;
  return rc;
}

// The 16 cached registers of tool tdx from base, two characters each, the
// first in the high byte, up to a zero byte; *whole unless a write of the
// text (bit) stopped part-way.
DeviceClass::String DeviceClass::ReadToolText(int32_t tdx, int32_t base, uint8_t bit, bool* whole) {
  std::array<uint8_t, 6> mac{};
  if (!ToolMac(tdx, mac)) return String();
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

int32_t DeviceClass::SetTdxToolSsid(int32_t tdx, const String& text) {
  return WriteToolText(tdx, Edition().toolLink->ssid, 1, text);
}

int32_t DeviceClass::SetTdxToolPsk(int32_t tdx, const String& text) {
  return WriteToolText(tdx, Edition().toolLink->psk, 2, text);
}

DeviceClass::String DeviceClass::GetTdxToolSsid(int32_t tdx, bool* whole) {
  return ReadToolText(tdx, Edition().toolLink->ssid, 1, whole);
}

DeviceClass::String DeviceClass::GetTdxToolPsk(int32_t tdx, bool* whole) {
  return ReadToolText(tdx, Edition().toolLink->psk, 2, whole);
}

Core::Ref<DeviceClass> Device() { return Core::Auto<DeviceClass>(); }

}  // namespace ed1

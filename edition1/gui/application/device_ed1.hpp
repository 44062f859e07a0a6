// What only the earlier edition asks of the device: the result ring's gate,
// and the tool's Wi-Fi name and passphrase with the record of texts a write
// left part-way. One instance, the auto object ed1::Device(), used on the GUI
// thread like the device object (Application::Device()).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "kit/core/object.hpp"

namespace ed1 {

class DeviceClass : public Core::Object {
 public:
  using String = std::u16string;

  // The result ring's gate: bit n lets the results of tool n into the ring
  // (the native gate holds it; this is its cached copy).
  uint32_t FetEnable = 0xFF;
  uint32_t OnGetFetEnable();
  void OnSetFetEnable(uint32_t value);

  // The tool's Wi-Fi name and passphrase (Edition().toolLink): up to 32
  // characters as 16 registers; stops at the first write that fails and
  // returns its result (0 done).
  int32_t SetTdxToolSsid(int32_t tdx, const String& text);
  int32_t SetTdxToolPsk(int32_t tdx, const String& text);
  // The same from the register cache (the caller reads the registers from the
  // tool first): the characters of the 16 registers, the first of each in its
  // high byte, up to 32 or a zero byte; empty for a bad index. *whole, when
  // asked for, is false when a write of that text to the tool stopped
  // part-way: what it holds is part old, part new.
  String GetTdxToolSsid(int32_t tdx, bool* whole = nullptr);
  String GetTdxToolPsk(int32_t tdx, bool* whole = nullptr);

 private:
  // Tools (by MAC) whose Wi-Fi name (bit 0) or passphrase (bit 1) a write left
  // part-way: the tool holds some new registers and some old.
  std::map<std::array<uint8_t, 6>, uint8_t> halfWritten_;
  int32_t WriteToolText(int32_t tdx, int32_t base, uint8_t bit, const String& text);
  String ReadToolText(int32_t tdx, int32_t base, uint8_t bit, bool* whole);
};

// The auto object ed1::Device.
Core::Ref<DeviceClass> Device();

}  // namespace ed1

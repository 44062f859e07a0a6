/*
 * Turns tool data into what the tool rows show. It maps a connection state to a row status, gives
 * each status a tint, takes the icon and model word from the ToolModel_Get entry for a type, and
 * formats firmware numbers, IPv4 addresses and MAC addresses.
 */
#include "gui/unit/tool_text.hpp"

#include "native/model.h"
#include "resources/palette.hpp"

namespace Unit {

using Core::FromInt;
using Core::String;

int32_t ToolStatusOfState(int32_t state) {
  // State 1 gives status 3, state 2 gives 2, state 3 gives 0, and states 4 and 5 give 1. Any other
  // state gives 2.
  static const int32_t byState[5] = {3, 2, 0, 1, 1};  // states 1..5
  return state >= 1 && state <= 5 ? byState[state - 1] : 2;
}

bool ToolStatusTint(int32_t status, Graphics::Color& tint) {
  switch (status) {
    case 0: tint = Palette::OkGreen; return true;
    case 1: tint = Palette::NgRed; return true;
    case 2: tint = Palette::Grey; return true;
    case 3: tint = Palette::BusyOrange; return true;
    default: return false;
  }
}

int32_t ToolIconFrame(int32_t modelType) { return ToolModel_Get(modelType)->icon; }

String ToolModelText(int32_t modelType, int32_t modelNumber) {
  return Core::FromNative(ToolModel_Get(modelType)->modelText) + FromInt(modelNumber);
}

String ToolFirmwareText(int32_t fw) {
  // For 1405 this yields 1, 40 and 5, giving "1.40.5". For 1053 the middle part is 5, padded to
  // "05", giving "1.05.3".
  int32_t minor = (fw % 1000) / 10;
  return FromInt(fw / 1000) + u"." + (minor < 10 ? u"0" : u"") + FromInt(minor) + u"." + FromInt(fw % 10);
}

String ToolIpText(uint32_t ip) {
  return FromInt(ip >> 24) + u"." + FromInt((ip >> 16) & 0xFF) + u"." + FromInt((ip >> 8) & 0xFF) + u"." +
         FromInt(ip & 0xFF);
}

String ToolMacText(const std::array<uint8_t, 6>& mac) {
  String out;
  for (size_t i = 0; i < mac.size(); i++) {
    if (i) out += u":";
    // Each byte becomes exactly two hex digits, so 0x0A shows as "0a".
    out += Core::FromHex(mac[i], 2);
  }
  return out;
}

}  // namespace Unit

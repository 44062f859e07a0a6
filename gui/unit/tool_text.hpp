// What the tool lists show of a tool: model text, status and icon, firmware,
// address texts. Every loader of a tool row follows these rules.
#pragma once

#include <array>
#include <cstdint>

#include "kit/core/string.hpp"
#include "kit/graphics/color.hpp"

namespace Unit {

// Row status of a tool's connection state: 0 both connections up, 1 one or
// none up, 2 idle, connecting or unknown, 3 busy.
int32_t ToolStatusOfState(int32_t state);
// Tint of a row status; false (tint left as it is) for an unknown status.
bool ToolStatusTint(int32_t status, Graphics::Color& tint);
// Icon frame of a model type (ToolIcon); TOOL_ICON_NONE for an unknown type.
int32_t ToolIconFrame(int32_t modelType);
// The model word of the type followed by the model number ("KJ3201"); the
// number alone for an unknown type.
Core::String ToolModelText(int32_t modelType, int32_t modelNumber);
// Firmware f as f / 1000, (f % 1000) / 10 in two digits and f % 10 ("1.40.5").
Core::String ToolFirmwareText(int32_t fw);
// Dotted decimal, most significant byte first.
Core::String ToolIpText(uint32_t ip);
// Six bytes as lower-case hex pairs separated by ":".
Core::String ToolMacText(const std::array<uint8_t, 6>& mac);

}  // namespace Unit

// The registers a simulated tool comes with: its parameters with plausible
// values, their minima (register + 1000) and maxima (+ 2000), its network
// block and Wi-Fi name, its status block, as each profile's controller reads
// them.
#pragma once

#include <cstdint>
#include <string>

#include "sim/toolsim/toolsim.hpp"

namespace toolsim {

// In the status block (3303 to 3313, the temperature in 3313 in tenths of a
// degree): the preset the tool works with and its direction, which follow the
// controller's writes of 4004 and 4005.
constexpr int kStatusPreset = 3303, kStatusDirection = 3309;

// The model number a tool of this model type reports when none is given.
uint32_t DefaultModelNumber(uint8_t model);

// Two characters a register, the first in the high byte, zero-padded.
void PutText(uint16_t* regs, int first, int count, const std::string& text);

// Tool n's registers as the earlier edition's controller reads them.
void SeedEarlier(uint16_t* regs, const ToolSpec& d, int n);

// Tool n's registers as the current edition's parameter maps lay them out:
// fastening and advanced parameters of 15 presets, the model program steps,
// input and output functions, screw counting, controller parameters, the two
// multi-sequence programs and the tool's network and Wi-Fi.
void SeedCurrent(uint16_t* regs, const ToolSpec& d, int n);

}  // namespace toolsim

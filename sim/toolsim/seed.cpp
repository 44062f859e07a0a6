#include "sim/toolsim/seed.hpp"

namespace toolsim {

// Two characters a register, the first in the high byte, zero-padded.
void PutText(uint16_t* regs, int first, int count, const std::string& text) {
  for (int k = 0; k < count; k++) {
    size_t i = 2 * (size_t)k;
    uint8_t hi = i < text.size() ? (uint8_t)text[i] : 0, lo = i + 1 < text.size() ? (uint8_t)text[i + 1] : 0;
    regs[first + k] = (uint16_t)(hi << 8 | lo);
  }
}

namespace {

// The Wi-Fi passphrase a tool comes with: 9 to 24 characters, as a tool and
// the parameter pages take them (8 to 32).
std::string Passphrase(const ToolSpec& d) { return "passkey-" + d.name; }

struct Param {
  uint16_t value, min, max;
};

void Put(uint16_t* regs, int r, Param p) {
  regs[r] = p.value;
  regs[r + 1000] = p.min;
  regs[r + 2000] = p.max;
}

constexpr Param Off{0, 0, 1};  // a switch, off

// The 15 registers of a preset's fastening parameters, in map order (the
// target torque is set per preset).
const Param kFastening[15] = {
    Off,                // type TC/AM
    {1250, 50, 5000},   // target torque, hundredths
    {1000, 100, 3000},  // torque limit, hundredths of a per cent
    {720, 1, 9999},     // target angle, degrees
    {360, 0, 9999},     // min angle
    {1800, 0, 9999},    // max angle
    {300, 0, 5000},     // snug torque
    {800, 50, 2000},    // speed, rpm
    {180, 0, 3600},     // free angle
    {400, 50, 2000},    // free speed
    {100, 0, 1000},     // soft start, ms
    {80, 10, 100},      // seating point, per cent of the target
    {50, 0, 500},       // torque rising time, ms
    {200, 50, 2000},    // ramp-up speed
    {100, 50, 150},     // torque compensation, per cent
};

// Advanced parameters of a preset: reverse rotation, thread tapping,
// engaging torque detection and the angle after torque-up.
const Param kAdvanced[15] = {
    {300, 50, 2000}, {10, 1, 999},    {100, 0, 5000}, {800, 0, 5000}, {200, 50, 2000},
    {500, 0, 5000},  Off,             {150, 50, 2000}, {300, 0, 1000}, {50, 1, 999},
    {30, 1, 999},    Off,             {100, 50, 2000}, {30, 0, 3600},  Off,
};

// Advanced parameters of tools with control modes: the mode (0 to 4), then
// clamp, prevailing, tapping and engaging parameters.
const Param kAdvancedModes[15] = {
    {1, 0, 4},       {600, 0, 5000},  {90, 0, 3600},  {100, 50, 2000}, {50, 0, 5000},
    {300, 0, 5000},  {360, 0, 3600},  Off,            {100, 0, 5000},  {800, 0, 5000},
    {200, 50, 2000}, {150, 50, 2000}, {300, 0, 1000}, {50, 1, 999},    {30, 1, 999},
};

struct Single {
  int reg;
  Param p;
};

// Screw counting and the controller parameters.
const Single kController[] = {
    {226, {1, 0, 2}},         // count mode: count down
    {227, Off},               // count reset by input
    {228, {50, 0, 999}},      // OK count time limit, tenths of a second
    {229, Off},               // count NG on loosening
    {230, {0, 0, 1}},         // count complete output: pulse
    {231, {500, 0, 9999}},    // count complete pulse, ms
    {238, Off},               // preset change by barcode
    {239, {10, 0, 999}},      // driver lock after Wi-Fi disconnect, s
    {240, {0x000F, 0, 0xFFFF}},  // presets shown: P1 to P4
    {241, Off},               // L/F switch reverse
    {242, {100, 1, 999}},     // forward run time limit, tenths of a second
    {243, {100, 1, 999}},     // reverse run time limit
    {244, {20, 1, 999}},      // motor stall time limit
    {245, {600, 50, 2000}},   // loosening speed
    {246, {100, 0, 1000}},    // acceleration, ms
    {247, {5, 0, 999}},       // screw count
    {248, {100, 80, 120}},    // torque calibration, per cent
    {249, {1, 1, 15}},        // initial torque preset
    {250, {5, 0, 60}},        // light on time, s
    {252, {2, 0, 6}},         // torque unit: N.m
    {253, {50, 0, 1000}},     // torque holding time, ms
    {254, {0, 0, 77}},        // initialise: 77 resets the controller parameters
    {255, {10, 0, 999}},      // judged fasten min turns, tenths
    {256, Off},               // fastening stop error
    {257, Off},               // reverse lock
    {258, {0, 0, 2}},         // LCD button lock
    {259, Off},               // auto data output
    {260, Off},               // auto speed
    {261, {0, 0, 0x7FFF}},    // presets turning counter-clockwise: none
    {262, {30, 0, 999}},      // alarm reset time, tenths of a second
    {263, {10, 0, 60}},       // sleep time, min
    {265, {0x0007, 0, 0x01FF}},  // results kept: other, OK, NG
    {266, {5, 0, 99}},        // trigger start delay, tenths of a second
    {283, Off},               // auto lock
    {355, Off},               // crow foot
    {356, {100, 50, 500}},    // crow foot ratio, hundredths
    {357, {95, 50, 100}},     // crow foot efficiency, per cent
    {358, {200, 0, 5000}},    // crow foot reverse torque
    {359, {100, 50, 2000}},   // crow foot reverse speed
    {307, {0, 0, 1}},         // IP mode: static
    {320, {5000, 1, 65535}},  // port
    {392, {0, 0, 3}},         // Wi-Fi country
};

// Multi-sequence programs A and B: command x 1000 + argument.
const uint16_t kProgramA[10] = {4001, 1001, 3050, 4002, 1001, 3050, 5010, 7003, 8000, 2000};
const uint16_t kProgramB[10] = {4003, 1002, 3100, 4004, 1001, 3100, 5005, 6002, 3010, 2000};

// The earlier edition's controller parameters are the current ones at 238 to
// 266 and 355 to 359 but for these (the driver model is set by model type).
const Single kEarlierController[] = {
    {247, {30, 0, 999}},  // alarm reset time, tenths of a second
    {252, {0, 0, 77}},    // initialise: 77 resets the controller parameters
    {254, Off},           // auto speed
    {260, {2, 0, 6}},     // torque unit: N.m
    {262, {5, 0, 999}},   // screw count
    {264, Off},           // auto lock
};

// The driver model (register 251) of the earlier edition's tools by model
// type, the one of the model number they report (DefaultModelNumber): 2
// "KJ-40", 8 "KJV-60", 0 unknown.
const uint16_t kDriverModel[7] = {0, 0, 2, 8, 0, 0, 0};

// Fastening and advanced parameters of the 15 presets, each preset its own
// target torque.
void PutPresets(uint16_t* regs, bool modes) {
  for (int p = 0; p < 15; p++) {
    for (int k = 0; k < 15; k++) {
      Put(regs, 15 * p + 1 + k, kFastening[k]);
      Param a = (modes ? kAdvancedModes : kAdvanced)[k];
      if (modes && k == 0) a.value = (uint16_t)((p + 1) % 5);  // each preset its own mode
      Put(regs, 500 + 15 * p + k, a);
    }
    regs[15 * p + 2] = (uint16_t)(1250 + 50 * p);
  }
}

void PutPrograms(uint16_t* regs) {
  for (int k = 0; k < 10; k++) {
    Put(regs, 321 + k, {kProgramA[k], 0, 8999});
    Put(regs, 331 + k, {kProgramB[k], 0, 8999});
  }
}

// The status block 3303 to 3313: the tool starts in its initial preset (249),
// fastening, at 31.2 degrees.
void PutStatus(uint16_t* regs) {
  regs[kStatusPreset] = regs[249];
  regs[kStatusDirection] = 0;
  regs[3313] = 312;
}

}  // namespace

// What an earlier-edition controller reads of a tool: its parameter blocks
// with values and limits, its torque unit and target torques, the network
// block of its set-up link with its Wi-Fi name and passphrase, its status.
void SeedEarlier(uint16_t* regs, const ToolSpec& d, int n) {
  PutPresets(regs, false);
  for (const Single& s : kController)
    if ((s.reg >= 238 && s.reg <= 266) || (s.reg >= 355 && s.reg <= 359)) Put(regs, s.reg, s.p);
  for (const Single& s : kEarlierController) Put(regs, s.reg, s.p);
  Put(regs, 251, {kDriverModel[d.model % 7], 0, 10});
  if (d.model == 1 || d.model == 4) Put(regs, 252, {2, 0, 6});  // LN-type tools: the torque unit, N.m
  PutPrograms(regs);
  // Network block 267..319: Wi-Fi on, static 192.168.10.(100 + n)/24, gateway .1, port 5000.
  const uint16_t net[15] = {1, 0, 192, 168, 10, (uint16_t)(100 + n), 255, 255, 255, 0, 192, 168, 10, 1, 5000};
  for (int k = 0; k < 15; k++) regs[267 + k] = net[k];
  PutText(regs, 287, 16, "TS-" + d.name);
  PutText(regs, 303, 16, Passphrase(d));
  regs[319] = 1;
  PutStatus(regs);
}

void SeedCurrent(uint16_t* regs, const ToolSpec& d, int n) {
  PutPresets(regs, d.model == 3 || d.model == 6);
  // Model program of each preset, 8 steps of 0 (none) to 5 (barcode).
  const uint16_t steps[8] = {5, 1, 2, 1, 4, 0, 0, 0};
  for (int p = 0; p < 15; p++)
    for (int k = 0; k < 8; k++) Put(regs, 725 + 8 * p + k, {steps[k], 0, 5});
  for (const Single& s : kController) Put(regs, s.reg, s.p);
  // Inputs 1 to 8 and outputs 1 to 8: functions 0 (not used) to 11.
  const uint16_t in[8] = {1, 2, 3, 4, 5, 7, 8, 0}, out[8] = {1, 2, 3, 4, 5, 6, 0, 0};
  for (int k = 0; k < 8; k++) {
    Put(regs, 400 + k, {in[k], 0, 11});
    Put(regs, 410 + k, {out[k], 0, 11});
  }
  PutPrograms(regs);
  // Network: static 192.168.10.(100 + n)/24, gateway .1; the Wi-Fi the tool joins.
  const uint16_t net[12] = {192, 168, 10, (uint16_t)(100 + n), 255, 255, 255, 0, 192, 168, 10, 1};
  for (int k = 0; k < 12; k++) Put(regs, 308 + k, {net[k], 0, 255});
  PutText(regs, 360, 16, "TS-" + d.name);
  PutText(regs, 376, 16, Passphrase(d));
  PutStatus(regs);
}

uint32_t DefaultModelNumber(uint8_t model) {
  static const uint32_t numbers[7] = {0, 20, 40, 60, 30, 50, 45};
  return numbers[model % 7];
}

}  // namespace toolsim

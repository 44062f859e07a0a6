// What a simulated tool records of one fastening, sample by sample: the
// run-down at free speed with a little prevailing torque, the snug point, the
// torque rising to the result's converted torque while the motor slows, and
// the stop. The signals are those of the graph channel codes (1 torque, 2
// current, 3 speed, 4 angle, 5 speed command, 6 current command, 7 snug
// angle, 8 torque for the torque/angle graph), reproducible for a result.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/toolsim/toolsim.hpp"

namespace toolsim {

// samples values of channel code over the result's fastening time; torques
// in hundredths as the result carries them.
std::vector<int16_t> Curve(const Result& r, int code, int samples);

// Samples a frame-per-fastening tool records at sampling code 1..4 (5, 10,
// 15, 30 ms; other codes 10 ms), at most 511.
int SampleCount(const Result& r, int samplingCode);

}  // namespace toolsim

/*
 * Builds deterministic sampled curves for a fastening result: SampleCount turns its time and a
 * sampling code into a sample count, and Curve walks that many points through spin-up, run-down,
 * seating and a final hold, returning one channel chosen by code as 16-bit values. Seeded noise
 * makes each result and code give the same curve every call.
 */
#include "sim/toolsim/curves.hpp"

#include <algorithm>
#include <cmath>

namespace toolsim {

namespace {

// Fractions of the fastening time.
constexpr double kSpunUp = 0.06, kSnug = 0.72, kSeated = 0.95;

// A small deterministic noise in about [-1, 1], each value close to the one
// before (a motor's ripple, not white noise).
struct Noise {
  uint32_t state;
  double level = 0;
  double Next() {
    // A linear congruential step modulo 2^32; the top 24 bits scaled by 2^-23 give white in [-1,
    // 1), and level keeps three quarters of its last value.
    state = state * 1664525u + 1013904223u;
    const double white = double(state >> 8) / double(1u << 23) - 1.0;
    level = 0.75 * level + 0.5 * white;
    return level;
  }
};

// Rounds to nearest and saturates to the int16 range rather than wrapping.
int16_t Clamp16(double v) { return int16_t(std::clamp(std::lround(v), -32768L, 32767L)); }

}  // namespace

int SampleCount(const Result& r, int samplingCode) {
  static const int periods[] = {10, 5, 10, 15, 30};
  // Codes 1 to 4 give periods 5, 10, 15, 30, others 10: time 850 gives 170 samples with code 1, 28
  // with code 4, kept within 6..511.
  int period = samplingCode >= 1 && samplingCode <= 4 ? periods[samplingCode] : 10;
  return std::clamp(int(r.timeMs) / period, 6, 511);
}

std::vector<int16_t> Curve(const Result& r, int code, int samples) {
  std::vector<int16_t> out;
  if (samples <= 0) return out;
  out.reserve(size_t(samples));
  Noise noise{uint32_t(r.timeMs) * 2654435761u ^ uint32_t(r.converted) * 40503u ^ uint32_t(code) * 977u};
  const double peak = r.converted ? r.converted : r.target;
  const double prevailing = 0.06 * peak;
  const double speed = r.speed ? r.speed : 300;
  // Zero time falls back to 850: 850 over 170 samples gives 0.005 s.
  const double dt = double(r.timeMs ? r.timeMs : 850) / 1000.0 / samples;  // s per sample
  double angle = 0, snugAngle = 0;
  for (int i = 0; i < samples; i++) {
    const double t = samples > 1 ? double(i) / (samples - 1) : 1.0;
    // Torque: prevailing during the run-down, then the clamp rise to the peak.
    double torque;
    if (t < kSnug) {
      torque = prevailing * std::min(1.0, t / kSpunUp) * (1 + 0.15 * noise.Next());
    } else if (t < kSeated) {
      const double u = (t - kSnug) / (kSeated - kSnug);
      torque = prevailing + (peak - prevailing) * std::pow(u, 1.7) + 0.01 * peak * noise.Next();
    } else {
      torque = peak * (1 - 0.02 * (t - kSeated) / (1 - kSeated));
    }
    torque = std::min(torque, peak);
    // Speed: spin-up, free run, slowing down while seating, stop.
    double rpm, command;
    if (t < kSpunUp) {
      rpm = command = speed * t / kSpunUp;
    } else if (t < kSnug) {
      rpm = speed * (1 + 0.012 * noise.Next());
      command = speed;
    } else if (t < kSeated) {
      command = speed * 0.25;
      rpm = speed * (1 - 0.8 * (t - kSnug) / (kSeated - kSnug));
    } else {
      command = 0;
      rpm = speed * 0.2 * (1 - t) / (1 - kSeated);
    }
    // rpm times 6 is degrees per second, so angle sums degrees; snugAngle counts only from the
    // snug point.
    angle += rpm * 6 * dt;
    if (t >= kSnug) snugAngle += rpm * 6 * dt;
    const double accel = t < kSpunUp ? 1400 * (1 - t / kSpunUp) : 0;
    const double current = 380 + 3200 * torque / peak + accel + 25 * noise.Next();
    double v;
    switch (code) {
      case 1:
      case 8:
        v = torque;
        break;
      case 2:
        v = current;
        break;
      case 3:
        v = rpm;
        break;
      case 4:
        v = angle;
        break;
      case 5:
        v = command;
        break;
      case 6:
        v = 380 + 3200 * torque / peak + accel;
        break;
      case 7:
        v = snugAngle;
        break;
      default:
        v = 0;
        break;
    }
    out.push_back(Clamp16(v));
  }
  // The peak sample is the result's torque exactly.
  if ((code == 1 || code == 8) && peak > 0) {
    // max_element picks the first highest sample, which is set to the peak.
    auto top = std::max_element(out.begin(), out.end());
    *top = Clamp16(peak);
  }
  return out;
}

}  // namespace toolsim

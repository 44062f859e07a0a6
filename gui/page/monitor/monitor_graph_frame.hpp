// Graph frames as the graph screens read them (Modbus TCP units as received,
// multi-byte fields big-endian):
// - one frame per fastening: a header of 40 bytes (48 for KJV tools from
//   firmware 1400) with the result values, then n channel 1 samples and, when
//   the flag at 12 is set, n channel 2 samples;
// - LNV-family streams: sample frames (function 100: count L at 8, channel 2
//   flag at 14, samples from 16) and one result frame (function 101: 14
//   values from 16).
// A decoder never reads past the length it is given and never stores more
// than kMaxSamples per channel; a frame that does not hold what it announces
// is refused with the reason.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Page {

struct MonitorGraphFrame {
  static constexpr int32_t kMaxSamples = 512;
  static constexpr int32_t kHeader = 40, kHeaderKJV = 48;
  // Function codes of the LNV-family frames.
  static constexpr uint8_t kSamples = 100, kResults = 101;

  // Channel codes of the capture (header frames); channel 2's 0: absent.
  uint16_t channel1Code = 0, channel2Code = 0;
  // Result values in the order of the screen's table: 10 of a 40-byte
  // header, 14 of a 48-byte header or of a result frame.
  std::array<uint16_t, 14> values{};
  int32_t noOfValues = 0;
  // Samples of channel 1 and channel 2 (m is 0 without channel 2).
  int32_t n = 0, m = 0;
  std::array<int16_t, kMaxSamples> ch1{}, ch2{};

  // A header frame of header bytes (kHeader or kHeaderKJV); false with why
  // set when the length does not match what the header announces.
  bool DecodeHeaderFrame(const uint8_t* f, int32_t len, int32_t header, const char*& why);
  // A sample frame (function 100): false for a count below 6, more samples
  // than the frame holds or more than kMaxSamples per channel.
  bool DecodeSampleFrame(const uint8_t* f, int32_t len, const char*& why);
  // A result frame (function 101): false when shorter than its 14 values.
  bool DecodeResultFrame(const uint8_t* f, int32_t len, const char*& why);

  static uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
};

}  // namespace Page

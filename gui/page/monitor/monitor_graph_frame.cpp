/*
 * Decodes three frame layouts into one MonitorGraphFrame. Each decoder first zeroes the counts it
 * fills, so a refused frame leaves no samples behind. Each one checks the given length against
 * what the frame announces before any sample is copied. Samples are read big-endian into fixed
 * arrays of kMaxSamples.
 */
#include "gui/page/monitor/monitor_graph_frame.hpp"

namespace Page {

namespace {

// Precondition: count ≤ kMaxSamples, which every caller checks first. Each 16-bit word is
// reinterpreted as signed.
void ReadSamples(const uint8_t* p, int32_t count, std::array<int16_t, MonitorGraphFrame::kMaxSamples>& out) {
  for (int32_t i = 0; i < count; i++) out[size_t(i)] = int16_t(MonitorGraphFrame::Be16(p + 2 * i));
}

}  // namespace

bool MonitorGraphFrame::DecodeHeaderFrame(const uint8_t* f, int32_t len, int32_t header, const char*& why) {
  n = m = noOfValues = 0;
  if (!f || len < header) {
    why = "frame shorter than its header";
    return false;
  }
  const int32_t count = Be16(f + 18);
  const bool second = Be16(f + 12) != 0;
  if (count > kMaxSamples) {
    why = "more samples than a channel holds";
    return false;
  }
  // The length must match exactly: a 40-byte header with 100 samples and channel 2 present needs
  // 40 + 4 × 100 = 440 bytes.
  if (len != header + (second ? 4 : 2) * count) {
    why = "length does not match the sample count";
    return false;
  }
  channel1Code = Be16(f + 10);
  channel2Code = Be16(f + 12);
  // The values start at offset 20: (40 − 20) / 2 = 10 values, and (48 − 20) / 2 = 14, which fills
  // the 14-entry array.
  noOfValues = (header - 20) / 2;
  for (int32_t i = 0; i < noOfValues; i++) values[size_t(i)] = Be16(f + 20 + 2 * i);
  n = count;
  m = second ? count : 0;
  ReadSamples(f + header, n, ch1);
  ReadSamples(f + header + 2 * n, m, ch2);
  return true;
}

bool MonitorGraphFrame::DecodeSampleFrame(const uint8_t* f, int32_t len, const char*& why) {
  n = m = 0;
  if (!f || len < 16) {
    why = "sample frame shorter than its header";
    return false;
  }
  const int32_t count = Be16(f + 8);
  const bool second = Be16(f + 14) != 0;
  if (count < 6) {
    why = "sample count below 6";
    return false;
  }
  // The count at 8 includes 6 units that are not samples: a count of 406 with channel 2 gives (406
  // − 6) / 4 = 100 samples per channel, which need 16 + 400 = 416 bytes.
  const int32_t per = (count - 6) / (second ? 4 : 2);
  if (per > kMaxSamples) {
    why = "more samples than a channel holds";
    return false;
  }
  // A frame longer than it needs is accepted and its trailing bytes are ignored.
  if (16 + (second ? 4 : 2) * per > len) {
    why = "more samples announced than the frame holds";
    return false;
  }
  n = per;
  m = second ? per : 0;
  ReadSamples(f + 16, n, ch1);
  ReadSamples(f + 16 + 2 * n, m, ch2);
  return true;
}

bool MonitorGraphFrame::DecodeResultFrame(const uint8_t* f, int32_t len, const char*& why) {
  n = m = noOfValues = 0;
  // At least 16 + 28 = 44 bytes are needed. n and m stay 0, so a result frame carries no samples.
  if (!f || len < 16 + 2 * 14) {
    why = "result frame shorter than its values";
    return false;
  }
  noOfValues = 14;
  for (int32_t i = 0; i < noOfValues; i++) values[size_t(i)] = Be16(f + 16 + 2 * i);
  return true;
}

}  // namespace Page

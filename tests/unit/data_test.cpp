// The data installed beside the program by the build: parameter maps and the
// factory sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/support.hpp"

namespace {

// Build-time path of the installed gui folder; every file these tests check is read from under it.
const std::string kInstalled = std::string(QTD_BINARY_DIR) + "/gui/";

// Reads `bytes` bytes starting at `at` as a little-endian unsigned value, shifting in from the
// last byte down, so bytes 0x10 0x00 0x00 0x00 give 16; nothing checks bounds, so callers keep at
// + bytes inside the string.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | (uint8_t)b[at + i];
  return v;
}

TEST(InstalledData, ParameterMapsAreCopiedBesideTheProgram) {
  for (const char* f : {"LN.xml", "KJ.xml", "KJV.xml", "LNV.xml", "KWV.xml", "LNV+.xml"}) {
    const std::string src = test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/" + f);
    ASSERT_FALSE(src.empty()) << f;
    EXPECT_EQ(test::ReadFile(kInstalled + "xmap/" + f), src) << f;
  }
}

TEST(InstalledData, FactorySoundsAreShortCanonicalPcmWavFiles) {
  // The factory folder names the tap sound "tab.wav".
  for (const char* f : {"ok.wav", "ng.wav", "etc.wav", "tab.wav"}) {
    SCOPED_TRACE(f);
    const std::string w = test::ReadFile(kInstalled + "sound/" + f);
    // Beyond the 44-byte header plus 100, so every fixed offset read below exists and some samples
    // follow.
    ASSERT_GT(w.size(), 44u + 100);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own first 8 bytes.
    EXPECT_EQ(Le(w, 4, 4), w.size() - 8);
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(w, 16, 4), 16u);
    EXPECT_EQ(Le(w, 20, 2), 1u) << "PCM";
    const uint32_t channels = Le(w, 22, 2), rate = Le(w, 24, 4);
    EXPECT_EQ(channels, 1u);
    EXPECT_GE(rate, 8000u);
    EXPECT_EQ(Le(w, 34, 2), 16u) << "16-bit samples";
    EXPECT_EQ(w.substr(36, 4), "data");
    EXPECT_EQ(Le(w, 40, 4), w.size() - 44) << "samples run from byte 44 to the end";
    // Data bytes over 2 bytes per 16-bit sample, over channels, over rate: 16000 data bytes of
    // mono at 8000 Hz give exactly 1.0 s and fail.
    const double seconds = (w.size() - 44) / 2.0 / channels / rate;
    EXPECT_LT(seconds, 1.0);
    int peak = 0;
    // Each sample is cast to signed before abs, so 0xFFFF counts as 1, not 65535.
    for (size_t i = 44; i + 1 < w.size(); i += 2) peak = std::max(peak, std::abs((int16_t)Le(w, i, 2)));
    EXPECT_GT(peak, 3000) << "audible";
  }
}

}  // namespace

// Small WAV files for the sound tests, and a playback device that writes what
// it plays to a file.
#pragma once

#include <string>

#include "tests/support/support.hpp"

namespace test {

inline std::string Le16(unsigned v) { return std::string{(char)(v & 0xff), (char)(v >> 8 & 0xff)}; }
inline std::string Le32(unsigned v) { return Le16(v & 0xffff) + Le16(v >> 16); }

// A canonical 16-bit PCM WAV holding the given sample bytes.
inline std::string Wav(const std::string& samples, unsigned channels = 1, unsigned rate = 8000) {
  return "RIFF" + Le32(36 + (unsigned)samples.size()) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(channels) +
         Le32(rate) + Le32(rate * channels * 2) + Le16(channels * 2) + Le16(16) + "data" +
         Le32((unsigned)samples.size()) + samples;
}

// Sample bytes of one distinct sound: n bytes of the value v.
inline std::string Samples(char v, size_t n) { return std::string(n, v); }

// True when out holds at pos what one sound gave: its (non-zero) sample
// bytes, then silence up to a whole write unit; pos moves past it.
inline bool StartsWithSound(const std::string& out, size_t& pos, const std::string& samples) {
  if (out.compare(pos, samples.size(), samples) != 0) return false;
  size_t start = pos;
  pos += samples.size();
  while (pos < out.size() && out[pos] == 0) pos++;
  return (pos - start) % 4 == 0;
}

// Writes an ALSA configuration to conf whose default device writes what it
// plays to played (over a null device).
inline void WriteFilePlayback(const std::string& conf, const std::string& played) {
  WriteFile(conf, "pcm.!default {\n type file\n slave.pcm \"quiet\"\n file \"" + played +
                      "\"\n format \"raw\"\n}\npcm.quiet {\n type null\n}\n");
}

}  // namespace test

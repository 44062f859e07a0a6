// Writes the four factory sounds (ok.wav, ng.wav, etc.wav, tab.wav) into the
// folder given as the only argument: short canonical PCM WAV files, mono,
// 16-bit signed little-endian, 22050 Hz, the samples from byte 44 on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Tone {
  double freq;     // Hz (0: silence)
  double seconds;
  double level;    // 0..1 of full scale
};

// Sine tones one after another, each with a 5 ms fade in and out.
std::vector<int16_t> Render(const std::vector<Tone>& tones) {
  std::vector<int16_t> out;
  for (const Tone& t : tones) {
    const int n = (int)(t.seconds * kRate);
    const int fade = kRate / 200;
    for (int i = 0; i < n; i++) {
      double env = 1.0;
      if (i < fade) env = (double)i / fade;
      if (n - 1 - i < fade) env = std::min(env, (double)(n - 1 - i) / fade);
      const double v = t.freq > 0 ? std::sin(2 * kPi * t.freq * i / kRate) * t.level * env : 0.0;
      out.push_back((int16_t)std::lround(v * 32767.0));
    }
  }
  return out;
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  const uint32_t dataBytes = (uint32_t)samples.size() * 2;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);         // fmt chunk size
  Put16(b, 1);          // PCM
  Put16(b, 1);          // channels
  Put32(b, kRate);      // sample rate
  Put32(b, kRate * 2);  // byte rate
  Put16(b, 2);          // block align
  Put16(b, 16);         // bits per sample
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (int16_t s : samples) Put16(b, (uint16_t)s);
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  struct Sound {
    const char* file;
    std::vector<Tone> tones;
  };
  const Sound sounds[] = {
      {"ok.wav", {{880, 0.09, 0.6}, {0, 0.02, 0}, {1320, 0.14, 0.6}}},               // rising pair
      {"ng.wav", {{220, 0.16, 0.7}, {0, 0.05, 0}, {220, 0.16, 0.7}, {0, 0.05, 0}, {165, 0.22, 0.7}}},
      {"etc.wav", {{660, 0.12, 0.5}}},                                                // single chime
      {"tab.wav", {{1760, 0.025, 0.4}}},                                              // short click
  };
  for (const Sound& s : sounds) {
    if (!WriteWav(dir + "/" + s.file, Render(s.tones))) {
      fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), s.file);
      return 1;
    }
  }
  return 0;
}

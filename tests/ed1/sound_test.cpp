// The earlier edition's three factory sounds: read where they were installed
// ("./sound"), the start sound played once, numbers above 2 ignored.
#include "native/sound.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/support.hpp"
#include "tests/support/wav.hpp"

namespace {

using test::Samples;
using test::Wav;

// Each test gets a recording device, an ALSA configuration that sends playback into played.raw in
// the temporary folder, and a ./sound folder for the wav files; the setup runs before any test
// body calls Sound_Init.
class Ed1Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDevice(&dev);
    played = dir / "played.raw";
    test::WriteFilePlayback(dir / "asound.conf", played);
    // The overwrite flag 1 replaces any ALSA_CONFIG_PATH that is already set, so playback goes
    // into played.raw and not to a real card.
    setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
    g_mkdir_with_parents("sound", 0755);
  }
  // What was played since the last call.
  std::string Played() {
    // played.raw only grows. seen is the length already handed out, so each call returns just the
    // new bytes: with a 40-byte file and seen at 24, bytes 24 to 39 come back and seen becomes 40.
    // std::min keeps substr in range if the file is shorter than seen.
    std::string all = test::ReadFile(played);
    std::string out = all.substr(std::min(seen, all.size()));
    seen = all.size();
    return out;
  }
  // StartsWithSound moves pos past one matching sound. Requiring pos == out.size() means the
  // output is that one sound, once, with nothing after it.
  static bool IsSound(const std::string& out, const std::string& samples) {
    size_t pos = 0;
    return test::StartsWithSound(out, pos, samples) && pos == out.size();
  }
  test::TempDir dir;
  test::RecordingDevice dev;
  std::string played;
  size_t seen = 0;
};

TEST_F(Ed1Sound, ThreeSoundsByNumberFromTheFactoryFolder) {
  // Each file gets different samples, so the bytes played show which of the three was chosen.
  const std::string tab = Samples(3, 6), ok = Samples(1, 8), ng = Samples(2, 12);
  test::WriteFile("sound/tab.wav", Wav(tab));
  test::WriteFile("sound/ok.wav", Wav(ok));
  test::WriteFile("sound/ng.wav", Wav(ng));
  ASSERT_EQ(Sound_Init(), 0);
  EXPECT_TRUE(IsSound(Played(), tab));  // once, at start
  // Init reads only ./sound and must not create files/sound.
  EXPECT_FALSE(g_file_test("files/sound", G_FILE_TEST_EXISTS));

  struct Case {
    int number;
    const std::string* sound;  // null: nothing is played
  } cases[] = {{1, &ok}, {2, &ng}, {0, &tab}, {3, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Sound_Play(c.number), c.sound ? 0 : -1);
    if (c.sound)
      EXPECT_TRUE(IsSound(Played(), *c.sound));
    else
      EXPECT_EQ(Played(), "");
  }
}

TEST_F(Ed1Sound, AMissingSoundIsSilentAndTheOthersPlay) {
  test::WriteFile("sound/tab.wav", Wav(Samples(3, 6)));
  test::WriteFile("sound/ng.wav", Wav(Samples(2, 8)));
  ASSERT_EQ(Sound_Init(), 0);
  // This drops the start sound, so the checks below see only what Sound_Play adds.
  Played();
  // ok.wav was never written, so number 1 fails quietly while number 2 still plays.
  EXPECT_EQ(Sound_Play(1), -1);
  EXPECT_EQ(Played(), "");
  EXPECT_EQ(Sound_Play(2), 0);
  EXPECT_TRUE(IsSound(Played(), Samples(2, 8)));
}

}  // namespace

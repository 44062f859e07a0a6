/*
 * Checks the sound module against a playback device that is configured to write what it plays to a
 * file. It covers how start-up copies factory sounds into files/sound, how WAV headers and sizes
 * are checked, the request queue played by the player thread in order, and reloads from the
 * settings. Each test starts with fresh default settings and a recording device whose debug lines
 * LogHas searches. Played output is matched with StartsWithSound, which moves a position through
 * the played bytes one sound at a time.
 */
#include "native/sound.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "native/setting.h"
#include "native/threads.h"
#include "tests/support/support.hpp"
#include "tests/support/wav.hpp"

namespace {

using test::Le16;
using test::Le32;
using test::Samples;
using test::StartsWithSound;
using test::Wav;

// Plays through a configuration of the test's own: the default device writes
// what it plays to a file (over a null device).
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDevice(&dev);
    // Settings go back to the defaults for each test, so sound file names changed by one test do
    // not carry into the next.
    setting = dft_setting;
    played = dir / "played.raw";
    test::WriteFilePlayback(dir / "asound.conf", played);
    // Set before any sound call opens the device, so that the file-writing configuration is the
    // one loaded and all playback lands in played.
    setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
    // Both folders are relative to the working directory. sound holds the factory files that
    // Sound_Init copies from, and files/sound holds the ones it plays.
    g_mkdir_with_parents("files/sound", 0755);
    g_mkdir_with_parents("sound", 0755);
  }
  // The whole output file. Each played sound appends to it, so a test can compare copies taken
  // before and after a call.
  std::string Played() { return test::ReadFile(played); }
  bool LogHas(const std::string& text) {
    // EwDriver_ProcessData runs before the scan so that what it processes is already in dev.calls.
    // Only calls starting with "debug " count, and rfind at position 0 tests that prefix.
    EwDriver_ProcessData();
    for (auto& c : dev.calls)
      if (c.rfind("debug ", 0) == 0 && c.find(text) != std::string::npos) return true;
    return false;
  }
  test::TempDir dir;
  test::RecordingDevice dev;
  std::string played;
};

TEST_F(SoundTest, FirstStartCopiesFactorySoundsAndPlaysTap) {
  test::WriteFile("sound/ok.wav", Wav(Samples(1, 8)));
  test::WriteFile("sound/ng.wav", Wav(Samples(2, 8)));
  test::WriteFile("sound/tab.wav", Wav(Samples(3, 6)));
  test::WriteFile("sound/readme.txt", "not a sound");
  ASSERT_EQ(Sound_Init(), 0);
  // tab.wav in the factory folder becomes tap.wav, etc.wav has no factory file and is made from
  // ok.wav, and names outside the set, such as readme.txt, are not copied.
  EXPECT_EQ(test::ReadFile("files/sound/ok.wav"), Wav(Samples(1, 8)));
  EXPECT_EQ(test::ReadFile("files/sound/ng.wav"), Wav(Samples(2, 8)));
  EXPECT_EQ(test::ReadFile("files/sound/tap.wav"), Wav(Samples(3, 6)));
  EXPECT_EQ(test::ReadFile("files/sound/etc.wav"), Wav(Samples(1, 8)));  // a copy of the factory OK sound
  EXPECT_FALSE(g_file_test("files/sound/tab.wav", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test("files/sound/readme.txt", G_FILE_TEST_EXISTS));
  // The tap sound: 6 sample bytes, completed with silence to a whole unit.
  std::string out = Played();
  size_t pos = 0;
  // StartsWithSound moves pos past the samples and the silence after them. pos at the end means
  // only the tap was played, and the size checks show the 6 bytes were padded to at least 8.
  ASSERT_TRUE(StartsWithSound(out, pos, Samples(3, 6))) << out.size();
  EXPECT_EQ(pos, out.size());
  EXPECT_EQ(out.size() % 4, 0u);
  EXPECT_GT(out.size(), 6u);
}

TEST_F(SoundTest, InstalledFactorySoundsLoadAndPlay) {
  // Real WAV files from the build tree, so the loader is tried on more than the test's own
  // headers. tab.wav goes in under its factory name.
  std::string factory = std::string(QTD_BINARY_DIR) + "/gui/sound/";
  for (const char* name : {"ok.wav", "ng.wav", "etc.wav", "tab.wav"})
    test::WriteFile(std::string("sound/") + name, test::ReadFile(factory + name));
  Sound_Init();
  for (int n : {SOUND_OK, SOUND_NG, SOUND_ETC, SOUND_TAP}) EXPECT_EQ(Sound_Play(n), 0) << n;
  // No debug line names a .wav file, so none was refused.
  EXPECT_FALSE(LogHas(".wav"));
  // Each sound plays all its sample bytes.
  size_t samples = 0;
  // tab.wav counts twice, once for the tap at start-up and once for the SOUND_TAP request. Each
  // file's 44-byte header is taken off, and GE leaves room for padding silence.
  for (const char* name : {"ok.wav", "ng.wav", "etc.wav", "tab.wav", "tab.wav"})
    samples += test::ReadFile(factory + name).size() - 44;
  EXPECT_GE(Played().size(), samples);
}

TEST_F(SoundTest, OnlyAMissingEtcSoundIsProvisioned) {
  test::WriteFile("sound/ok.wav", Wav(Samples(1, 8)));
  test::WriteFile("sound/ng.wav", Wav(Samples(2, 8)));
  test::WriteFile("files/sound/ok.wav", Wav(Samples(9, 8)));
  // files/sound/ok.wav already exists, so start-up keeps it and makes only etc.wav, from the
  // factory ok.wav. ng.wav is not copied even though the factory folder has one.
  Sound_Init();
  EXPECT_EQ(test::ReadFile("files/sound/etc.wav"), Wav(Samples(1, 8)));
  EXPECT_EQ(test::ReadFile("files/sound/ok.wav"), Wav(Samples(9, 8)));
  EXPECT_FALSE(g_file_test("files/sound/ng.wav", G_FILE_TEST_EXISTS));
  EXPECT_EQ(Played(), "");  // no tap sound to play
}

TEST_F(SoundTest, RequestsReachThePlayerInOrderAndAnEleventhWaitingIsDropped) {
  test::WriteFile("files/sound/ok.wav", Wav(Samples(1, 8)));
  test::WriteFile("files/sound/ng.wav", Wav(Samples(2, 12)));
  test::WriteFile("files/sound/etc.wav", Wav(Samples(4, 4)));
  test::WriteFile("files/sound/tap.wav", Wav(Samples(3, 4), 2, 16000));
  Sound_Init();
  // Eleven requests while the player is not taking any: ten wait, one is dropped.
  std::vector<int> asked = {0, 1, 2, 0, 1, 2, 3, 0, 1, 2, 1};
  // Threads_Init comes later, so nothing takes from the queue yet and its length reads 10.
  for (int n : asked) Sound_PushMsgQ(n);
  EXPECT_EQ(g_async_queue_length(Sound_GetMsgQ()), 10);
  // The player starts here. It plays the tap first, then the queued requests in push order.
  Threads_Init();
  std::string want[4] = {Samples(1, 8), Samples(2, 12), Samples(4, 4), Samples(3, 4)};
  // Matches the whole output in order: the tap, then the first ten requested sounds, with nothing
  // after them. asked[10] is the dropped one.
  auto allPlayed = [&](const std::string& out) {
    size_t pos = 0;
    if (!StartsWithSound(out, pos, want[3])) return false;  // the tap at start-up
    for (size_t i = 0; i < 10; i++)
      if (!StartsWithSound(out, pos, want[asked[i]])) return false;
    return pos == out.size();
  };
  // Polls up to 2000 times at 10 ms, 20 s in all, then waits 20 ms more so that a sound played
  // after a match would show up.
  for (int i = 0; i < 2000 && !allPlayed(Played()); i++) g_usleep(10000);
  g_usleep(20000);
  EXPECT_TRUE(allPlayed(Played()));
  EXPECT_EQ(g_async_queue_length(Sound_GetMsgQ()), 0);
}

TEST_F(SoundTest, BadWavFilesAreRefusedWithALoggedError) {
  // In the 44-byte header Wav writes, bytes 4 to 7 hold the RIFF size and bytes 40 to 43 the data
  // size. With 8 sample bytes the file is 52 bytes. A RIFF size of 1000 claims 1008 bytes, and a
  // data size of 9 claims one byte more than the file has.
  std::string good = Wav(Samples(5, 8));
  std::string riffTooLong = good;
  riffTooLong.replace(4, 4, Le32(1000));
  std::string dataTooLong = good;
  dataTooLong.replace(40, 4, Le32(9));
  test::WriteFile("files/sound/ok.wav", good.substr(0, 30));  // shorter than its header
  test::WriteFile("files/sound/ng.wav", riffTooLong);
  test::WriteFile("files/sound/etc.wav", dataTooLong);
  test::WriteFile("files/sound/tap.wav", good);
  Sound_Init();
  EXPECT_TRUE(LogHas("ok.wav is shorter than a WAV header"));
  EXPECT_TRUE(LogHas("ng.wav : header gives 1008 bytes, the file has 52"));
  EXPECT_TRUE(LogHas("etc.wav : header gives 9 sample bytes, the file has 8"));
  std::string afterTap = Played();
  // A refused sound returns -1 and plays nothing; only the start-up tap is in the output so far.
  for (int n : {SOUND_OK, SOUND_NG, SOUND_ETC}) EXPECT_EQ(Sound_Play(n), -1) << n;
  EXPECT_EQ(Played(), afterTap);
  EXPECT_EQ(Sound_Play(SOUND_TAP), 0);
  // Numbers outside the four sounds are refused as well.
  EXPECT_EQ(Sound_Play(4), -1);
  EXPECT_EQ(Sound_Play(-1), -1);
  size_t pos = 0;
  std::string out = Played();
  // Two copies: the start-up tap and the requested one.
  ASSERT_TRUE(StartsWithSound(out, pos, Samples(5, 8)));
  ASSERT_TRUE(StartsWithSound(out, pos, Samples(5, 8)));
  EXPECT_EQ(pos, out.size());
}

TEST_F(SoundTest, SoundsOfAbsurdSizeOrChannelCountAreRefused) {
  // A WAV whose header and size agree, 17 MB long (sparse: no disk is used).
  const unsigned huge = 17u << 20;
  std::string head = Wav("");
  head.replace(4, 4, Le32(huge - 8));
  head.replace(40, 4, Le32(huge - 44));
  test::WriteFile("files/sound/ok.wav", head);
  ASSERT_EQ(truncate("files/sound/ok.wav", huge), 0);
  test::WriteFile("files/sound/ng.wav", Wav(Samples(3, 36), 9));   // nine channels
  std::string claim = Wav(Samples(3, 16));                          // a 60-byte file claiming 1541 channels
  // Bytes 22 and 23 hold the channel count. The 60-byte file, a 44-byte header plus 16 samples,
  // keeps every other field valid.
  claim.replace(22, 2, Le16(1541));
  test::WriteFile("files/sound/etc.wav", claim);
  // Eight channels are the most accepted.
  test::WriteFile("files/sound/tap.wav", Wav(Samples(4, 32), 8));  // eight are fine
  Sound_Init();
  EXPECT_TRUE(LogHas("ok.wav is 17825792 bytes, more than the 16777216 allowed; refused"));
  EXPECT_TRUE(LogHas("ng.wav : 9 channels, more than 8; refused"));
  EXPECT_TRUE(LogHas("etc.wav : 1541 channels, more than 8; refused"));
  for (int n : {SOUND_OK, SOUND_NG, SOUND_ETC}) EXPECT_EQ(Sound_Play(n), -1) << n;
  EXPECT_EQ(Sound_Play(SOUND_TAP), 0);
}

TEST_F(SoundTest, ReloadTakesTheFilesNamedInTheSettingsAndAMissingOneIsSilent) {
  test::WriteFile("files/sound/ok.wav", Wav(Samples(1, 8)));
  test::WriteFile("files/sound/ng.wav", Wav(Samples(2, 8)));
  Sound_Init();
  test::WriteFile("files/sound/ok.wav", Wav(Samples(7, 4)));
  // Sound_Reload reads the files the settings name. ok.wav's new content is taken, and a name with
  // no file leaves NG silent.
  g_strlcpy(setting.sound.ng, "missing.wav", sizeof setting.sound.ng);
  Sound_Reload();
  EXPECT_EQ(Sound_Play(SOUND_NG), -1);
  EXPECT_EQ(Sound_Play(SOUND_OK), 0);
  size_t pos = 0;
  std::string out = Played();
  // Only the new OK sound is in the output; no tap file exists, so start-up played nothing.
  ASSERT_TRUE(StartsWithSound(out, pos, Samples(7, 4)));
  EXPECT_EQ(pos, out.size());
}

TEST_F(SoundTest, ReloadWhilePlayingKeepsThePlayedBuffer) {
  test::WriteFile("files/sound/ok.wav", Wav(Samples(1, 40000)));
  Sound_Init();
  // Five plays of a 40000-byte sound in one thread while the main thread reloads as fast as it
  // can. Each play must finish on the buffer it started with, so the output is exactly 200000
  // bytes of 1, with no padding because 40000 is a multiple of 4.
  std::atomic<bool> done{false};
  std::thread player([&] {
    for (int i = 0; i < 5; i++) Sound_Play(SOUND_OK);
    done = true;
  });
  int reloads = 0;
  while (!done) {
    Sound_Reload();
    reloads++;
  }
  player.join();
  EXPECT_GT(reloads, 0);
  std::string out = Played();
  EXPECT_EQ(out, std::string(5 * 40000, '\1'));
}

}  // namespace

// Start-up of the peripherals in the real program: factory sounds and the tap
// sound, the barcode reader opened on its device.
#include <fcntl.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

// Polls cond every 10 ms for about ms milliseconds, then checks once more so a condition met
// during the last sleep still counts; the default 30000 gives 3000 polls.
bool WaitUntil(std::function<bool()> cond, int ms = 30000) {
  for (int i = 0; i < ms / 10; i++) {
    if (cond()) return true;
    usleep(10000);
  }
  return cond();
}

// Builds a mono, 8000 Hz, 16-bit PCM WAV around the sample bytes; the RIFF size is 36 plus the
// data length, so 8 samples give 44.
std::string Wav(const std::string& samples) {
  // Encodes the low n bytes of v little-endian.
  auto le = [](unsigned v, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += (char)(v >> (8 * i) & 0xff);
    return s;
  };
  return "RIFF" + le(36 + (unsigned)samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le((unsigned)samples.size(), 4) + samples;
}

TEST(PeriphStartup, ProgramPlaysTheFactoryTapSoundAndOpensTheScanner) {
  test::TempDir dir;
  std::string root = test::UseTestRoot(dir.path());
  test::StandIn amixer(dir.path(), "amixer");
  g_mkdir_with_parents("sound", 0755);
  // Different sample bytes for the two sounds let the captured output show which one was played.
  test::WriteFile("sound/ok.wav", Wav(std::string(8, '\1')));
  test::WriteFile("sound/tab.wav", Wav(std::string(8, '\3')));
  // ALSA's default device writes raw samples to played.raw, so the test can read back what the
  // program played.
  test::WriteFile("asound.conf", "pcm.!default {\n type file\n slave.pcm \"quiet\"\n file \"" + (dir / "played.raw") +
                                     "\"\n format \"raw\"\n}\npcm.quiet {\n type null\n}\n");
  g_mkdir_with_parents((root + "/dev/input").c_str(), 0755);
  std::string scanner = root + "/dev/input/event1";
  // A FIFO takes the place of the scanner's input device under the test root.
  ASSERT_EQ(mkfifo(scanner.c_str(), 0600), 0);

  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    // The child's output goes to out.txt, where the test later waits for the runtime banner.
    int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("QTD_DISPLAY", "headless", 1);
    setenv("EW_TOUCHDEVICE", "/nonexistent/touch", 1);
    setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
    unsetenv("DISPLAY");
    execl(QTDAPP_BIN, "qtdapp", (char*)nullptr);
    // If exec fails, the child exits at once and never runs the parent's test code.
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(WaitUntil([&] { return test::ReadFile(dir / "played.raw").size() >= 8; }));
  // The first bytes played are the '\3' samples, which came from tab.wav.
  EXPECT_EQ(test::ReadFile(dir / "played.raw").substr(0, 8), std::string(8, '\3'));
  EXPECT_EQ(test::ReadFile("files/sound/tap.wav"), Wav(std::string(8, '\3')));
  EXPECT_EQ(test::ReadFile("files/sound/etc.wav"), Wav(std::string(8, '\1')));
  // A writer can open the scanner's FIFO only while the program reads it.
  int fd = -1;
  EXPECT_TRUE(WaitUntil([&] { return (fd = open(scanner.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
  if (fd >= 0) close(fd);
  // The SIGINT handler is in place once the system information is printed.
  EXPECT_TRUE(WaitUntil([&] { return test::ReadFile(dir / "out.txt").find("qtdapp GUI runtime:") != std::string::npos; }));
  kill(pid, SIGINT);
  int st = 0;
  // A program that does not end after SIGINT is killed and reaped, and the test still fails
  // through ended.
  bool ended = WaitUntil([&] { return waitpid(pid, &st, WNOHANG) == pid; });
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
}

}  // namespace

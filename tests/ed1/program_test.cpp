// The earlier edition's program run headless: its start-up (service threads,
// start sound, folders, eth0), how it ends, and the variables that name its
// display and touch devices (next to the current program's).
#include <dirent.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_proc.hpp"
#include "tests/support/support.hpp"
#include "tests/support/wav.hpp"

namespace {

const char* kLoopStarted = "Starting main loop - press <p> to shutdown application...";

bool WaitUntil(const std::function<bool()>& cond, int ms = 30000) {
  for (int i = 0; i < ms / 10; i++) {
    if (cond()) return true;
    usleep(10000);
  }
  return cond();
}

std::set<std::string> ThreadNames(pid_t pid) {
  std::set<std::string> names;
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::string comm = test::ReadFile(dir + "/" + e->d_name + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    names.insert(comm);
  }
  closedir(d);
  return names;
}

TEST(Ed1Program, StartsItsServicesPlaysTheStartSoundOnceAndQuitsOnP) {
  test::TempDir dir;
  g_mkdir_with_parents("sound", 0755);
  test::WriteFile("sound/tab.wav", test::Wav(test::Samples(3, 8)));
  test::WriteFile("sound/ok.wav", test::Wav(test::Samples(1, 8)));
  test::WriteFile("sound/ng.wav", test::Wav(test::Samples(2, 8)));
  test::WriteFilePlayback(dir / "asound.conf", dir / "played.raw");
  test::ProgramProcess p(QTDAPP_ED1_BIN, {"ALSA_CONFIG_PATH=" + dir / "asound.conf"});
  ASSERT_TRUE(p.WaitFor(kLoopStarted)) << p.output;

  // Fourteen service threads named by one character (each names itself as it
  // starts): no Modbus proxy thread "N".
  const std::set<std::string> loops = {"0", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"};
  std::set<std::string> names;
  EXPECT_TRUE(WaitUntil([&] {
    names = ThreadNames(p.pid());
    return std::includes(names.begin(), names.end(), loops.begin(), loops.end());
  }));
  EXPECT_EQ(names.count("N"), 0u);

  // The boot actions bring eth0 up, without forcing its speed.
  EXPECT_TRUE(WaitUntil([&] { return !test::StandInCalls(dir.path(), "ifconfig").empty(); }));
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig").at(0), "eth0 up");
  EXPECT_TRUE(test::StandInCalls(dir.path(), "ethtool").empty());

  for (const char* d : {"files", "files/log", "files/job", "files/setting", "files/image"})
    EXPECT_TRUE(g_file_test(d, G_FILE_TEST_IS_DIR)) << d;
  for (const char* d : {"files/sound", "xmap"}) EXPECT_FALSE(g_file_test(d, G_FILE_TEST_EXISTS)) << d;

  p.Type("p");
  EXPECT_EQ(p.Wait(), 0) << p.output;
  EXPECT_NE(p.output.find("Shutting down Application...[OK]"), std::string::npos) << p.output;
  // The start sound, read from ./sound, once; nothing copied to the working files.
  std::string played = test::ReadFile(dir / "played.raw");
  size_t pos = 0;
  EXPECT_TRUE(test::StartsWithSound(played, pos, test::Samples(3, 8)));
  EXPECT_EQ(pos, played.size());
}

// No handler: SIGINT ends the program as the signal does.
TEST(Ed1Program, SigintEndsItAtOnce) {
  test::TempDir dir;
  test::ProgramProcess p(QTDAPP_ED1_BIN);
  ASSERT_TRUE(p.WaitFor(kLoopStarted)) << p.output;
  p.Signal(SIGINT);
  EXPECT_EQ(p.Wait(), 128 + SIGINT) << p.output;
  EXPECT_EQ(p.output.find("Shutting down"), std::string::npos) << p.output;
}

// What start-up says of a step: its label padded to 45 columns, then the result.
std::string Step(const char* label, bool ok) {
  char buf[96];
  snprintf(buf, sizeof buf, "%-45s%s\n", label, ok ? "[OK]" : "[failed]");
  return buf;
}

struct DeviceCase {
  const char* program;
  const char* variable;  // set to a file that is neither frame buffer nor touch panel
  const char* step;
  bool ok;
  bool starts;  // the main loop runs (a display that fails ends the start)
};

// Each program takes its devices from its own variables only.
TEST(Ed1Program, DevicesAreNamedByTheProgramsOwnVariables) {
  if (g_file_test("/dev/fb0", G_FILE_TEST_EXISTS)) GTEST_SKIP() << "a frame buffer is there: it would be opened";
  const DeviceCase cases[] = {
      {QTDAPP_ED1_BIN, "EMWI_FBDEVICE", "Initialize Display...", false, false},
      {QTDAPP_ED1_BIN, "EW_FBDEVICE", "Initialize Display...", true, true},
      {QTDAPP_ED1_BIN, "EMWI_TOUCHDEVICE", "Initialize Touch Driver...", true, true},
      {QTDAPP_ED1_BIN, "EW_TOUCHDEVICE", "Initialize Touch Driver...", false, true},
      {QTDAPP_BIN, "EW_FBDEVICE", "Initialize Display...", false, false},
      {QTDAPP_BIN, "EMWI_FBDEVICE", "Initialize Display...", true, true},
      {QTDAPP_BIN, "EW_TOUCHDEVICE", "Initialize Touch Driver...", true, true},
      {QTDAPP_BIN, "EMWI_TOUCHDEVICE", "Initialize Touch Driver...", false, true},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.variable);
    test::TempDir dir;
    test::WriteFile("device", "");
    // Not headless by choice: the frame buffer is taken when a variable names one.
    test::ProgramProcess p(c.program, {"QTD_DISPLAY", "WAYLAND_DISPLAY", "EW_TOUCHDEVICE", "EMWI_TOUCHDEVICE",
                                       std::string(c.variable) + "=" + (dir / "device")});
    EXPECT_TRUE(p.WaitFor(Step(c.step, c.ok), 10000)) << p.output;
    if (c.starts) {
      ASSERT_TRUE(p.WaitFor(kLoopStarted)) << p.output;
      p.Type("p");
    }
    EXPECT_EQ(p.Wait(), 0) << p.output;
  }
}

}  // namespace

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

#include "gui/application/application.hpp"
#include "kit/bsp/bsp.hpp"
#include "native/ewmain.h"
#include "tests/support/programs.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root's discovery scans stay off this machine's network.
    if (geteuid() == 0) {
      ASSERT_EQ(unshare(CLONE_NEWNET), 0);
    }
    setenv("QTD_DISPLAY", "headless", 1);
    setenv("EW_TOUCHDEVICE", "/nonexistent/touch", 1);
    test::UseStandIns(dir.path());  // the services start external programs
    test::UseTestRoot(dir.path());  // start-up writes kernel files and runs the mixer
    amixer = std::make_unique<test::StandIn>(dir.path(), "amixer");
    ASSERT_EQ(pipe(fds), 0);
    Bsp::ConsoleSetFd(fds[0]);
    testing::internal::CaptureStdout();
    Application::InstallStartupHooks();
    ASSERT_EQ(EwInit(), 1);
    out = testing::internal::GetCapturedStdout();
    root = EwGetRoot();
  }
  void TearDown() override {
    EwDone();
    close(fds[0]);
    close(fds[1]);
  }
  // Types the bytes and runs one pass.
  int Type(const std::string& bytes) {
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    return EwProcess();
  }
  int fds[2];
  std::string out;
  test::TempDir dir;
  std::unique_ptr<test::StandIn> amixer;
  Core::Ref<Core::Root> root;
};

TEST_F(MainLoop, StartsHeadlessWithoutTouchAndPrintsEachStep) {
  EXPECT_NE(out.find("Initialize Display...                        [OK]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Initialize Touch Driver...                   [failed]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Not the board: running without its touch screen, sound card and GPIO"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Create Viewport...                           [OK]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Starting main loop - press <p> to shutdown application...\n"), std::string::npos);
  for (int i = 0; i < 5; i++) EXPECT_EQ(EwProcess(), 1);
}

TEST_F(MainLoop, ConsoleKeysMapToRootKeys) {
  struct Case {
    const char* bytes;
    Core::KeyCode key;  // NoKey: no key event
  } cases[] = {
      {"\n", Core::KeyCode::Ok},        {"\x1b", Core::KeyCode::Exit},    {"\x1b[A", Core::KeyCode::Up},
      {"\x1b[B", Core::KeyCode::Down},  {"\x1b[C", Core::KeyCode::Right}, {"\x1b[D", Core::KeyCode::Left},
      {"m", Core::KeyCode::Menu},       {"\x1b[Z", Core::KeyCode::NoKey}, {"\x1bO", Core::KeyCode::NoKey},
      {"x", Core::KeyCode::NoKey},
  };
  for (auto& c : cases) {
    int before = root->keyPresses;
    root->lastKey = Core::KeyCode::NoKey;
    EXPECT_EQ(Type(c.bytes), 1);
    if (c.key == Core::KeyCode::NoKey) {
      EXPECT_EQ(root->keyPresses, before) << "bytes " << c.bytes + 1;
    } else {
      EXPECT_EQ(root->keyPresses, before + 1) << c.bytes;
      EXPECT_EQ(root->lastKey, c.key) << c.bytes;
    }
  }
}

TEST_F(MainLoop, PEndsThePassWithQuit) {
  EXPECT_EQ(Type("p"), 0);
}

TEST_F(MainLoop, FirstPassDrawsTheScreen) {
  EXPECT_TRUE(root->DoesNeedUpdate());
  int before = Bsp::DisplayUpdateCount();
  EwProcess();
  EXPECT_FALSE(root->DoesNeedUpdate());
  EXPECT_EQ(Bsp::DisplayUpdateCount(), before + 1);
}

}  // namespace

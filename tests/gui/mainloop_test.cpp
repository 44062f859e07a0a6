#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "kit/bsp/bsp.hpp"
#include "kit/core/examine.hpp"
#include "kit/graphics/engine.hpp"
#include "native/ew_driver.h"
#include "native/ewmain.h"
#include "native/operation.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/programs.hpp"
#include "tests/support/regtools.hpp"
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
    // A display of "headless" and a touch device that does not exist: the first test expects
    // Display [OK] and Touch Driver [failed].
    setenv("QTD_DISPLAY", "headless", 1);
    setenv("EW_TOUCHDEVICE", "/nonexistent/touch", 1);
    test::UseStandIns(dir.path());  // the services start external programs
    test::UseTestRoot(dir.path());  // start-up writes kernel files and runs the mixer
    amixer = std::make_unique<test::StandIn>(dir.path(), "amixer");
    // The console reads fds[0]; Type writes to fds[1], so bytes written there reach the next
    // EwProcess pass as key input.
    ASSERT_EQ(pipe(fds), 0);
    Bsp::ConsoleSetFd(fds[0]);
    // Capture starts before the start-up hooks and EwInit so all of their output is collected, and
    // it must end with GetCapturedStdout before anything else captures.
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
    // A short write would drop bytes and shift the key decoding. EwProcess returns 1 to keep
    // running and 0 once quit is asked.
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
    // Cleared for each case so a key left from the previous case cannot pass the lastKey check.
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

// Results that come within one display frame change the screen each, and the
// frame is drawn once when it ends, with the last of them.
TEST_F(MainLoop, ResultsWithinOneDisplayFrameAreDrawnOnceWithTheLast) {
  // The virtual clock moves only through Advance, so each frame period starts and ends exactly
  // where the test says.
  Core::Clock::UseVirtual(true, Core::Clock::Now());
  RegTool_t tool = test::RegTool("Left", 2, TOOL_STATE_CONNECTED);
  const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  memcpy(tool.mac, mac, sizeof mac);
  test::EmptyRegTools();
  int tdx = test::AddRegTool(tool);
  clear_fet();
  auto dev = Application::Device();
  dev->OnSetOpmode(1);
  auto home = std::dynamic_pointer_cast<Application::Application>(root)->Home;
  home->PresentOperation(nullptr);
  auto screen = std::dynamic_pointer_cast<Page::OperationWithoutJob>(home->OpenScreen(Page::Home::OperationWithoutJob));
  ASSERT_TRUE(screen);
  // Settle, and draw a frame now.
  for (int i = 0; i < 200 && (root->DoesNeedUpdate() || Core::HasPendingSignals()); i++) {
    Core::Clock::Advance(Core::Root::FramePeriodMs);
    EwProcess();
  }
  ASSERT_FALSE(root->DoesNeedUpdate());
  // A full redraw at the start of a fresh frame period: the twenty results below all fall inside
  // that period.
  Core::Clock::Advance(Core::Root::FramePeriodMs);
  root->InvalidateAll();
  EwProcess();  // a frame drawn now
  ASSERT_FALSE(root->DoesNeedUpdate());
  int frames = Bsp::DisplayUpdateCount();

  toolsim::Sim sim;
  sim.Add(toolsim::ToolSpec{});
  const int results = 20;
  for (int k = 1; k <= results; k++) {
    toolsim::Result r;
    // Shown divided by 100 with two decimals, e.g. k = 20 gives 1020 and "10.20", the text checked
    // after the frame.
    r.converted = (uint16_t)(1000 + k);
    auto f = sim.ResultFrame(1, r);
    EwDriver_PushMsgQ_RecvFastenFrame(tdx, mac, f.data(), (uint32_t)f.size());
    EwProcess();
    char torque[16];
    snprintf(torque, sizeof torque, "%.2f", (1000 + k) / 100.0);
    EXPECT_EQ(torque, Core::ToUtf8(screen->TorqueText->GetString()));
  }
  EXPECT_EQ(results, get_fet_len());
  // Each result updates the screen's text, but the display is not updated until the frame period
  // ends.
  EXPECT_EQ(frames, Bsp::DisplayUpdateCount()) << "nothing drawn before the frame ends";
  EXPECT_TRUE(root->DoesNeedUpdate());
  Core::Clock::Advance(Core::Root::FramePeriodMs);
  EwProcess();
  EXPECT_EQ(frames + 1, Bsp::DisplayUpdateCount());
  EXPECT_FALSE(root->DoesNeedUpdate());
  // The frame shown is the screen as it is: the last result.
  Bsp::Frame shown = Graphics::Frame();
  // The whole 1280×800 screen is painted again into an ARGB32 surface and compared pixel by pixel,
  // row by row using each buffer's own stride, with the frame the display received.
  cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(whole);
  root->Paint(cr, {0, 0, 1280, 800});
  cairo_destroy(cr);
  cairo_surface_flush(whole);
  int differ = 0;
  for (int y = 0; y < 800; y++) {
    auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(whole) +
                                                y * cairo_image_surface_get_stride(whole));
    auto* b = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(shown.pixels) + y * shown.stride);
    for (int x = 0; x < 1280; x++) differ += a[x] != b[x];
  }
  cairo_surface_destroy(whole);
  EXPECT_EQ(0, differ);
  EXPECT_EQ("10.20", Core::ToUtf8(screen->TorqueText->GetString()));
  // Leaves the screen, then empties the log and tool list and returns to the real clock so the
  // next test starts without them.
  test::TapHandler(*screen->BackArea);
  clear_fet();
  test::EmptyRegTools();
  Core::Clock::UseVirtual(false);
}

}  // namespace

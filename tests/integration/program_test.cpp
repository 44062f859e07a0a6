// Runs the real program headless and drives it from its console and signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/program_proc.hpp"
#include "tests/support/support.hpp"

namespace {

// The current program.
class Program : public test::ProgramProcess {
 public:
  // Passes the extra environment entries on to the process started from the QTDAPP_BIN binary; the
  // headless test uses one, QTD_FRAME_PNG, to name the file the frame is saved to.
  explicit Program(std::vector<std::string> env = {}) : ProgramProcess(QTDAPP_BIN, std::move(env)) {}
};

// The console reads keys only once this line is out, so the test types "p" only after seeing it.
const char* kLoopStarted = "Starting main loop - press <p> to shutdown application...";

TEST(Program, ConsolePQuitsWithStatusZeroAfterShutDown) {
  test::TempDir dir;
  Program p;
  ASSERT_TRUE(p.WaitFor(kLoopStarted)) << p.output;
  p.Type("p");
  // Wait() with no timeout blocks until the program exits and returns its exit status, which is 0
  // after the orderly shutdown.
  EXPECT_EQ(p.Wait(), 0) << p.output;
  EXPECT_NE(p.output.find("Shutting down Application...[OK]"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("Deinitialize Touch Driver...[OK]"), std::string::npos) << p.output;
}

// Printed after the SIGINT handler is installed.
const char* kSystemInfo = "qtdapp GUI runtime:";

TEST(Program, SigintEndsTheLoopWithItsMessage) {
  test::TempDir dir;
  Program p;
  ASSERT_TRUE(p.WaitFor(kSystemInfo)) << p.output;
  p.Signal(SIGINT);
  EXPECT_EQ(p.Wait(), 0) << p.output;
  EXPECT_NE(p.output.find("System signal '2' received - closing application ...\n"), std::string::npos)
      << p.output;
  // The signal message must come before the shutdown message, so the handler's message is printed
  // before the shutdown.
  EXPECT_LT(p.output.find("System signal '2'"), p.output.find("Shutting down Application..."));
}

TEST(Program, HeadlessRunKeepsGoingWithoutInputAndSavesItsFrame) {
  test::TempDir dir;
  Program p({"QTD_FRAME_PNG=" + dir / "frame.png"});
  ASSERT_TRUE(p.WaitFor(kSystemInfo)) << p.output;
  // No keys: the program runs on until stopped.
  struct stat st;
  // Polls every 10 ms for at most 1000 rounds (about 10 s) until the frame file exists.
  for (int i = 0; i < 1000 && stat((dir / "frame.png").c_str(), &st) != 0; i++) usleep(10000);
  EXPECT_EQ(stat((dir / "frame.png").c_str(), &st), 0);
  // A 200 ms wait that returns -1 means the program has not exited although no key was typed.
  EXPECT_EQ(p.Wait(200), -1) << "still running";
  p.Signal(SIGINT);
  EXPECT_EQ(p.Wait(), 0);
}

}  // namespace

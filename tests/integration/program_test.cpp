// Runs the real program headless and drives it from its console and signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/programs.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

class Program {
 public:
  explicit Program(std::vector<std::string> env = {}) {
    // The services start external programs: stand-ins in the working folder.
    gchar* cwd = g_get_current_dir();
    test::UseStandIns(cwd);
    g_free(cwd);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[1]);
      close(out[0]);
      setenv("QTD_DISPLAY", "headless", 1);
      setenv("EW_TOUCHDEVICE", "/nonexistent/touch", 1);
      unsetenv("DISPLAY");
      {
        // Kernel files and the mixer of this machine stay untouched.
        test::UseTestRoot(get_current_dir_name());
        test::StandIn amixer(get_current_dir_name(), "amixer");
      }
      for (auto& e : env) putenv(strdup(e.c_str()));
      // Its discovery scans stay off this machine's network.
      if (geteuid() == 0) unshare(CLONE_NEWNET);
      execl(QTDAPP_BIN, "qtdapp", (char*)nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(in_);
    close(out_);
  }
  // Reads output until text appears or ms pass.
  bool WaitFor(const std::string& text, int ms = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (output.find(text) == std::string::npos) {
      int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) continue;
      char buf[4096];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return output.find(text) != std::string::npos;
      output.append(buf, (size_t)n);
    }
    return true;
  }
  void Type(const std::string& s) { ASSERT_EQ(write(in_, s.data(), s.size()), (ssize_t)s.size()); }
  void Signal(int sig) { kill(pid_, sig); }
  // Exit status, or -1 when it did not end within ms.
  int Wait(int ms = 30000) {
    for (int i = 0; i < ms / 10; i++) {
      int st;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        exited_ = true;
        WaitFor("\x01", 200);  // collect the rest of the output
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      usleep(10000);
    }
    return -1;
  }
  std::string output;

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool exited_ = false;
};

const char* kLoopStarted = "Starting main loop - press <p> to shutdown application...";

TEST(Program, ConsolePQuitsWithStatusZeroAfterShutDown) {
  test::TempDir dir;
  Program p;
  ASSERT_TRUE(p.WaitFor(kLoopStarted)) << p.output;
  p.Type("p");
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
  EXPECT_LT(p.output.find("System signal '2'"), p.output.find("Shutting down Application..."));
}

TEST(Program, HeadlessRunKeepsGoingWithoutInputAndSavesItsFrame) {
  test::TempDir dir;
  Program p({"QTD_FRAME_PNG=" + dir / "frame.png"});
  ASSERT_TRUE(p.WaitFor(kSystemInfo)) << p.output;
  // No keys: the program runs on until stopped.
  struct stat st;
  for (int i = 0; i < 1000 && stat((dir / "frame.png").c_str(), &st) != 0; i++) usleep(10000);
  EXPECT_EQ(stat((dir / "frame.png").c_str(), &st), 0);
  EXPECT_EQ(p.Wait(200), -1) << "still running";
  p.Signal(SIGINT);
  EXPECT_EQ(p.Wait(), 0);
}

}  // namespace

// A program of this tree run as a child process in the current working
// folder, headless and with stand-ins for the external programs, driven from
// its console and by signals.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/programs.hpp"
#include "tests/support/standin.hpp"

namespace test {

class ProgramProcess {
 public:
  // env: "NAME=value" is set, a bare "NAME" is removed, after the defaults.
  explicit ProgramProcess(const std::string& binary, std::vector<std::string> env = {}) {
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
      setenv("EMWI_TOUCHDEVICE", "/nonexistent/touch", 1);
      unsetenv("DISPLAY");
      {
        // Kernel files and the mixer of this machine stay untouched.
        test::UseTestRoot(get_current_dir_name());
        test::StandIn amixer(get_current_dir_name(), "amixer");
      }
      for (auto& e : env) {
        if (e.find('=') == std::string::npos)
          unsetenv(e.c_str());
        else
          putenv(strdup(e.c_str()));
      }
      // Its discovery scans stay off this machine's network.
      if (geteuid() == 0) unshare(CLONE_NEWNET);
      std::string name = binary.substr(binary.rfind('/') + 1);
      execl(binary.c_str(), name.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~ProgramProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(in_);
    close(out_);
  }
  pid_t pid() const { return pid_; }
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

}  // namespace test

// The program's own start-up and main loop in a benchmark process, on loopback:
// a temporary working folder, discovery on 127.0.0.1 and a port of its own
// (scanned by the root object every 3 s), and the registration of every tool
// that answers.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "gui/application/application.hpp"
#include "native/disco.h"
#include "native/ewmain.h"
#include "native/tools.h"
#include "tests/support/program_run.hpp"
#include "tests/support/tree.hpp"

namespace benchprog {

// The build folder: benchmarks run as <build>/bench/bench_*.
inline std::string BuildDir() {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  exe[n] = '\0';
  std::string dir(exe);
  dir = dir.substr(0, dir.rfind('/'));
  return dir.substr(0, dir.rfind('/'));
}

inline uint16_t FreeUdpPort() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, (sockaddr*)&a, sizeof a);
  socklen_t l = sizeof a;
  getsockname(s, (sockaddr*)&a, &l);
  close(s);
  return ntohs(a.sin_port);
}

// What the program prints (on standard output and error) goes to
// <workdir>/program.log while a benchmark runs, so the report stays readable.
class QuietStdout {
 public:
  explicit QuietStdout(const std::string& file) {
    fflush(stdout);
    fflush(stderr);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    for (int i = 0; i < 2; i++) {
      saved_[i] = dup(i + 1);
      if (fd >= 0) dup2(fd, i + 1);
    }
    if (fd >= 0) close(fd);
  }
  ~QuietStdout() {
    fflush(stdout);
    fflush(stderr);
    for (int i = 0; i < 2; i++)
      if (saved_[i] >= 0) {
        dup2(saved_[i], i + 1);
        close(saved_[i]);
      }
  }

 private:
  int saved_[2] = {-1, -1};
};

// One run of the program for the life of the benchmark process.
class Program {
 public:
  // Prepares the working folder and runs EwInit with discovery on loopback.
  bool Start() {
    char* d = g_dir_make_tmp("qtdbench-XXXXXX", nullptr);
    dir = d;
    g_free(d);
    if (chdir(dir.c_str()) != 0) return false;
    progrun::PrepareWorkdir(dir, BuildDir() + "/gui");
    setenv("QTD_DISCO_IFACE_ADDR", "127.0.0.1", 1);
    discoPort = FreeUdpPort();
    DiscoConfig_t c = Disco_GetConfig();
    c.port = discoPort;
    c.wlanBind = 0x7F000002u;  // 127.0.0.2: the Wi-Fi socket opens, nothing answers there
    Disco_SetConfig(&c);
    QuietStdout quiet(Log());
    Application::InstallStartupHooks();
    return EwInit() == 1;
  }
  ~Program() {
    if (!dir.empty()) test::RemoveTree(dir);
  }

  std::string Log() const { return dir + "/program.log"; }

  bool Run(const std::function<bool()>& pred, int ms) { return progrun::RunUntil(pred, ms); }
  void RunFor(int ms) {
    int64_t end = progrun::NowUs() + (int64_t)ms * 1000;
    Run([&] { return progrun::NowUs() >= end; }, ms + 1000);
  }

  // Waits until count tools are listed, registers them all, and waits until
  // each has both connections up.
  bool RegisterAll(int count) {
    if (!Run([&] { return ToolManager_GetDiscoToolsLen() >= count; }, 15000)) return false;
    while (ToolManager_GetDiscoToolsLen() > 0)
      if (ToolManager_MoveTool_DiscoToReg(0) != 0) return false;
    return Run(
        [&] {
          ToolManager_LockRegTools();
          int up = 0, n = ToolManager_GetRegToolsLen(0);
          for (int i = 0; i < n; i++) up += ToolManager_GetRegTool(i)->state == TOOL_STATE_CONNECTED;
          ToolManager_UnlockRegTools();
          return n == count && up == count;
        },
        20000);
  }

  std::string dir;
  uint16_t discoPort = 0;
};

}  // namespace benchprog

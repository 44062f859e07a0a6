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

#include <signal.h>
#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// Runs body in a forked child (inside the folder dir unless it is empty): the
// program starts once per process, so every start gets a process of its own.
// Returns what body returned, or nothing when the child failed.
inline std::vector<int64_t> InChild(const std::string& dir,
                                    const std::function<std::vector<int64_t>(const std::string& dir)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::vector<int64_t> v;
    if (dir.empty() || chdir(dir.c_str()) == 0) v = body(dir);
    int64_t n = (int64_t)v.size();
    v.insert(v.begin(), n);
    size_t bytes = v.size() * sizeof(int64_t);
    _exit(write(fds[1], v.data(), bytes) == (ssize_t)bytes ? 0 : 1);
  }
  close(fds[1]);
  std::vector<int64_t> v;
  int64_t n = 0;
  if (pid > 0 && read(fds[0], &n, sizeof n) == sizeof n && n > 0 && n < 256) {
    v.resize((size_t)n);
    if (read(fds[0], v.data(), (size_t)n * sizeof(int64_t)) != (ssize_t)((size_t)n * sizeof(int64_t))) v.clear();
  }
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return v;
}

// The toolsim program with eight tools of all six model families on
// loopback (or the first count of them), answering discovery on port. Its
// output goes nowhere. 0 when it did not start.
inline GPid StartEightTools(uint16_t port, int count = 8) {
  std::vector<std::string> args = {BuildDir() + "/sim/toolsim/toolsim", "--disco-port", std::to_string(port),
                                   "--no-stdin"};
  const char* const tools[] = {"T1:1:1000:127.0.0.41", "T2:2:1000:127.0.0.42", "T3:3:1400:127.0.0.43",
                               "T4:4:1500:127.0.0.44", "T5:5:1000:127.0.0.45", "T6:6:1000:127.0.0.46",
                               "T7:1:1000:127.0.0.47", "T8:4:1500:127.0.0.48"};
  for (int i = 0; i < count && i < 8; i++) args.push_back(tools[i]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  GPid sim = 0;
  int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (!g_spawn_async_with_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &sim, -1,
                              out, out, nullptr))
    sim = 0;
  close(out);
  return sim;
}

inline void StopTools(GPid sim) {
  if (sim <= 0) return;
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  g_spawn_close_pid(sim);
}

// One run of the program for the life of the benchmark process.
class Program {
 public:
  // Prepares the working folder and runs EwInit with discovery on loopback;
  // prepare runs in the working folder before EwInit.
  bool Start(const std::function<void()>& prepare = {}) {
    char* d = g_dir_make_tmp("qtdbench-XXXXXX", nullptr);
    dir = d;
    g_free(d);
    if (chdir(dir.c_str()) != 0) return false;
    progrun::PrepareWorkdir(dir, BuildDir() + "/gui");
    if (prepare) prepare();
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
  // Runs the main loop as the program does for ms, its idle passes waiting for
  // work up to the end.
  void RunFor(int ms) {
    int64_t end = progrun::NowUs() + (int64_t)ms * 1000;
    for (int64_t now; (now = progrun::NowUs()) < end;) {
      EwSetIdleWaitLimit((int)((end - now + 999) / 1000));
      if (!EwProcess()) break;
    }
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

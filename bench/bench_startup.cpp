// Start-up: from the start of EwInit to the init-done event reaching the device
// object, each start in a fresh process: the first start in a new working
// folder (the settings file written from the defaults) and a start in a
// working folder that has it; and from starting the qtdapp program file to its
// first frame drawn, in the same two cases.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bench/program_bench.hpp"
#include "gui/application/application.hpp"
#include "gui/application/device.hpp"

namespace {

std::string NewFolder() {
  char* d = g_dir_make_tmp("qtdbench-XXXXXX", nullptr);
  std::string dir = d;
  g_free(d);
  return dir;
}

// The start in a child process of its own: one int64, or -1.
int64_t InChild(const std::string& dir, const std::function<int64_t(const std::string& dir)>& body) {
  std::vector<int64_t> v = benchprog::InChild(dir, [&](const std::string& d) { return std::vector<int64_t>{body(d)}; });
  return v.size() == 1 ? v[0] : -1;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["starts_per_s"] = 1000.0 / median;
}

int64_t StartToInitDone(const std::string& dir) {
  progrun::PrepareWorkdir(dir, benchprog::BuildDir() + "/gui");
  benchprog::QuietStdout quiet(dir + "/program.log");
  int64_t t0 = progrun::NowUs();
  Application::InstallStartupHooks();
  if (!EwInit()) return -1;
  bool done = false;
  auto h = Core::New<Core::SystemEventHandler>();
  h->OnEvent = Core::Slot::Function([&](Core::Object*) { done = true; });
  h->SetEvent(Application::Device()->EwInitDoneEvent);
  if (!progrun::RunUntil([&] { return done; }, 10000)) return -1;
  return progrun::NowUs() - t0;
}

// arg 1: a new working folder for every start; 0: one folder, started once
// before the timed starts.
void BM_EwInitToInitDone(benchmark::State& state) {
  const bool first = state.range(0) != 0;
  std::vector<double> ms;
  std::string dir = NewFolder();
  if (!first && InChild(dir, StartToInitDone) < 0) state.SkipWithError("the program did not reach init-done");
  for (auto _ : state) {
    if (first) {
      test::RemoveTree(dir);
      dir = NewFolder();
    }
    int64_t us = InChild(dir, StartToInitDone);
    if (us < 0) {
      state.SkipWithError("the program did not reach init-done");
      break;
    }
    state.SetIterationTime((double)us / 1e6);
    ms.push_back((double)us / 1000.0);
  }
  test::RemoveTree(dir);
  Report(state, ms);
}
BENCHMARK(BM_EwInitToInitDone)->ArgName("first")->Arg(1)->Arg(0)->UseManualTime()->Iterations(10)->Unit(
    benchmark::kMillisecond);

// Sum of the CPU time (ns) of the threads of process pid, or of its main
// thread alone, from the scheduler's figures.
int64_t CpuNs(pid_t pid, bool mainOnly) {
  std::vector<std::string> tasks;
  if (mainOnly) {
    tasks.push_back(std::to_string(pid));
  } else if (GDir* d = g_dir_open(("/proc/" + std::to_string(pid) + "/task").c_str(), 0, nullptr)) {
    while (const char* n = g_dir_read_name(d)) tasks.push_back(n);
    g_dir_close(d);
  }
  int64_t sum = 0;
  for (auto& t : tasks) {
    gchar* text = nullptr;
    std::string f = "/proc/" + std::to_string(pid) + "/task/" + t + "/schedstat";
    if (g_file_get_contents(f.c_str(), &text, nullptr, nullptr)) sum += g_ascii_strtoll(text, nullptr, 10);
    g_free(text);
  }
  return sum;
}

// The shared libraries process pid has mapped.
int64_t Libraries(pid_t pid) {
  gchar* text = nullptr;
  if (!g_file_get_contents(("/proc/" + std::to_string(pid) + "/maps").c_str(), &text, nullptr, nullptr)) return 0;
  std::set<std::string> libs;
  gchar** lines = g_strsplit(text, "\n", -1);
  for (gchar** l = lines; *l; l++)
    if (const char* path = strchr(*l, '/'))
      if (strstr(path, ".so")) libs.insert(path);
  g_strfreev(lines);
  g_free(text);
  return (int64_t)libs.size();
}

// The qtdapp program file started headless in dir; its first frame is
// written as PNG to a FIFO that is read here, so its first bytes mark the
// frame drawn. Returns {exec to first frame, main thread CPU, process CPU}
// in microseconds and the number of shared libraries mapped then, or nothing.
std::vector<int64_t> ExecToFirstFrame(const std::string& dir) {
  progrun::PrepareWorkdir(dir, benchprog::BuildDir() + "/gui");
  const std::string bin = benchprog::BuildDir() + "/gui/qtdapp";
  const std::string fifo = dir + "/frame.png";
  unlink(fifo.c_str());
  if (mkfifo(fifo.c_str(), 0600) != 0) return {};
  int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int log = open((dir + "/program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (in < 0 || log < 0) return {};
  setenv("QTD_FRAME_PNG", fifo.c_str(), 1);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, log, 1);
  posix_spawn_file_actions_adddup2(&fa, log, 2);
  char* argv[] = {const_cast<char*>("qtdapp"), nullptr};
  pid_t pid = -1;
  int64_t t0 = progrun::NowUs();
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(log);
  std::vector<int64_t> out;
  if (rc == 0) {
    pollfd p{in, POLLIN, 0};
    if (poll(&p, 1, 10000) == 1 && (p.revents & POLLIN))
      out = {progrun::NowUs() - t0, CpuNs(pid, true) / 1000, CpuNs(pid, false) / 1000, Libraries(pid)};
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(in);
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The program file from its start (exec) to its first frame drawn, median of
// 10 starts each in a process of its own. arg 1: a new working folder for every
// start; 0: one folder, started once before the timed starts.
void BM_ExecToFirstFrame(benchmark::State& state) {
  const bool first = state.range(0) != 0;
  std::vector<double> ms, mainCpu, allCpu;
  std::string dir = NewFolder();
  if (!first && benchprog::InChild(dir, ExecToFirstFrame).size() != 4)
    state.SkipWithError("the program drew no frame");
  for (auto _ : state) {
    if (first) {
      test::RemoveTree(dir);
      dir = NewFolder();
    }
    std::vector<int64_t> v = benchprog::InChild(dir, ExecToFirstFrame);
    if (v.size() != 4) {
      state.SkipWithError("the program drew no frame");
      break;
    }
    state.SetIterationTime((double)v[0] / 1e6);
    ms.push_back((double)v[0] / 1000.0);
    mainCpu.push_back((double)v[1] / 1000.0);
    allCpu.push_back((double)v[2] / 1000.0);
    state.counters["libraries"] = (double)v[3];
  }
  test::RemoveTree(dir);
  Report(state, ms);
  if (!ms.empty()) {
    state.counters["main_cpu_ms"] = Median(mainCpu);
    state.counters["process_cpu_ms"] = Median(allCpu);
  }
}
BENCHMARK(BM_ExecToFirstFrame)->ArgName("first")->Arg(1)->Arg(0)->UseManualTime()->Iterations(10)->Unit(
    benchmark::kMillisecond);

}  // namespace

// Start-up: from the start of EwInit to the init-done event reaching the device
// object, each start in a fresh process: the first start in a new working
// folder (the settings file written from the defaults) and a start in a
// working folder that has it; and from starting the qtdapp program file to its main loop.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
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

// The program file started headless; time until it prints that its main loop
// starts (init-done is pushed just before).
void BM_ProgramStartToMainLoop(benchmark::State& state) {
  std::vector<double> ms;
  const std::string bin = benchprog::BuildDir() + "/gui/qtdapp";
  std::string dir = NewFolder();
  if (InChild(dir, StartToInitDone) < 0) state.SkipWithError("the program did not reach init-done");
  for (auto _ : state) {
    int64_t us = InChild(dir, [&](const std::string& dir) -> int64_t {
      progrun::PrepareWorkdir(dir, benchprog::BuildDir() + "/gui");
      int out[2];
      if (pipe(out) != 0) return -1;
      int64_t t0 = progrun::NowUs();
      pid_t pid = fork();
      if (pid == 0) {
        dup2(out[1], 1);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 2);
        execl(bin.c_str(), "qtdapp", (char*)nullptr);
        _exit(127);
      }
      close(out[1]);
      std::string text;
      int64_t found = -1;
      while (found < 0) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        char buf[4096];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, (size_t)n);
        if (text.find("Starting main loop") != std::string::npos) found = progrun::NowUs() - t0;
      }
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(out[0]);
      return found;
    });
    if (us < 0) {
      state.SkipWithError("the program did not start its main loop");
      break;
    }
    state.SetIterationTime((double)us / 1e6);
    ms.push_back((double)us / 1000.0);
  }
  test::RemoveTree(dir);
  Report(state, ms);
}
BENCHMARK(BM_ProgramStartToMainLoop)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

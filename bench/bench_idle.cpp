// Idle: CPU time and wake-ups of the whole program process per second of wall
// time, on the home screen with registered, connected tools that send nothing,
// the main loop run as the program runs it. The tools are simulated by the
// toolsim program, so its work is not counted here. The program starts once
// per process: each repetition runs in a process of its own.
//   BM_Idle/T/MS: T tools, MS ms of idle.
//   Counters: cpu_pct (of one core), wakeups_per_s (all threads), and per
//   thread wakeups_<name>_per_s (the GUI thread "gui", the service loops by
//   their one-character names, "other" for GLib's and libusb's own threads).
//   A thread wakes once per voluntary context switch (it slept and was woken);
//   preemptions are not wake-ups.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "bench/program_bench.hpp"

namespace {

// The thread groups reported, in the order of the child's answer.
const char* const kGroups[] = {"gui", "0", "A", "B", "C", "D", "E", "F", "G",
                               "H", "I", "J", "K", "L", "M", "N", "other"};
constexpr int kGroupCount = sizeof kGroups / sizeof kGroups[0];

struct ThreadUse {
  int64_t wakeups = 0;  // voluntary context switches
  int64_t cpuNs = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int GroupOf(const std::string& tid, const std::string& comm) {
  if (tid == std::to_string(getpid())) return 0;
  for (int g = 1; g < kGroupCount - 1; g++)
    if (comm == kGroups[g]) return g;
  return kGroupCount - 1;
}

// Use of every thread of this process so far, summed per group.
std::vector<ThreadUse> Sample() {
  std::vector<ThreadUse> use(kGroupCount);
  GDir* d = g_dir_open("/proc/self/task", 0, nullptr);
  if (!d) return use;
  while (const char* tid = g_dir_read_name(d)) {
    std::string base = std::string("/proc/self/task/") + tid;
    std::string comm = ReadFile(base + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    ThreadUse& u = use[(size_t)GroupOf(tid, comm)];
    std::string status = ReadFile(base + "/status");
    size_t at = status.find("\nvoluntary_ctxt_switches:");
    if (at != std::string::npos) u.wakeups += atoll(status.c_str() + at + 25);
    u.cpuNs += atoll(ReadFile(base + "/schedstat").c_str());  // time on a CPU, ns
  }
  g_dir_close(d);
  return use;
}

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return (double)r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + (double)r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

// In the child: start, register the tools, settle, then idle for ms. Returns
// CPU and wall time of the idle part in microseconds, then wake-ups and CPU
// microseconds per group.
std::vector<int64_t> IdleRun(int tools, int ms) {
  benchprog::Program program;
  if (!program.Start()) return {};
  benchprog::QuietStdout quiet(program.Log());
  GPid sim = benchprog::StartEightTools(program.discoPort, tools);
  if (!sim) return {};
  std::vector<int64_t> out;
  if (program.RegisterAll(tools)) {
    program.RunFor(1000);  // settle: connect traffic and the first scans are over
    std::vector<ThreadUse> u0 = Sample();
    double c0 = CpuSeconds();
    int64_t w0 = progrun::NowUs();
    program.RunFor(ms);
    std::vector<ThreadUse> u1 = Sample();
    out = {(int64_t)((CpuSeconds() - c0) * 1e6), progrun::NowUs() - w0};
    for (int g = 0; g < kGroupCount; g++) {
      out.push_back(u1[(size_t)g].wakeups - u0[(size_t)g].wakeups);
      out.push_back((u1[(size_t)g].cpuNs - u0[(size_t)g].cpuNs) / 1000);
    }
  }
  benchprog::StopTools(sim);
  return out;
}

void BM_Idle(benchmark::State& state) {
  const int tools = (int)state.range(0);
  double cpu = 0, wall = 0;
  std::vector<double> wakeups(kGroupCount), cpuGroup(kGroupCount);
  for (auto _ : state) {
    std::vector<int64_t> r =
        benchprog::InChild("", [&](const std::string&) { return IdleRun(tools, (int)state.range(1)); });
    if (r.size() != 2 + 2 * (size_t)kGroupCount) {
      state.SkipWithError("the program did not start, or the tools were not registered and connected");
      break;
    }
    cpu += (double)r[0] / 1e6;
    wall += (double)r[1] / 1e6;
    for (int g = 0; g < kGroupCount; g++) {
      wakeups[(size_t)g] += (double)r[2 + 2 * (size_t)g];
      cpuGroup[(size_t)g] += (double)r[3 + 2 * (size_t)g] / 1e6;
    }
    state.SetIterationTime((double)r[1] / 1e6);
  }
  if (wall <= 0) return;
  state.counters["cpu_pct"] = 100.0 * cpu / wall;
  double all = 0;
  std::string busiest;
  for (int g = 0; g < kGroupCount; g++) {
    all += wakeups[(size_t)g];
    if (wakeups[(size_t)g] > 0) state.counters[std::string("wakeups_") + kGroups[g] + "_per_s"] = wakeups[(size_t)g] / wall;
    if (cpuGroup[(size_t)g] / wall >= 0.0005)
      busiest += std::string(busiest.empty() ? "cpu%: " : " ") + kGroups[g] + "=" +
                 std::to_string(100.0 * cpuGroup[(size_t)g] / wall).substr(0, 4);
  }
  state.counters["wakeups_per_s"] = all / wall;
  state.SetLabel(busiest);
}
BENCHMARK(BM_Idle)->Args({8, 10000})->Args({3, 10000})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

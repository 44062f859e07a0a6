// Idle: CPU time of the whole program process per second of wall time, with
// eight registered, connected tools that send nothing. The tools are simulated
// by the toolsim program, so its work is not counted here. The program starts
// once per process: each repetition runs in a process of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/program_bench.hpp"

namespace {

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return (double)r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + (double)r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

// In the child: start, register the eight tools, settle, then idle for ms.
// Returns CPU and wall time of the idle part in microseconds.
std::vector<int64_t> IdleRun(int ms) {
  benchprog::Program program;
  if (!program.Start()) return {};
  benchprog::QuietStdout quiet(program.Log());
  GPid sim = benchprog::StartEightTools(program.discoPort);
  if (!sim) return {};
  std::vector<int64_t> out;
  if (program.RegisterAll(8)) {
    program.RunFor(1000);  // settle: connect traffic and the first scans are over
    double c0 = CpuSeconds();
    int64_t w0 = progrun::NowUs();
    program.RunFor(ms);
    out = {(int64_t)((CpuSeconds() - c0) * 1e6), progrun::NowUs() - w0};
  }
  benchprog::StopTools(sim);
  return out;
}

void BM_Idle8Tools(benchmark::State& state) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::vector<int64_t> r = benchprog::InChild("", [&](const std::string&) { return IdleRun((int)state.range(0)); });
    if (r.size() != 2) {
      state.SkipWithError("the program did not start, or the eight tools were not registered and connected");
      break;
    }
    cpu += (double)r[0] / 1e6;
    wall += (double)r[1] / 1e6;
    state.SetIterationTime((double)r[1] / 1e6);
  }
  if (wall > 0) {
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["cpu_ms_per_s"] = 1000.0 * cpu / wall;
  }
}
BENCHMARK(BM_Idle8Tools)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

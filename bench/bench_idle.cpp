// Idle: CPU time of the whole program process per second of wall time, with
// eight registered, connected tools that send nothing. The tools are simulated
// by the toolsim program, so its work is not counted here.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "bench/program_bench.hpp"

namespace {

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return (double)r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + (double)r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

void BM_Idle8Tools(benchmark::State& state) {
  static benchprog::Program program;
  if (!program.Start()) {
    state.SkipWithError("the program did not start");
    return;
  }
  benchprog::QuietStdout quiet(program.Log());
  // toolsim on loopback: eight tools of all six model families.
  std::string port = std::to_string(program.discoPort);
  std::vector<std::string> args = {benchprog::BuildDir() + "/sim/toolsim/toolsim", "--disco-port", port, "--no-stdin"};
  for (const char* t : {"T1:1:1000:127.0.0.41", "T2:2:1000:127.0.0.42", "T3:3:1400:127.0.0.43",
                        "T4:4:1500:127.0.0.44", "T5:5:1000:127.0.0.45", "T6:6:1000:127.0.0.46",
                        "T7:1:1000:127.0.0.47", "T8:4:1500:127.0.0.48"})
    args.push_back(t);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  GPid sim = 0;
  int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  GError* err = nullptr;
  if (!g_spawn_async_with_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &sim, -1,
                              out, out, &err)) {
    state.SkipWithError(err ? err->message : "toolsim did not start");
    if (err) g_error_free(err);
    close(out);
    return;
  }
  close(out);
  bool registered = program.RegisterAll(8);
  if (!registered) state.SkipWithError("the eight tools were not registered and connected");
  program.RunFor(1000);  // settle: connect traffic and the first scans are over

  double cpu = 0, wall = 0;
  for (auto _ : state) {
    if (!registered) break;
    double c0 = CpuSeconds();
    int64_t w0 = progrun::NowUs();
    program.RunFor((int)state.range(0));
    cpu += CpuSeconds() - c0;
    wall += (double)(progrun::NowUs() - w0) / 1e6;
  }
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  g_spawn_close_pid(sim);
  if (wall > 0) {
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["cpu_ms_per_s"] = 1000.0 * cpu / wall;
  }
}
BENCHMARK(BM_Idle8Tools)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

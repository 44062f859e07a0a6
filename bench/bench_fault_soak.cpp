// The result path under link faults, at length: eight simulated tools fasten
// every 300 to 700 ms while their links are cut, closed, dropped and muted at
// random, and a stand-in for the result-taking screens takes every result
// (read, CSV row, history item, acknowledgement; event connection switched on
// again for live and stored results when a tool comes back), logging each
// before it is acknowledged by the acknowledging thread, as the screens do.
// Each result carries its tool's running number, so the log tells what was
// lost and what was logged twice.
//   BM_FaultSoak/S/F: S seconds of fastening, F link faults spread over them.
//   Counters: sent, logged, lost, doubled, foreign rows, link faults.
#include <benchmark/benchmark.h>

#include "bench/program_bench.hpp"
#include "tests/support/fault_run.hpp"

namespace {

void BM_FaultSoak(benchmark::State& state) {
  benchprog::Program program;
  if (!program.Start()) {
    state.SkipWithError("the program did not start");
    return;
  }
  faultrun::Report rep;
  {
    benchprog::QuietStdout quiet(program.Log());
    const int tools = 8;
    auto sim = faultrun::MakeTools(program.discoPort, tools, [](int k) { return "127.0.0." + std::to_string(71 + k); });
    if (!sim->Start() || !program.RegisterAll(tools)) {
      state.SkipWithError("the program did not register and connect the eight tools");
      return;
    }
    faultrun::Config cfg;
    cfg.tools = tools;
    cfg.fastenMs = (int)state.range(0) * 1000;
    cfg.faults = (int)state.range(1);
    cfg.drainMs = 120000;
    cfg.seed = 4242;
    cfg.ackAfterLog = true;
    for (auto _ : state) {
      int64_t t0 = progrun::NowUs();
      rep = faultrun::Run(program, *sim, cfg);
      state.SetIterationTime((double)(progrun::NowUs() - t0) / 1e6);
    }
    for (int tdx = 0; tdx < tools; tdx++) Application::Device()->DisableDataBackup(tdx);
  }
  state.counters["sent"] = (double)rep.sent;
  state.counters["logged"] = (double)rep.logged;
  state.counters["lost"] = (double)rep.lost;
  state.counters["doubled"] = (double)rep.doubled;
  state.counters["foreign_rows"] = (double)rep.foreign;
  state.counters["history_items"] = (double)rep.historyItems;
  state.counters["link_faults"] = (double)rep.faults;
  state.counters["left_on_tools"] = (double)rep.leftOnTools;
  state.SetLabel(rep.Text());
}
BENCHMARK(BM_FaultSoak)->Args({240, 110})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

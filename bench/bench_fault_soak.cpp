// The result path under link faults, at length: eight simulated tools fasten
// every 300 to 700 ms while their links are cut, closed, dropped and muted at
// random, and a stand-in for the result-taking screens takes every result
// (read, CSV row, history item, acknowledgement; event connection switched on
// again for live and stored results when a tool comes back), logging each
// before it is acknowledged by the acknowledging thread, as the screens do.
// Each result carries its tool's running number, so the log tells what was
// lost and what was logged twice. The program starts once per process: each
// repetition runs in a process of its own, where the tools register anew.
//   BM_FaultSoak/S/F: S seconds of fastening, F link faults spread over them.
//   Counters: sent, logged, lost, doubled, foreign rows, link faults.
#include <benchmark/benchmark.h>

#include "bench/program_bench.hpp"
#include "tests/support/fault_run.hpp"

namespace {

constexpr int kTools = 8;
const char* const kFaultKinds[] = {"cut", "close", "drop/back", "mute"};
enum : int64_t { kNotStarted = 1, kNotRegistered = 2 };

// The report as the child hands it to the benchmark: the figures, then the
// counts and (tool, running number) pairs of the first lost and doubled ones.
std::vector<int64_t> Pack(const faultrun::Report& r, int64_t us) {
  std::vector<int64_t> v = {us,       r.sent,    r.logged, r.lost,        r.doubled,
                            r.foreign, r.rows,   r.historyItems, r.faults, r.leftOnTools, r.drained};
  for (const char* k : kFaultKinds) {
    auto it = r.faultKinds.find(k);
    v.push_back(it == r.faultKinds.end() ? 0 : it->second);
  }
  for (auto* list : {&r.lostOnes, &r.doubledOnes}) {
    v.push_back((int64_t)list->size());
    for (auto& [n, seq] : *list) v.insert(v.end(), {n, seq});
  }
  return v;
}

bool Unpack(const std::vector<int64_t>& v, faultrun::Report& r, int64_t& us) {
  const size_t head = 11 + std::size(kFaultKinds);
  if (v.size() < head + 1) return false;
  us = v[0];
  r.sent = v[1], r.logged = v[2], r.lost = v[3], r.doubled = v[4], r.foreign = v[5], r.rows = v[6];
  r.historyItems = v[7], r.faults = v[8], r.leftOnTools = v[9], r.drained = v[10] != 0;
  for (size_t k = 0; k < std::size(kFaultKinds); k++)
    if (v[11 + k] > 0) r.faultKinds[kFaultKinds[k]] = v[11 + k];
  size_t at = head;
  for (auto* list : {&r.lostOnes, &r.doubledOnes}) {
    if (at >= v.size() || v.size() < at + 1 + 2 * (size_t)v[at]) return false;
    for (int64_t i = 0, n = v[at++]; i < n; i++, at += 2) list->push_back({(int)v[at], (int)v[at + 1]});
  }
  return true;
}

// In the child: start, register the tools, run the faults.
std::vector<int64_t> SoakRun(int seconds, int faults) {
  benchprog::Program program;
  if (!program.Start()) return {kNotStarted};
  benchprog::QuietStdout quiet(program.Log());
  auto sim = faultrun::MakeTools(program.discoPort, kTools, [](int k) { return "127.0.0." + std::to_string(71 + k); });
  if (!sim->Start() || !program.RegisterAll(kTools)) return {kNotRegistered};
  faultrun::Config cfg;
  cfg.tools = kTools;
  cfg.fastenMs = seconds * 1000;
  cfg.faults = faults;
  cfg.drainMs = 120000;
  cfg.seed = 4242;
  cfg.ackAfterLog = true;
  int64_t t0 = progrun::NowUs();
  faultrun::Report rep = faultrun::Run(program, *sim, cfg);
  std::vector<int64_t> out = Pack(rep, progrun::NowUs() - t0);
  for (int tdx = 0; tdx < kTools; tdx++) Application::Device()->DisableDataBackup(tdx);
  return out;
}

void BM_FaultSoak(benchmark::State& state) {
  faultrun::Report rep;
  for (auto _ : state) {
    std::vector<int64_t> r = benchprog::InChild(
        "", [&](const std::string&) { return SoakRun((int)state.range(0), (int)state.range(1)); });
    int64_t us = 0;
    if (!Unpack(r, rep, us)) {
      state.SkipWithError(r == std::vector<int64_t>{kNotRegistered}
                              ? "the program did not register and connect the eight tools"
                              : "the program did not start");
      return;
    }
    state.SetIterationTime((double)us / 1e6);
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

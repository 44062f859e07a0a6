// The result path under link faults, at length, as a benchmark: eight
// simulated tools of an edition's profile fasten every 300 to 700 ms while
// their links are cut, closed, dropped and muted at random, and a stand-in for
// the result-taking screens takes every result, logging each before it is
// acknowledged by the acknowledging thread, as the screens do (faultrun::Run).
// Each result carries its tool's running number, so the log tells what was
// lost and what was logged twice. The program starts once per process: each
// repetition runs in a process of its own, where the tools register anew.
//   Arguments: S seconds of fastening, F link faults spread over them.
//   Counters: sent, logged, lost, doubled, foreign rows, items kept, link faults.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/program_bench.hpp"
#include "tests/support/fault_run.hpp"

namespace faultsoak {

const char* const kFaultKinds[] = {"cut", "close", "drop/back", "mute"};
enum : int64_t { kNotStarted = 1, kNotRegistered = 2 };

// The report as the child hands it to the benchmark: the figures, then the
// counts and (tool, running number) pairs of the first lost and doubled ones.
inline std::vector<int64_t> Pack(const faultrun::Report& r) {
  std::vector<int64_t> v = {(int64_t)(r.seconds * 1e6), r.sent, r.logged, r.lost, r.doubled, r.foreign, r.rows,
                            r.historyItems, r.faults, r.leftOnTools, r.drained};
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

inline bool Unpack(const std::vector<int64_t>& v, faultrun::Report& r) {
  const size_t head = 11 + std::size(kFaultKinds);
  if (v.size() < head + 1) return false;
  r = faultrun::Report{};
  r.seconds = (double)v[0] / 1e6;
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

inline void Soak(benchmark::State& state, toolsim::Profile profile, const std::function<void()>& prepare = {}) {
  faultrun::Config cfg;
  cfg.tools = 8;
  cfg.fastenMs = (int)state.range(0) * 1000;
  cfg.faults = (int)state.range(1);
  cfg.drainMs = 120000;
  cfg.seed = 4242;
  cfg.ackAfterLog = true;
  cfg.profile = profile;
  cfg.barcodeEvery = profile == toolsim::Profile::Earlier ? 3 : 0;
  faultrun::Report rep;
  for (auto _ : state) {
    std::vector<int64_t> r = benchprog::InChild("", [&](const std::string&) -> std::vector<int64_t> {
      faultrun::Report child;
      std::string why;
      if (!faultrun::StartAndRun(cfg, [](int k) { return "127.0.0." + std::to_string(71 + k); }, &child, &why,
                                 prepare))
        return {why.find("register") != std::string::npos ? kNotRegistered : kNotStarted};
      return Pack(child);
    });
    if (!Unpack(r, rep)) {
      state.SkipWithError(r == std::vector<int64_t>{kNotRegistered} ? "the program did not register and connect the tools"
                                                                     : "the program did not start");
      return;
    }
    state.SetIterationTime(rep.seconds);
  }
  state.counters["sent"] = (double)rep.sent;
  state.counters["logged"] = (double)rep.logged;
  state.counters["lost"] = (double)rep.lost;
  state.counters["doubled"] = (double)rep.doubled;
  state.counters["foreign_rows"] = (double)rep.foreign;
  state.counters["history_items"] = (double)rep.historyItems;  // the result ring's in the earlier edition
  state.counters["link_faults"] = (double)rep.faults;
  state.counters["left_on_tools"] = (double)rep.leftOnTools;
  state.SetLabel(rep.Text());
}

}  // namespace faultsoak

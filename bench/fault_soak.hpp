// The result path under link faults, at length, as a benchmark: eight
// simulated tools of an edition's profile fasten every 300 to 700 ms while
// their links are cut, closed, dropped and muted at random, and a stand-in for
// the result-taking screens takes every result (faultrun::Run).
//   Arguments: S seconds of fastening, F link faults spread over them.
//   Counters: sent, logged, lost, doubled, foreign rows, items kept, link faults.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "tests/support/fault_run.hpp"

namespace faultsoak {

inline void Soak(benchmark::State& state, toolsim::Profile profile, const std::function<void()>& prepare = {}) {
  faultrun::Config cfg;
  cfg.tools = 8;
  cfg.fastenMs = (int)state.range(0) * 1000;
  cfg.faults = (int)state.range(1);
  cfg.drainMs = 120000;
  cfg.seed = 4242;
  cfg.profile = profile;
  cfg.barcodeEvery = profile == toolsim::Profile::Earlier ? 3 : 0;
  faultrun::Report rep;
  for (auto _ : state) {
    std::string why;
    if (!faultrun::StartAndRun(cfg, [](int k) { return "127.0.0." + std::to_string(71 + k); }, &rep, &why, prepare)) {
      state.SkipWithError(why.c_str());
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

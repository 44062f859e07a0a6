// Eight simulated tools of all six model families in the benchmark process,
// registered and connected by the program, and the rows of the day's log.
#pragma once

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "bench/program_bench.hpp"
#include "gui/application/device.hpp"
#include "native/operation.h"
#include "sim/toolsim/toolsim.hpp"

namespace benchprog {

constexpr int kEightTools = 8;

// Rows of a day's log file (its lines but the header).
inline long CountRows(const std::string& path) {
  gchar* text = nullptr;
  gsize len = 0;
  if (!g_file_get_contents(path.c_str(), &text, &len, nullptr)) return 0;
  long n = std::count(text, text + len, '\n');
  g_free(text);
  return n > 0 ? n - 1 : 0;
}

// Tools named prefix1..8 on 127.0.0.firstHost and up, of the edition's
// profile, started and registered by the running program; null when that
// failed.
inline std::unique_ptr<toolsim::Sim> EightTools(Program& program, const std::string& prefix, int firstHost,
                                                toolsim::Profile profile = toolsim::Profile::Current) {
  QuietStdout quiet(program.Log());
  toolsim::Options o;
  o.discoPort = program.discoPort;
  auto sim = std::make_unique<toolsim::Sim>(o);
  const uint8_t models[kEightTools] = {1, 2, 3, 4, 5, 6, 1, 4};
  for (int i = 0; i < kEightTools; i++) {
    toolsim::ToolSpec s;
    s.name = prefix + std::to_string(i + 1);
    s.model = models[i];
    s.firmware = models[i] == 3 ? 1400 : 1500;
    s.addr = "127.0.0." + std::to_string(firstHost + i);
    s.profile = profile;
    sim->Add(s);
  }
  if (!sim->Start() || !program.RegisterAll(kEightTools)) return nullptr;
  return sim;
}

// What a run of stored results came to, as benchmark counters.
struct ResultTally {
  long taken = 0, outOfOrder = 0, rows = 0, items = 0, acks = 0, stored = 0;
  double seconds = 0;
  void Report(benchmark::State& state, long sent) const {
    state.counters["results_per_s"] = seconds > 0 ? (double)taken / seconds : 0;
    state.counters["lost"] = (double)(sent - taken + outOfOrder);
    state.counters["csv_rows"] = (double)rows;
    state.counters["history_items"] = (double)items;
    state.counters["acks"] = (double)acks;
    state.counters["left_on_tools"] = (double)stored;
  }
};

// The program and the eight tools for the life of the benchmark process; on
// leaving, the tools' event connections are switched off before toolsim goes.
struct EightToolRig {
  Program program;
  std::unique_ptr<toolsim::Sim> sim;
  bool ok = false;

  EightToolRig(const std::string& prefix, int firstHost, toolsim::Profile profile = toolsim::Profile::Current) {
    if (!program.Start()) return;
    sim = EightTools(program, prefix, firstHost, profile);
    ok = sim != nullptr;
  }
  // With the event connections off, each tool fastens perTool times and keeps
  // the results: screw numbers 1..perTool, statuses OK, or OK and NG in turn.
  void StoreResults(int perTool, bool okAndNg = false) {
    auto dev = Application::Device();
    for (int tdx = 0; tdx < kEightTools; tdx++) dev->DisableDataBackup(tdx);
    for (int n = 1; n <= kEightTools; n++)
      for (int i = 1; i <= perTool; i++) {
        toolsim::Result r;
        r.screw = (uint16_t)i;
        r.converted = (uint16_t)(1200 + i % 100);
        if (okAndNg) r.status = (uint16_t)(1 + i % 2);
        sim->Fasten(n, r);
      }
  }
  ~EightToolRig() {
    QuietStdout quiet(program.Log());
    if (ok)
      for (int tdx = 0; tdx < kEightTools; tdx++) Application::Device()->DisableDataBackup(tdx);
    sim.reset();
  }

  // The device layer alone: perTool stored results of each tool, read by the
  // fastening thread, fired as the device object's fastening event and taken
  // by a stand-in for the screens (read, acknowledged, CSV row, history item)
  // as fast as the acknowledgements let the tools send them. Adds to tally
  // (results out of a tool's order or not logged and acknowledged count as
  // outOfOrder); returns the seconds from the switch-on to the last one.
  double DeviceLayerRound(progrun::ResultTaker& taker, int perTool, ResultTally& tally) {
    auto dev = Application::Device();
    StoreResults(perTool);  // kept while nobody takes them
    std::map<int, int> next;
    long got = 0;
    taker.onTaken = [&](const progrun::ResultTaker::Taken& t) {
      int& want = next[t.tdx];
      if (want == 0) want = 1;
      if (t.data->ScrewNo != want || t.logResult != 0 || t.ackResult != 0) tally.outOfOrder++;
      want = t.data->ScrewNo + 1;
      got++;
    };
    long rows0 = CountRows(progrun::TodaysLog()), items0 = get_fet_len(), acks0 = 0;
    for (int n = 1; n <= kEightTools; n++) acks0 += sim->Acks(n);

    int64_t t0 = progrun::NowUs();
    for (int tdx = 0; tdx < kEightTools; tdx++) dev->EnableDataBackup(tdx, 0);  // live and stored results
    program.Run([&] { return got == (long)kEightTools * perTool; }, 300000);
    int64_t t1 = progrun::NowUs();
    taker.onTaken = nullptr;

    double seconds = (double)(t1 - t0) / 1e6;
    tally.seconds += seconds;
    tally.taken += got;
    tally.rows += CountRows(progrun::TodaysLog()) - rows0;
    tally.items += get_fet_len() - items0;
    for (int n = 1; n <= kEightTools; n++) tally.acks += sim->Acks(n), tally.stored += sim->Stored(n);
    tally.acks -= acks0;
    return seconds;
  }
};

}  // namespace benchprog

// Fastening results through the whole program: eight tools (toolsim, on
// loopback) send results; each is read by the fastening thread, becomes the
// device object's fastening event, is acknowledged to the tool (4016), written
// as a CSV row and appended to the history, as a result-taking screen does.
//   BM_Results8Tools: every tool delivers a fixed count of stored results as
//     fast as the acknowledgements let it; results per second, none lost.
//   BM_SendToCsvRow: one live result at a time, from toolsim's send to the
//     CSV row written; median and 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "bench/eight_tools.hpp"
#include "gui/application/device.hpp"
#include "sim/toolsim/toolsim.hpp"

namespace {

constexpr int kTools = benchprog::kEightTools;
using benchprog::CountRows;

// The program with eight registered, connected tools, for the life of the process.
struct Rig : benchprog::EightToolRig {
  std::unique_ptr<progrun::ResultTaker> taker;
  std::map<int, int> simOfTdx;  // tool index -> simulator's tool number

  static Rig& Get() {
    static Rig rig;
    return rig;
  }

  Rig() : EightToolRig("B", 51) {
    if (!ok) return;
    for (int n = 1; n <= kTools; n++) simOfTdx[ToolManager_FindRegTdx_ByMac(sim->Mac(n).data())] = n;
    taker = std::make_unique<progrun::ResultTaker>();
    taker->keep = false;
  }
};

void BM_Results8Tools(benchmark::State& state) {
  Rig& rig = Rig::Get();
  if (!rig.ok) {
    state.SkipWithError("the program did not register and connect the eight tools");
    return;
  }
  benchprog::QuietStdout quiet(rig.program.Log());
  const int perTool = (int)state.range(0);
  benchprog::ResultTally tally;
  for (auto _ : state) state.SetIterationTime(rig.DeviceLayerRound(*rig.taker, perTool, tally));
  tally.Report(state, (long)kTools * perTool * (long)state.iterations());
}
BENCHMARK(BM_Results8Tools)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SendToCsvRow(benchmark::State& state) {
  Rig& rig = Rig::Get();
  if (!rig.ok) {
    state.SkipWithError("the program did not register and connect the eight tools");
    return;
  }
  benchprog::QuietStdout quiet(rig.program.Log());
  auto dev = Application::Device();
  const int count = (int)state.range(0);
  std::vector<double> ms;
  for (auto _ : state) {
    for (int tdx = 0; tdx < kTools; tdx++) dev->EnableDataBackup(tdx, 1);  // live results only
    std::vector<int64_t> sentAt((size_t)count + 1, 0), rowAt((size_t)count + 1, 0);
    std::atomic<int> done{0};
    rig.taker->onTaken = [&](const progrun::ResultTaker::Taken& t) {
      int k = t.data->ScrewNo;
      if (k >= 1 && k <= count && t.logResult == 0) rowAt[(size_t)k] = progrun::NowUs();
      done++;
    };
    // One result at a time, round the eight tools, after a random pause of up
    // to 2 ms, so that sends fall anywhere in the main loop's pass.
    std::thread sender([&] {
      std::mt19937 rnd(7);
      for (int k = 1; k <= count; k++) {
        while (done.load() < k - 1) std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::sleep_for(std::chrono::microseconds(rnd() % 2000));
        toolsim::Result r;
        r.screw = (uint16_t)k;
        int n = 1 + (k - 1) % kTools;
        sentAt[(size_t)k] = progrun::NowUs();
        rig.sim->Fasten(n, r);
      }
    });
    int64_t t0 = progrun::NowUs();
    rig.program.Run([&] { return done.load() >= count; }, 120000);
    state.SetIterationTime((double)(progrun::NowUs() - t0) / 1e6);
    sender.join();
    rig.taker->onTaken = nullptr;
    for (int k = 1; k <= count; k++)
      if (rowAt[(size_t)k] && sentAt[(size_t)k]) ms.push_back((double)(rowAt[(size_t)k] - sentAt[(size_t)k]) / 1000.0);
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_ms"] = ms.back();
  state.counters["lost"] = (double)((long)count * state.iterations() - (long)ms.size());
}
BENCHMARK(BM_SendToCsvRow)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

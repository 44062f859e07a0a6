// Fastening results through the without-job operation screen: eight tools
// (toolsim, on loopback) keep results while the screen is closed; the screen
// opens from the home screen, switches every tool on, and takes each result as
// the operator would see it: acknowledged (4016), written as a CSV row and a
// history item, shown on the result panel, flashed and sounded.
//   BM_Results8ToolsThroughScreen: results per second from the screen's entry
//     to the last result logged; none lost, none twice, each tool in order.
//     Each iteration first measures the device layer alone (bench_results'
//     BM_Results8Tools: the same results taken by a stand-in for the screens)
//     in the same process, then the screen: device_layer_per_s and
//     screen_over_device_layer, the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

#include "bench/eight_tools.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "sim/toolsim/toolsim.hpp"

namespace {

constexpr int kTools = benchprog::kEightTools;
using benchprog::CountRows;

// The program with eight registered, connected tools, for the life of the process.
struct Rig : benchprog::EightToolRig {
  static Rig& Get() {
    static Rig rig;
    return rig;
  }

  Rig() : EightToolRig("S", 71) {
    if (ok) Application::Device()->OnSetOpmode(1);
  }
  Core::Ref<Page::Home> Home() {
    auto app = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
    return app ? app->Home : nullptr;
  }
};

void BM_Results8ToolsThroughScreen(benchmark::State& state) {
  Rig& rig = Rig::Get();
  auto home = rig.Home();
  if (!rig.ok || !home) return state.SkipWithError("the program did not register and connect the eight tools");
  const int perTool = (int)state.range(0);
  benchprog::ResultTally tally, alone;
  benchprog::QuietStdout quiet(rig.program.Log());
  for (auto _ : state) {
    {
      progrun::ResultTaker taker;  // gone before the screen takes results
      taker.keep = false;
      rig.DeviceLayerRound(taker, perTool, alone);
    }
    rig.StoreResults(perTool, true);  // kept while the screen is closed
    const int items0 = get_fet_len();
    const long rows0 = CountRows(progrun::TodaysLog());
    long acks0 = 0;
    for (int n = 1; n <= kTools; n++) acks0 += rig.sim->Acks(n);

    int64_t t0 = progrun::NowUs();
    home->PresentOperation(nullptr);  // the screen's entry switches the tools on
    auto screen =
        std::dynamic_pointer_cast<Page::OperationWithoutJob>(home->OpenScreen(Page::Home::OperationWithoutJob));
    rig.program.Run([&] { return get_fet_len() >= items0 + kTools * perTool; }, 300000);
    int64_t t1 = progrun::NowUs();
    rig.program.RunFor(200);  // anything more would come now

    tally.seconds += (double)(t1 - t0) / 1e6;
    state.SetIterationTime((double)(t1 - t0) / 1e6);
    std::map<std::string, int> next;
    FetItem_t item;
    for (int i = items0; i < get_fet_len(); i++) {
      if (!fet_get_item(i, &item)) break;
      int& want = next[item.tool_name];
      if (want == 0) want = 1;
      if (item.values[FET_SCREW_NO] != want) tally.outOfOrder++;
      want = item.values[FET_SCREW_NO] + 1;
      tally.taken++;
      tally.items++;
    }
    tally.rows += CountRows(progrun::TodaysLog()) - rows0;
    for (int n = 1; n <= kTools; n++) tally.acks += rig.sim->Acks(n), tally.stored += rig.sim->Stored(n) + rig.sim->Unacked(n);
    tally.acks -= acks0;
    // Leaving: every tool locked and switched off.
    if (screen) Core::signal(screen->BackArea->OnRelease, screen->BackArea.get());
    rig.program.RunFor(100);
  }
  tally.Report(state, (long)kTools * perTool * (long)state.iterations());
  double deviceLayer = alone.seconds > 0 ? (double)alone.taken / alone.seconds : 0;
  state.counters["device_layer_per_s"] = deviceLayer;
  state.counters["device_layer_lost"] = (double)((long)kTools * perTool * (long)state.iterations() - alone.taken +
                                                 alone.outOfOrder);
  state.counters["screen_over_device_layer"] = deviceLayer > 0 ? state.counters["results_per_s"] / deviceLayer : 0;
}
BENCHMARK(BM_Results8ToolsThroughScreen)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

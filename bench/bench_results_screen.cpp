// Fastening results through the without-job operation screen: eight tools
// (toolsim, on loopback) keep results while the screen is closed; the screen
// opens from the home screen, switches every tool on, and takes each result as
// the operator would see it: acknowledged (4016), written as a CSV row and a
// history item, shown on the result panel, flashed and sounded.
//   BM_Results8ToolsThroughScreen: results per second from the screen's entry
//     to the last result logged; none lost, none twice, each tool in order.
//     Rounds of the screen and of the device layer alone (bench_results'
//     BM_Results8Tools: the same results taken by a stand-in for the screens)
//     alternate in the same process, in pairs, either first in turn:
//     screen_over_device_layer is the median of the pairs' ratios,
//     results_per_s and device_layer_per_s the medians of the rounds.
//   BM_WithoutJobBothPrograms: live results through both programs' own
//     without-job screens, each program in a helper process of its own
//     (bench/without_job_rounds.hpp) with eight tools, in alternating rounds:
//     current_per_s, earlier_per_s (medians) and earlier_over_current (the
//     median of the pairs' ratios), the main loop's CPU per result of each and
//     their ratio; lost, doubled and out-of-order rows of both (all must be 0).
#include <benchmark/benchmark.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/eight_tools.hpp"
#include "bench/without_job_rounds.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "sim/toolsim/toolsim.hpp"

namespace {

constexpr int kTools = benchprog::kEightTools;
// Measured pairs of rounds, after one that is not counted.
constexpr int kPairs = 5;
using benchprog::CountRows;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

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

// One round of the screen: the stored results taken from its entry on;
// its results per second.
double ScreenRound(Rig& rig, const Core::Ref<Page::Home>& home, int perTool, benchprog::ResultTally& tally) {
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

  double seconds = (double)(t1 - t0) / 1e6;
  tally.seconds += seconds;
  std::map<std::string, int> next;
  FetItem_t item;
  long taken = 0;
  for (int i = items0; i < get_fet_len(); i++) {
    if (!fet_get_item(i, &item)) break;
    int& want = next[item.tool_name];
    if (want == 0) want = 1;
    if (item.values[FET_SCREW_NO] != want) tally.outOfOrder++;
    want = item.values[FET_SCREW_NO] + 1;
    taken++;
  }
  tally.taken += taken;
  tally.items += taken;
  tally.rows += CountRows(progrun::TodaysLog()) - rows0;
  for (int n = 1; n <= kTools; n++)
    tally.acks += rig.sim->Acks(n), tally.stored += rig.sim->Stored(n) + rig.sim->Unacked(n);
  tally.acks -= acks0;
  // Leaving, a tap on "Back": every tool locked and switched off.
  if (screen) {
    Core::SimpleTouchHandler& back = *screen->BackArea;
    back.TouchPress(0, back.Bounds().Center());
    back.TouchRelease(back.Bounds().Center());
  }
  rig.program.RunFor(100);
  return seconds > 0 ? (double)taken / seconds : 0;
}

void BM_Results8ToolsThroughScreen(benchmark::State& state) {
  Rig& rig = Rig::Get();
  auto home = rig.Home();
  if (!rig.ok || !home) return state.SkipWithError("the program did not register and connect the eight tools");
  const int perTool = (int)state.range(0);
  benchprog::ResultTally tally, alone;
  benchprog::QuietStdout quiet(rig.program.Log());
  std::vector<double> screenRates, deviceRates, ratios;
  for (auto _ : state) {
    for (int pair = 0; pair <= kPairs; pair++) {
      benchprog::ResultTally screenTally, aloneTally;
      double screenRate = 0, deviceRate = 0;
      auto deviceRound = [&] {
        progrun::ResultTaker taker;  // gone before the screen takes results
        taker.keep = false;
        double seconds = rig.DeviceLayerRound(taker, perTool, aloneTally);
        deviceRate = seconds > 0 ? (double)kTools * perTool / seconds : 0;
      };
      if (pair % 2 == 0) deviceRound();
      screenRate = ScreenRound(rig, home, perTool, screenTally);
      if (pair % 2 == 1) deviceRound();
      if (pair == 0) continue;  // the first pair is not counted
      screenRates.push_back(screenRate);
      deviceRates.push_back(deviceRate);
      ratios.push_back(deviceRate > 0 ? screenRate / deviceRate : 0);
      for (auto [from, to] : {std::pair{&screenTally, &tally}, std::pair{&aloneTally, &alone}}) {
        to->taken += from->taken, to->outOfOrder += from->outOfOrder, to->rows += from->rows;
        to->items += from->items, to->acks += from->acks, to->stored += from->stored, to->seconds += from->seconds;
      }
    }
    state.SetIterationTime(tally.seconds);
  }
  const long sent = (long)kTools * perTool * kPairs * (long)state.iterations();
  tally.Report(state, sent);
  state.counters["results_per_s"] = Median(screenRates);
  state.counters["device_layer_per_s"] = Median(deviceRates);
  state.counters["device_layer_lost"] = (double)(sent - alone.taken + alone.outOfOrder);
  state.counters["screen_over_device_layer"] = Median(ratios);
  state.counters["ratio_lowest"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_highest"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  state.counters["pairs"] = (double)ratios.size();
}
BENCHMARK(BM_Results8ToolsThroughScreen)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A helper process serving rounds of one program (bench/without_job_rounds.hpp).
class RoundServer {
 public:
  RoundServer(const std::string& exe, const char* profile, int firstHost) {
    std::string host = std::to_string(firstHost);
    std::vector<const char*> argv = {exe.c_str(), "--profile", profile, "--first-host", host.c_str(), nullptr};
    int in = -1, out = -1;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv.data()), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                  nullptr, nullptr, &pid_, &in, &out, nullptr, nullptr)) {
      pid_ = 0;
      return;
    }
    to_ = fdopen(in, "w");
    from_ = fdopen(out, "r");
  }
  ~RoundServer() {
    if (to_) fclose(to_);  // the helper ends at the end of its input
    if (from_) fclose(from_);
    if (pid_ > 0) {
      int status;
      if (waitpid(pid_, &status, 0) < 0) kill(pid_, SIGKILL);
      g_spawn_close_pid(pid_);
    }
  }
  // The helper's next line ("" when it ended).
  std::string Line() {
    char buf[512];
    return from_ && fgets(buf, sizeof buf, from_) ? std::string(buf) : std::string();
  }
  bool Round(int perTool, withoutjob::Round* r) {
    if (!to_ || fprintf(to_, "round %d\n", perTool) < 0 || fflush(to_) != 0) return false;
    return withoutjob::Round::Parse(Line(), r);
  }

 private:
  GPid pid_ = 0;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

void BM_WithoutJobBothPrograms(benchmark::State& state) {
  const int perTool = (int)state.range(0);
  const std::string dir = benchprog::BuildDir() + "/bench/";
  // Both start at once: the tools register in each in a few seconds.
  RoundServer current(dir + "without_job_rounds", "current", 111);
  RoundServer earlier(dir + "without_job_rounds_ed1", "earlier", 121);
  for (RoundServer* s : {&current, &earlier}) {
    std::string ready = s->Line();
    if (ready != "ready\n") return state.SkipWithError(("a helper did not start: " + ready).c_str());
  }
  std::vector<double> rates[2], gui[2], ratios, cpuRatios;
  withoutjob::Round sum[2];
  double seconds = 0;
  for (auto _ : state) {
    for (int pair = 0; pair <= kPairs; pair++) {
      withoutjob::Round r[2];
      for (int k = 0; k < 2; k++) {
        int which = pair % 2 ? 1 - k : k;  // either first in turn
        if (!(which ? earlier : current).Round(perTool, &r[which]))
          return state.SkipWithError("a helper did not finish its round");
      }
      if (pair == 0) continue;  // the first pair is not counted (the ring fills)
      for (int k = 0; k < 2; k++) {
        rates[k].push_back(r[k].perS);
        gui[k].push_back(r[k].guiCpuUs);
        sum[k].rows += r[k].rows, sum[k].lost += r[k].lost, sum[k].doubled += r[k].doubled;
        sum[k].outOfOrder += r[k].outOfOrder, sum[k].leftOnTools += r[k].leftOnTools;
        sum[k].procCpuUs += r[k].procCpuUs / kPairs;
        seconds += r[k].perS > 0 ? (double)kTools * perTool / r[k].perS : 0;
      }
      ratios.push_back(r[0].perS > 0 ? r[1].perS / r[0].perS : 0);
      cpuRatios.push_back(r[1].guiCpuUs > 0 ? r[0].guiCpuUs / r[1].guiCpuUs : 0);
    }
    state.SetIterationTime(seconds);
  }
  const char* name[2] = {"current", "earlier"};
  for (int k = 0; k < 2; k++) {
    std::string n = name[k];
    state.counters[n + "_per_s"] = Median(rates[k]);
    state.counters[n + "_gui_cpu_us"] = Median(gui[k]);
    state.counters[n + "_process_cpu_us"] = sum[k].procCpuUs;
    state.counters[n + "_rows"] = (double)sum[k].rows;
    state.counters[n + "_lost"] = (double)sum[k].lost;
    state.counters[n + "_doubled"] = (double)sum[k].doubled;
    state.counters[n + "_out_of_order"] = (double)sum[k].outOfOrder;
    state.counters[n + "_left_on_tools"] = (double)sum[k].leftOnTools;
  }
  state.counters["earlier_over_current"] = Median(ratios);
  state.counters["ratio_lowest"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_highest"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  state.counters["earlier_over_current_on_cpu"] = Median(cpuRatios);
  state.counters["pairs"] = (double)ratios.size();
}
BENCHMARK(BM_WithoutJobBothPrograms)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

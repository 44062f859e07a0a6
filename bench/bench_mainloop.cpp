// Main loop: the cost of an idle pass, and of draining a burst of events.
#include <benchmark/benchmark.h>

#include "kit/core/object.hpp"
#include "native/ew_driver.h"

namespace {

// A device whose every callback only adds one to seen, so the benchmarks measure the driver's own
// work and no screen reacts to an event.
class NullDevice : public EwDevice {
 public:
  long seen = 0;
  void UpdateDiscotools() override { seen++; }
  void UpdateRegtools(int32_t, int32_t) override { seen++; }
  void UpdateCurrTdx(int32_t) override { seen++; }
  void TriggerGraphEvent(int32_t, void*) override { seen++; }
  void TriggerFastenEvent(int32_t) override { seen++; }
  void TriggerInput(int32_t, int32_t) override { seen++; }
  void TriggerDrvsUpdate() override { seen++; }
  void TriggerBcode(const char*) override { seen++; }
  void TriggerEwDebug(const char*) override { seen++; }
  void TriggerEwInitDone() override { seen++; }
  void TriggerImgTooLarge(int32_t, int32_t) override { seen++; }
  void TriggerWlanScanEvent(uint8_t) override { seen++; }
  void TriggerWithJobDisconnFlagSet(int32_t, uint8_t) override { seen++; }
  void TriggerTTY(uint8_t, uint16_t) override { seen++; }
  void TriggerProcessing(uint8_t) override { seen++; }
  void TriggerBstHotplug(uint8_t) override { seen++; }
  void TriggerBstEvent(uint32_t, uint32_t, uint32_t, uint32_t) override { seen++; }
  void TriggerBstCommFail(uint8_t) override { seen++; }
  void TriggerUpdateDevs() override { seen++; }
};

// A single static device; the release hook given with it does nothing because this object is not
// the driver's to free.
NullDevice device;

void Attach() {
  EwDriver_SetDeviceHooks([]() -> EwDevice* { return &device; }, [](EwDevice*) {});
  EwDriver_AttachDevice();
}

// The work of an idle pass without its wait: drain, timers, signals.
void BM_IdlePass(benchmark::State& state) {
  Attach();
  for (auto _ : state) {
    EwDriver_ProcessData();
    // The results of the timer and signal passes go through DoNotOptimize so their calls are not
    // dropped.
    benchmark::DoNotOptimize(Core::ProcessTimers());
    benchmark::DoNotOptimize(Core::ProcessSignals());
  }
  state.counters["passes_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdlePass);

void BM_DrainBurst1000(benchmark::State& state) {
  Attach();
  for (auto _ : state) {
    // Timing is paused while the queue is filled, so only draining it is measured.
    state.PauseTiming();
    // 1000 input messages: input numbers 0 to 15 in turn, with the value alternating between 0 and
    // 1.
    for (int i = 0; i < 1000; i++) EwDriver_PushMsgQ_RecvInput(i % 16, i & 1);
    state.ResumeTiming();
    EwDriver_ProcessData();
  }
  // Each iteration drains 1000 messages, so the rate is iterations times 1000 per second of timed
  // work.
  state.counters["events_per_s"] =
      benchmark::Counter((double)state.iterations() * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrainBurst1000);

}  // namespace

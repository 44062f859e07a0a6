// The result path under link faults, at length (bench/fault_soak.hpp): the
// current edition's tools, each result read, acknowledged, logged as a CSV row
// and kept as a history item; a tool that comes back is switched on again for
// live and stored results. Each result carries its tool's running number, so
// the log tells what was lost and what was logged twice.
//   BM_FaultSoak/S/F: S seconds of fastening, F link faults spread over them.
#include "bench/fault_soak.hpp"

namespace {

void BM_FaultSoak(benchmark::State& state) { faultsoak::Soak(state, toolsim::Profile::Current); }
BENCHMARK(BM_FaultSoak)->Args({240, 110})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

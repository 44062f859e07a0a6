// The result path under link faults, at length (bench/fault_soak.hpp): eight
// simulated tools of this program's profile.
//   BM_FaultSoak/S/F: S seconds of fastening, F link faults spread over them.
#include "bench/fault_soak.hpp"

namespace {

void BM_FaultSoak(benchmark::State& state) { faultsoak::Soak(state, toolsim::Profile::Current); }
BENCHMARK(BM_FaultSoak)->Args({240, 110})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

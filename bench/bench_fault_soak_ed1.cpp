// The result path of the earlier edition under link faults, at length
// (bench/fault_soak.hpp): its tools (every third result with a barcode), each
// result kept in the result ring as it comes (without-job mode, every tool's
// gate bit set), read, acknowledged and logged as a CSV row.
//   BM_FaultSoakEd1/S/F: S seconds of fastening, F link faults spread over them.
#include "bench/fault_soak.hpp"
#include "native/setting.h"

namespace {

void BM_FaultSoakEd1(benchmark::State& state) {
  faultsoak::Soak(state, toolsim::Profile::Earlier, [] { setting.operation.opmode = 1; });
}
BENCHMARK(BM_FaultSoakEd1)->Args({120, 55})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

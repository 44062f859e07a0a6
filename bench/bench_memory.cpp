// Peak memory (VmHWM) of the program process with eight registered, connected
// tools and a day's history of 100,000 results read back from today's log at
// start-up. freed_mib: a block of that size taken, used and given back before
// start-up, as a process that freed a large buffer earlier has done (glibc
// then serves larger blocks from its heap). Each run in a process of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/program_bench.hpp"

namespace {

constexpr int kRows = 100000;

// Today's log of kRows rows, half of them with the extended values, written
// row by row so that writing it costs the process no memory.
void WriteTodaysLog() {
  std::string path = progrun::TodaysLog();
  g_mkdir_with_parents(path.substr(0, path.rfind('/')).c_str(), 0777);
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return;
  fputs(LOG_CSV_HEADER, f);
  uint16_t v[FET_VALUE_COUNT];
  for (int i = 0; i < FET_VALUE_COUNT; i++) v[i] = (uint16_t)(i * 97);
  GString* row = g_string_sized_new(256);
  for (int n = 0; n < kRows; n++) {
    g_string_truncate(row, 0);
    fet_format_row(row, "2024-05-06 07:08:09", "Door left", "fastening-3", "LOT-42", "LNVRA1", v, n % 2 == 0);
    fwrite(row->str, 1, row->len, f);
  }
  g_string_free(row, TRUE);
  fclose(f);
}

int64_t PeakKib() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  int64_t kib = -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kib = strtoll(line + 6, nullptr, 10);
  fclose(f);
  return kib;
}

// In the child: returns the peak in KiB and the history's length.
std::vector<int64_t> PeakRun(int freedMib) {
  if (freedMib > 0) {
    size_t bytes = (size_t)freedMib << 20;
    char* block = static_cast<char*>(malloc(bytes));
    if (!block) return {};
    memset(block, 1, bytes);
    benchmark::DoNotOptimize(block);
    free(block);
  }
  benchprog::Program program;
  if (!program.Start(WriteTodaysLog)) return {};
  benchprog::QuietStdout quiet(program.Log());
  GPid sim = benchprog::StartEightTools(program.discoPort);
  if (!sim) return {};
  std::vector<int64_t> out;
  if (program.RegisterAll(8)) {
    program.RunFor(2000);
    out = {PeakKib(), get_fet_len()};
  }
  benchprog::StopTools(sim);
  return out;
}

void BM_PeakMemory8Tools100kHistory(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int64_t> r = benchprog::InChild("", [&](const std::string&) { return PeakRun((int)state.range(0)); });
    if (r.size() != 2 || r[0] < 0) {
      state.SkipWithError("the program did not start, or the eight tools were not registered and connected");
      break;
    }
    state.counters["peak_mib"] = (double)r[0] / 1024.0;
    state.counters["history_items"] = (double)r[1];
  }
}
BENCHMARK(BM_PeakMemory8Tools100kHistory)->ArgName("freed_mib")->Arg(0)->Arg(24)->Iterations(1)->Unit(
    benchmark::kSecond);

}  // namespace

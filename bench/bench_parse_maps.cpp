// Parameter maps: parsing the six installed maps (what the first parameter,
// operation or error screen waits for), and one map alone.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "native/xml.h"

namespace {

// The maps are installed in the build's gui folder, beside the program; the
// benchmark runs from build/bench.
bool EnterProgramFolder() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = '\0';
  std::string dir(exe);
  dir = dir.substr(0, dir.rfind('/')) + "/../gui";
  return chdir(dir.c_str()) == 0 && access("xmap/LN.xml", R_OK) == 0;
}

void BM_ParseAllMaps(benchmark::State& state) {
  if (!EnterProgramFolder()) {
    state.SkipWithError("installed maps not found (build the qtd_data target)");
    return;
  }
  for (auto _ : state) {
    xml_ParseAll();
    benchmark::DoNotOptimize(xmap_GetParamGroup_NoItems(1, XMAP_GROUP_FASTENING));
  }
  state.counters["maps"] = benchmark::Counter(6.0 * state.iterations(), benchmark::Counter::kIsRate);
  for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
}
BENCHMARK(BM_ParseAllMaps)->Unit(benchmark::kMillisecond);

void BM_ParseOneMap(benchmark::State& state) {
  if (!EnterProgramFolder()) {
    state.SkipWithError("installed maps not found (build the qtd_data target)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(xml_ParseFile("xmap/LNV+.xml", 6));
  state.counters["maps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  xmap_ClearAll(6);
}
BENCHMARK(BM_ParseOneMap)->Unit(benchmark::kMicrosecond);

// A candidate map whose 100 kB entity is named 3,000 times in an attribute:
// refused at its declaration, in about the time of reading the file.
void BM_CheckEntityMap(benchmark::State& state) {
  char dir[] = "/tmp/bench_maps_XXXXXX";
  if (!g_mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string file = std::string(dir) + "/map.xml";
  std::string refs;
  for (int i = 0; i < 3000; i++) refs += "&big;";
  const std::string map = "<?xml version=\"1.0\"?>\n<!DOCTYPE map [\n<!ENTITY big \"" + std::string(100000, 'A') +
                          "\">\n]>\n<map><Meta><ver v=\"" + refs + "\"/><model m=\"LN\"/></Meta></map>\n";
  g_file_set_contents(file.c_str(), map.data(), (gssize)map.size(), nullptr);
  for (auto _ : state) {
    char* why = nullptr;
    benchmark::DoNotOptimize(xml_CheckFile(file.c_str(), 1, &why));
    g_free(why);
  }
  g_remove(file.c_str());
  g_rmdir(dir);
}
BENCHMARK(BM_CheckEntityMap)->Unit(benchmark::kMicrosecond);

}  // namespace

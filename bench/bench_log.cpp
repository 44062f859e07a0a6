// Fastening log: a result frame to its CSV row, and reading a day's log back.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "native/operation.h"

namespace {

void BM_FrameToRow(benchmark::State& state) {
  uint8_t frame[64] = {};
  for (int i = 0; i < 18; i++) frame[10 + 2 * i] = (uint8_t)(i + 1);
  memcpy(frame + 45, "LOT,42", 7);
  GString* row = g_string_sized_new(256);
  for (auto _ : state) {
    FastenResult_t r;
    fasten_frame_decode(frame, sizeof frame, true, &r);
    uint16_t v[FET_VALUE_COUNT];
    for (int i = 0; i < FET_VALUE_COUNT; i++) v[i] = r.r[i + 1];
    g_string_truncate(row, 0);
    fet_format_row(row, "2024-05-06 07:08:09", "Door left", "fastening-3", r.barcode, "LNVRA1", v, true);
    benchmark::DoNotOptimize(row->str);
  }
  g_string_free(row, TRUE);
}
BENCHMARK(BM_FrameToRow);

// A day's file of n rows, half of them with the extended values.
void BM_ParseDay(benchmark::State& state) {
  char* dir = g_dir_make_tmp("qtdbench-XXXXXX", nullptr);
  std::string path = std::string(dir) + "/day.csv";
  GString* text = g_string_new(LOG_CSV_HEADER);
  uint16_t v[FET_VALUE_COUNT];
  for (int i = 0; i < FET_VALUE_COUNT; i++) v[i] = (uint16_t)(i * 97);
  for (int64_t n = 0; n < state.range(0); n++)
    fet_format_row(text, "2024-05-06 07:08:09", "Door left", "fastening-3", "LOT-42", "LNVRA1", v, n % 2 == 0);
  g_file_set_contents(path.c_str(), text->str, (gssize)text->len, nullptr);
  g_string_free(text, TRUE);
  size_t bytes = 0;
  for (auto _ : state) {
    const DayLog_t& day = open_log_for_viewer(path.c_str());  // a list of its own, as the log viewer reads another day
    if (day.count != (size_t)state.range(0)) state.SkipWithError("rows lost");
    bytes = day.list->Bytes();
    close_log_for_viewer();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["list_mb"] = (double)bytes / 1e6;
  g_unlink(path.c_str());
  g_rmdir(dir);
  g_free(dir);
}
BENCHMARK(BM_ParseDay)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A day far past the rows kept, read as the log viewer reads it: 20 MiB of
// short lines (arg 0), or a million rows as the writer writes them (arg 1).
// Only the newest LOG_DAY_ROWS are kept.
void BM_ParseDayPastRowsKept(benchmark::State& state) {
  char* dir = g_dir_make_tmp("qtdbench-XXXXXX", nullptr);
  std::string path = std::string(dir) + "/day.csv";
  FILE* f = fopen(path.c_str(), "w");
  fputs(LOG_CSV_HEADER, f);
  int64_t rows = 0;
  GString* row = g_string_sized_new(256);
  uint16_t v[FET_VALUE_COUNT];
  for (int i = 0; i < FET_VALUE_COUNT; i++) v[i] = (uint16_t)(i * 97);
  for (long bytes = (long)strlen(LOG_CSV_HEADER); state.range(0) == 0 ? bytes < (20L << 20) : rows < 1000000; rows++) {
    g_string_truncate(row, 0);
    if (state.range(0) == 0)
      g_string_append(row, "x\n");
    else
      fet_format_row(row, "2024-05-06 07:08:09", "Door left", "fastening-3", "LOT-42", "LNVRA1", v, rows % 2 == 0);
    fwrite(row->str, 1, row->len, f);
    bytes += (long)row->len;
  }
  g_string_free(row, TRUE);
  fclose(f);
  for (auto _ : state) {
    if (open_log_for_viewer(path.c_str()).count != LOG_DAY_ROWS) state.SkipWithError("not the rows kept");
    close_log_for_viewer();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  g_unlink(path.c_str());
  g_rmdir(dir);
  g_free(dir);
}
BENCHMARK(BM_ParseDayPastRowsKept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The fastening-log viewer on a day of n rows with every column on:
//   BM_LogViewerOpen: the file parsed, the viewer made and its first frame drawn.
//   BM_LogViewerScrollPage: one page (17 rows) scrolled and the frame drawn.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <string>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/monitor/log_viewer.hpp"
#include "native/operation.h"
#include "native/setting.h"
#include "resources/bitmaps.hpp"

namespace {

// A temporary directory holding one day's CSV of the given rows. dir is declared before path
// because path is made from it.
struct Day {
  char* dir = g_dir_make_tmp("qtdbench-XXXXXX", nullptr);
  std::string path = std::string(dir) + "/day.csv";
  explicit Day(int64_t rows) {
    GString* text = g_string_new(LOG_CSV_HEADER);
    uint16_t v[FET_VALUE_COUNT];
    for (int i = 0; i < FET_VALUE_COUNT; i++) v[i] = (uint16_t)(i * 97);
    for (int64_t n = 0; n < rows; n++) {
      // The status cycles through 0 to 7, so the rows cover eight status values.
      v[FET_STATUS] = (uint16_t)(n % 8);
      // The comma in the station and the quotes in the barcode make these fields need CSV quoting,
      // so parsing them is part of the measure. Every second row has the extended values.
      fet_format_row(text, "2024-05-06 07:08:09", "Door, left", "fastening-3", "LOT \"42\"", "LNVRA1", v, n % 2 == 0);
    }
    g_file_set_contents(path.c_str(), text->str, (gssize)text->len, nullptr);
    g_string_free(text, TRUE);
  }
  // The file goes before the directory, which must be empty to be removed.
  ~Day() {
    g_unlink(path.c_str());
    g_rmdir(dir);
    g_free(dir);
  }
};

// A 1280 x 800 drawing target with the settings at their defaults, every log column on and the
// sound hook silenced.
struct Screen {
  Core::Ref<Core::Root> root = Core::New<Core::Root>();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(surface);
  Screen() {
    ProgramBitmaps::Register();
    setting = dft_setting;
    // The log column switches are treated as kFetColumns uint32_t values in a row, starting at
    // job_name; each is set to 1.
    uint32_t* sw = &setting.log.job_name;
    for (int k = 0; k < Unit::kFetColumns; k++) sw[k] = 1;
    Application::Device()->nativeServices.sound = [](int) {};
  }
  ~Screen() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Draw() {
    // Pending signals are handled first, so the frame drawn reflects the dialog being presented or
    // dismissed.
    Core::ProcessSignals();
    root->Update(cr);
    cairo_surface_flush(surface);
  }
};

// Each iteration opens the day, makes and presents a viewer, draws, then dismisses it, draws again
// and closes the log, so the next iteration starts from nothing.
void BM_LogViewerOpen(benchmark::State& state) {
  Day day(state.range(0));
  Screen s;
  auto current = Application::CurrentDevice();
  for (auto _ : state) {
    current->OpenLogForViewer(Core::FromNative(day.path.c_str()), Core::FromNative(day.dir));
    auto viewer = Core::New<Page::LogViewer>();
    s.root->PresentDialog(viewer);
    s.Draw();
    // The viewer's list must hold every row written; a count that differs ends the run as an
    // error.
    if (viewer->List->NoOfItems() != state.range(0)) state.SkipWithError("rows lost");
    s.root->DismissDialog(viewer);
    s.Draw();
    current->CloseLogForViewer();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LogViewerOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The day is opened and the viewer drawn once before the loop, so only scrolling and redrawing are
// timed.
void BM_LogViewerScrollPage(benchmark::State& state) {
  Day day(10000);
  Screen s;
  auto current = Application::CurrentDevice();
  current->OpenLogForViewer(Core::FromNative(day.path.c_str()), Core::FromNative(day.dir));
  auto viewer = Core::New<Page::LogViewer>();
  s.root->PresentDialog(viewer);
  s.Draw();
  const int32_t page = 17 * Unit::kFetRowHeight;
  for (auto _ : state) {
    // Each step moves the offset back by one page, 17 row heights.
    int32_t next = viewer->List->ScrollOffset() - page;
    // Once a step would go past the last page, the offset jumps back to 0, the top, so the loop
    // keeps scrolling for as many iterations as it is given.
    if (next < viewer->List->MinScrollOffset()) next = 0;
    viewer->List->SetScrollOffset(next);
    s.Draw();
  }
  state.counters["pages_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  s.root->DismissDialog(viewer);
  current->CloseLogForViewer();
}
BENCHMARK(BM_LogViewerScrollPage)->Unit(benchmark::kMillisecond);

}  // namespace

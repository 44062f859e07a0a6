// The monitor (no tool, a tool's graph screen), the I/O monitor with functions
// and lit LEDs, the error monitor with a tool's errors, and the log viewer
// with a few and with all columns and its "Close?" question.
#include <glib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/monitor/log_viewer.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/operation/home.hpp"
#include "native/io.h"
#include "native/mbus.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/tools.h"
#include "native/xml.h"
#include "tests/support/entry.hpp"
#include "tests/support/gpio.hpp"
#include "tests/support/largest_results.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::MonitorScreen;
using tour::Register;
using tour::Stage;

// One registered tool, current, of model type 2 (not connected).
void OneTool(uint8_t type = 2) {
  test::ClearRegTools();
  RegTool_t t = test::RegTool("Front door left", type);
  g_strlcpy(t.reportedName, "A1B2C3D4", sizeof t.reportedName);
  t.modelNumber = 3201;
  t.fwVersion = 1405;
  t.port = 5020;
  test::AddRegTool(t);
  Application::Device()->OnSetCurrTdx(0);
}

void NoTools() {
  g_mutex_lock(&regTools.mutex);
  if (regTools.array) g_array_set_size(regTools.array, 0);
  g_mutex_unlock(&regTools.mutex);
  Application::Device()->OnSetCurrTdx(-1);
}

}  // namespace

// Presented as the home screen's Monitor tile presents it.
Ref<Page::Monitor> tour::MonitorScreen(Stage& s) {
  auto page = Core::New<Page::Monitor>();
  s.root->PresentDialog(page);
  s.driver.RunUntilIdle();
  return page;
}

namespace {

void Tap(Stage& s, const Core::View& v) {
  test::TouchView(s.driver, v);
  s.driver.RunUntilIdle();
}

Register monitorNoTool("monitor", "monitor", "no-tool", [](Stage& s) {
  ToolManager_LoadRegTools();
  NoTools();
  MonitorScreen(s);
});

Register monitorGraph("monitor", "monitor", "graph", [](Stage& s) {
  OneTool();
  MonitorScreen(s);
  s.close = [] { NoTools(); };
});

// Opened by the Monitor tile of the home screen, under the status bar.
Register monitorFromHome("monitor", "monitor", "from-home", [](Stage& s) {
  OneTool(4);
  auto home = Core::New<Page::Home>();
  s.root->PresentDialog(home);
  Application::Device()->UpdateRegtools(0, 3);  // the status bar shows the tool
  s.driver.RunFor(50);
  s.driver.TapText("Monitor");
  s.driver.RunUntilIdle();
  s.close = [] { NoTools(); };
}, 1100);

// GPIO files under a test root: inputs 1, 4 and 9 on, outputs 1 and 8 written on.
struct GpioRoot {
  test::TempDir dir;
  GpioRoot() {
    test::MakeGpioFiles(dir / "root");
    for (int p : {0, 3, 8}) test::WriteFile(test::GpioDir(dir / "root", gpio_in_no[p]) + "/value", "1\n");
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  }
  ~GpioRoot() {
    unsetenv("QTD_ROOT");
    for (int p = 0; p < GPIO_PORTS; p++) out_val[p] = 0;
  }
};

Register monitorIo("monitor", "io", "functions", [](Stage& s) {
  ToolManager_LoadRegTools();
  NoTools();
  auto gpio = std::make_shared<GpioRoot>();
  const uint32_t inputs[16] = {1, 2, 3, 9, 10, 11, 12, 0, 15, 16, 0, 0, 13, 14, 0, 0};
  const uint32_t outputs[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int p = 0; p < 16; p++) setting.io.input[p] = inputs[p], setting.io.output[p] = outputs[p];
  auto dev = Application::Device();
  dev->SetGpioOutVal(0, 1);
  dev->SetGpioOutVal(7, 1);
  auto page = MonitorScreen(s);
  Tap(s, *page->Touches[Page::Monitor::IoTab]);
  s.close = [gpio]() mutable { gpio.reset(); };
});

Register monitorError("monitor", "error", "codes", [](Stage& s) {
  OneTool();
  {
    test::TempDir dir;
    g_mkdir_with_parents("xmap", 0755);
    test::WriteFile("xmap/KJ.xml", test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/KJ.xml"));
    Application::CurrentDevice()->XmlParsingAll();
  }
  auto page = MonitorScreen(s);
  Tap(s, *page->Touches[Page::Monitor::ErrorTab]);
  // The registers as a read from the tool would leave them.
  const uint16_t codes[8] = {104, 123, 1205, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; i++) mBusReadBuf[0][341 + i] = codes[i];
  page->Error->List->InvalidateAll();
  s.close = [] {
    for (int i = 0; i < 8; i++) mBusReadBuf[0][341 + i] = 0;
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
    NoTools();
  };
});

// A day's log of 40 results parsed for the viewer, with names holding commas,
// after as many older rows as given.
void ViewerLog(int older = 0) {
  test::TempDir dir;
  std::string text = LOG_CSV_HEADER;
  for (int i = 0; i < older; i++) text += "2026-12-14 06:00:00,,,,Front door left,800,1,12.50,12.40\n";
  const char* jobs[] = {"Front door", "Tailgate, rear", "Hood"};
  for (int i = 0; i < 40; i++) {
    uint16_t v[FET_VALUE_COUNT] = {};
    v[FET_FTIME] = (uint16_t)(820 + i * 7 % 90);
    v[FET_PRESET] = (uint16_t)(i % 4 + 1);
    v[FET_TTORQUE] = 1250;
    v[FET_CTORQUE] = (uint16_t)(1230 + i * 13 % 40);
    v[FET_SPEED] = 300;
    v[FET_A3] = (uint16_t)(700 + i * 3);
    v[FET_SCREW_NO] = (uint16_t)(i % 6 + 1);
    int kind = i % 9;
    v[FET_STATUS] = (uint16_t)(kind == 4 ? 2 : kind == 7 ? 4 : kind == 8 ? 7 : 1);
    v[FET_ERROR] = (uint16_t)(v[FET_STATUS] == 2 ? 301 : 0);
    v[FET_DIRECTION] = (uint16_t)(kind == 6 ? 1 : 0);
    v[FET_SEATING] = 410;
    v[FET_CLAMP] = 880;
    v[FET_PREVAILING] = 120;
    v[FET_COMPENSATION] = 35;
    char time[32];
    snprintf(time, sizeof time, "2026-12-14 09:%02d:%02d", 10 + i * 17 / 60, i * 17 % 60);
    char step[32];
    snprintf(step, sizeof step, "fastening-%d", i % 6 + 1);
    GString* row = g_string_new(nullptr);
    fet_format_row(row, time, jobs[i / 14], step, i % 5 == 0 ? "PN-4711,A" : "", "Front door left", v, i % 10 != 9);
    text += row->str;
    g_string_free(row, TRUE);
  }
  test::WriteFile("day.csv", text);
  Application::CurrentDevice()->OpenLogForViewer(u"day.csv", u".");
}

// Every column on and twenty results at their widest, with eight-digit numbers.
void LargestLog() {
  Application::CurrentDevice()->CloseLogForViewer();
  std::vector<FetItem_t> rows;
  for (int i = 0; i < 20; i++) {
    rows.push_back(test::LargestResult(uint16_t(i % 8)));
    rows.back().number = 99999980 + (uint32_t)i;
  }
  test::ShowInViewer(rows);
}

Ref<Page::LogViewer> OpenViewer(Stage& s, std::initializer_list<int> columns, bool all = false,
                                const std::function<void()>& log = [] { ViewerLog(); }) {
  uint32_t* sw = &setting.log.job_name;
  for (int k = 0; k < Unit::kFetColumns; k++) sw[k] = all ? 1 : 0;
  for (int k : columns) sw[k - 1] = 1;
  log();
  auto viewer = Core::New<Page::LogViewer>();
  s.root->PresentDialog(viewer);
  viewer->BeginModal();
  s.driver.RunUntilIdle();
  s.close = [] { Application::CurrentDevice()->CloseLogForViewer(); };
  return viewer;
}

Register viewerSome("monitor", "log-viewer", "some-columns", [](Stage& s) {
  OpenViewer(s, {1, 2, 4, 6, 8, 16});
});

Register viewerAll("monitor", "log-viewer", "all-columns", [](Stage& s) { OpenViewer(s, {}, true); });

Register viewerLargest("monitor", "log-viewer", "largest-values", [](Stage& s) {
  OpenViewer(s, {}, true, LargestLog);
});

// A day far past the rows kept: seven-digit row numbers and the note under
// the table.
Register viewerLeftOut("monitor", "log-viewer", "rows-left-out",
                       [](Stage& s) { OpenViewer(s, {}, true, [] { ViewerLog(1234567 - 40); }); });

Register viewerClose("monitor", "log-viewer", "close", [](Stage& s) {
  auto viewer = OpenViewer(s, {1, 3, 8, 14, 15, 16});
  Tap(s, *viewer->CloseTouch);
});

}  // namespace

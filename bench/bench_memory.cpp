// Peak memory (VmHWM) of the program process with eight registered, connected
// tools and a day's history of results read back from today's log at start-up
// (rows: 100,000 unless said), in four states one after the other: after
// start, after the administrator's login (the default password typed in the
// login pop-up), with today's log open in the file manager's log viewer, and
// after a round of every home screen opened and closed once (the job-mode
// screen with a job loaded and its work picture shown, the without-job screen
// with its history, the job manager, parameters, monitor, remote, settings,
// system, the file manager with today's log in the viewer). A second round
// follows: the heap in use after it against after the first tells what a
// closed screen keeps. freed_mib: a block of that size taken, used and given
// back before start-up, as a process that freed a large buffer earlier has
// done (glibc then serves larger blocks from its heap). Each run in a process
// of its own.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bench/peak_memory.hpp"
#include "bench/program_bench.hpp"
#include "gui/application/current_device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/unit/browser.hpp"
#include "native/job.h"
#include "tests/tour/work_plate.hpp"

namespace {

constexpr const char* kPicture = "files/image/plate.png";

// Today's log of rows rows, half of them with the extended values, written
// row by row so that writing it costs the process no memory.
void WriteTodaysLog(int rows) {
  std::string path = progrun::TodaysLog();
  g_mkdir_with_parents(path.substr(0, path.rfind('/')).c_str(), 0777);
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return;
  fputs(LOG_CSV_HEADER, f);
  uint16_t v[FET_VALUE_COUNT];
  for (int i = 0; i < FET_VALUE_COUNT; i++) v[i] = (uint16_t)(i * 97);
  GString* row = g_string_sized_new(256);
  for (int n = 0; n < rows; n++) {
    g_string_truncate(row, 0);
    fet_format_row(row, "2024-05-06 07:08:09", "Door left", "fastening-3", "LOT-42", "LNVRA1", v, n % 2 == 0);
    fwrite(row->str, 1, row->len, f);
  }
  g_string_free(row, TRUE);
  fclose(f);
}

// The job's work picture, drawn in a process of its own so that drawing it
// costs this one no memory.
void WritePicture() {
  g_mkdir_with_parents("files/image", 0755);
  pid_t pid = fork();
  if (pid == 0) {
    tour::WorkPicture(kPicture);
    _exit(0);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
}

Core::Ref<Page::Home> HomeScreen() {
  auto app = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
  return app ? app->Home : nullptr;
}

// Logs in as the administrator with the default password, as typed in the
// login pop-up; true once the administrator's menu is up.
bool LogIn(benchprog::Program& program, Page::Home& home) {
  home.PresentPassword(nullptr);
  if (!program.Run([&] { return home.Password != nullptr; }, 5000)) return false;
  home.Password->TextBox->OnSetString(u"1");
  home.PasswordHandler(home.Password->OkButton.get());
  program.RunFor(1000);
  return Application::Device()->AccessLevel == 1 && home.AdminMenu != nullptr;
}

// Opens today's log in the file manager's log viewer; the rows it shows.
int64_t OpenTodayInViewer(benchprog::Program& program, Page::Home& home) {
  home.PresentBrowser(nullptr);
  auto browser = std::dynamic_pointer_cast<Unit::Browser>(home.OpenScreen(Page::Home::Browser));
  if (!browser) return -1;
  browser->CsvPath = Core::FromNative(progrun::TodaysLog().c_str());
  browser->PresentLogViewer();
  program.RunFor(1000);
  return browser->LogViewer ? Application::CurrentDevice()->GetLenForViewer() : -1;
}

// A job of a fastening step on tool T1 with the work picture and its four
// screws, then a message step.
bool MakeJob() {
  auto dev = Application::Device();
  if (dev->JobCreateNew(u"Door panel") != 0 || dev->JobLoad(0) != 0) return false;
  dev->StepCreateNew(STEP_FASTENING);
  StepFasten_t& f = get_step(0)->fasten;
  g_strlcpy(f.tool_name, "T1", sizeof f.tool_name);
  f.screws = 4;
  f.use_image = 1;
  g_strlcpy(f.image, kPicture, sizeof f.image);
  for (int k = 0; k < 4; k++) {
    f.pos[k].enabled = 1;
    f.pos[k].x = (uint32_t)tour::kHoles[k][0];
    f.pos[k].y = (uint32_t)tour::kHoles[k][1];
    f.pos[k].radius = 30;
    f.pos[k].width = 5;
  }
  dev->StepCreateNew(STEP_MESSAGE);
  g_strlcpy(get_step(1)->message.lines[0], "Check the seal of the door panel.", 128);
  bool saved = dev->JobSave(0) == 0;
  dev->JobFree();
  return saved;
}

// Opens and closes every screen of the home menus once, each shown for a
// while with its content; false when one did not open.
bool Round(benchprog::Program& program, Page::Home& home) {
  using Page::Home;
  auto dev = Application::Device();
  auto shown = [&](Home::Screen s) {
    program.RunFor(700);
    return home.OpenScreen(s) != nullptr;
  };
  auto closed = [&](Home::Screen s) {
    program.RunFor(700);
    return home.OpenScreen(s) == nullptr;
  };
  // The job-mode screen: the job loaded, its work picture shown full screen,
  // then back home as its confirmation does.
  dev->OnSetOpmode(0);
  home.PresentOperation(nullptr);
  auto job = std::dynamic_pointer_cast<Page::OperationWithJob>(home.OpenScreen(Home::OperationWithJob));
  if (!job) return false;
  job->JobLoad(0);
  program.RunFor(300);
  job->OnSetFullScreenMode(true);
  if (!shown(Home::OperationWithJob) || job->Jdx != 0 || !job->ImageView->Visible()) return false;
  job->Leave();
  job.reset();
  if (!closed(Home::OperationWithJob)) return false;
  // The without-job screen with its history slid in.
  dev->OnSetOpmode(1);
  home.PresentOperation(nullptr);
  auto free = std::dynamic_pointer_cast<Page::OperationWithoutJob>(home.OpenScreen(Home::OperationWithoutJob));
  if (!free) return false;
  program.RunFor(300);
  free->WipeOnTop(nullptr);
  if (!shown(Home::OperationWithoutJob)) return false;
  free->WipeOnBottom(nullptr);
  program.RunFor(500);
  free.reset();
  home.DismissOperation(nullptr);
  dev->OnSetOpmode(0);
  if (!closed(Home::OperationWithoutJob)) return false;
  // The other screens as their tiles open them, closed by their close slots.
  struct Plain {
    Home::Screen screen;
    void (Home::*open)(Core::Object*);
    void (Home::*close)(Core::Object*);
  } const plain[] = {
      {Home::JobManager, &Home::PresentJobManager, &Home::DismissJobManager},
      {Home::Parameters, &Home::PresentParameter, &Home::DismissParameter},
      {Home::Monitor, &Home::PresentMonitor, &Home::DismissMonitor},
      {Home::Remote, &Home::PresentRemote, &Home::DismissRemote},
      {Home::Setting, &Home::PresentSetting, &Home::DismissSetting},
      {Home::System, &Home::PresentSystem, &Home::DismissSystem},
  };
  for (auto& p : plain) {
    (home.*p.open)(nullptr);
    if (!shown(p.screen)) return false;
    (home.*p.close)(nullptr);
    if (!closed(p.screen)) return false;
  }
  // The file manager with today's log in the viewer.
  if (OpenTodayInViewer(program, home) < 0) return false;
  auto browser = std::dynamic_pointer_cast<Unit::Browser>(home.OpenScreen(Home::Browser));
  browser->DismissLogViewer(nullptr);
  program.RunFor(500);
  browser.reset();
  home.DismissBrowser(nullptr);
  return closed(Home::Browser);
}

// The heap in use, in KiB: blocks of the heap and mapped blocks.
int64_t HeapInUseKib() {
  struct mallinfo2 m = mallinfo2();
  return (int64_t)((m.uordblks + m.hblkhd) / 1024);
}

// In the child: the peaks in KiB after start, after login, with the viewer
// and after a round of the screens; the history's length and the viewer's
// rows; the peak after a second round and the heap in use after each round.
std::vector<int64_t> PeakRun(int freedMib, int rows) {
  if (freedMib > 0) {
    size_t bytes = (size_t)freedMib << 20;
    char* block = static_cast<char*>(malloc(bytes));
    if (!block) return {};
    memset(block, 1, bytes);
    benchmark::DoNotOptimize(block);
    free(block);
  }
  benchprog::Program program;
  if (!program.Start([rows] {
        WriteTodaysLog(rows);
        WritePicture();
      }))
    return {};
  benchprog::QuietStdout quiet(program.Log());
  GPid sim = benchprog::StartEightTools(program.discoPort);
  if (!sim) return {};
  std::vector<int64_t> out;
  auto home = HomeScreen();
  if (home && program.RegisterAll(8) && MakeJob()) {
    program.RunFor(2000);
    int64_t started = benchprog::PeakKib();
    if (LogIn(program, *home)) {
      int64_t loggedIn = benchprog::PeakKib();
      int64_t viewerRows = OpenTodayInViewer(program, *home);
      int64_t viewer = benchprog::PeakKib();
      home->DismissBrowser(nullptr);
      program.RunFor(1000);
      if (viewerRows >= 0 && Round(program, *home)) {
        int64_t round = benchprog::PeakKib(), heap1 = HeapInUseKib();
        if (Round(program, *home))
          out = {started, loggedIn, viewer, round, get_fet_len(), viewerRows, benchprog::PeakKib(), heap1,
                 HeapInUseKib()};
      }
    }
  }
  benchprog::StopTools(sim);
  return out;
}

void BM_PeakMemory8ToolsHistory(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int64_t> r = benchprog::InChild(
        "", [&](const std::string&) { return PeakRun((int)state.range(0), (int)state.range(1)); });
    if (r.size() != 9 || r[0] < 0) {
      state.SkipWithError("the program did not start, the eight tools were not registered and connected, the "
                          "login failed or a screen did not open");
      break;
    }
    state.counters["start_mib"] = (double)r[0] / 1024.0;
    state.counters["login_mib"] = (double)r[1] / 1024.0;
    state.counters["viewer_mib"] = (double)r[2] / 1024.0;
    state.counters["round_mib"] = (double)r[3] / 1024.0;
    state.counters["history_items"] = (double)r[4];
    state.counters["viewer_rows"] = (double)r[5];
    state.counters["round2_mib"] = (double)r[6] / 1024.0;
    // What the second round left in use beyond the first (0: nothing kept).
    state.counters["round2_kept_kib"] = (double)(r[8] - r[7]);
  }
}
BENCHMARK(BM_PeakMemory8ToolsHistory)
    ->ArgNames({"freed_mib", "rows"})
    ->Args({0, 100000})
    ->Args({24, 100000})
    ->Args({0, 0})
    ->Args({0, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

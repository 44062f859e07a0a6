// Peak memory (VmHWM) of the program process with eight registered, connected
// tools and a day's history of 100,000 results read back from today's log at
// start-up, in three states one after the other: after start, after the
// administrator's login (the default password typed in the login pop-up), and
// with today's log open in the file manager's log viewer. freed_mib: a block
// of that size taken, used and given back before start-up, as a process that
// freed a large buffer earlier has done (glibc then serves larger blocks from
// its heap). Each run in a process of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/peak_memory.hpp"
#include "bench/program_bench.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/unit/browser.hpp"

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
  return browser->LogViewer ? Application::Device()->GetLenForViewer() : -1;
}

// In the child: the peaks in KiB after start, after login and with the
// viewer, then the history's length and the viewer's rows.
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
  auto home = HomeScreen();
  if (home && program.RegisterAll(8)) {
    program.RunFor(2000);
    int64_t started = benchprog::PeakKib();
    if (LogIn(program, *home)) {
      int64_t loggedIn = benchprog::PeakKib();
      int64_t rows = OpenTodayInViewer(program, *home);
      out = {started, loggedIn, benchprog::PeakKib(), get_fet_len(), rows};
    }
  }
  benchprog::StopTools(sim);
  return out;
}

void BM_PeakMemory8Tools100kHistory(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int64_t> r = benchprog::InChild("", [&](const std::string&) { return PeakRun((int)state.range(0)); });
    if (r.size() != 5 || r[0] < 0) {
      state.SkipWithError("the program did not start, the eight tools were not registered and connected, or the "
                          "login failed");
      break;
    }
    state.counters["start_mib"] = (double)r[0] / 1024.0;
    state.counters["login_mib"] = (double)r[1] / 1024.0;
    state.counters["viewer_mib"] = (double)r[2] / 1024.0;
    state.counters["history_items"] = (double)r[3];
    state.counters["viewer_rows"] = (double)r[4];
  }
}
BENCHMARK(BM_PeakMemory8Tools100kHistory)->ArgName("freed_mib")->Arg(0)->Arg(24)->Iterations(1)->Unit(
    benchmark::kSecond);

}  // namespace

// The helper of bench/without_job_rounds.hpp: linked with the current edition
// as without_job_rounds, with the earlier one as without_job_rounds_ed1.
//   without_job_rounds --profile current|earlier --first-host N
#include <glib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "bench/eight_tools.hpp"
#include "bench/without_job_rounds.hpp"
#include "gui/application/application.hpp"
#include "gui/page/operation/home.hpp"

namespace {

constexpr int kTools = benchprog::kEightTools;

// CPU time of the calling thread only, in µs; LiveRound reads it on the main loop's thread, so the
// tools' sending thread is not counted here.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

// User plus system time of every thread in the process, so the simulated tools and their sending
// thread are included.
double ProcessCpuUs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Gives 0 when the file is missing, so a log created during the round is read from its first byte.
off_t FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// Totals over every tool; LiveRound subtracts a value taken at the start, so earlier rounds drop
// out.
long AllAcks(toolsim::Sim& sim) {
  long n = 0;
  for (int t = 1; t <= kTools; t++) n += sim.Acks(t);
  return n;
}

// The rows the day's log gained from byte from on, checked against the
// results sent: each tool's screw numbers 1..perTool once each, in order.
void CheckRows(const std::string& log, off_t from, int perTool, withoutjob::Round& r) {
  gchar* raw = nullptr;
  gsize len = 0;
  if (!g_file_get_contents(log.c_str(), &raw, &len, nullptr)) return;
  // An offset past the file's end gives empty text, so nothing is counted.
  std::string text((size_t)from <= len ? std::string(raw + from, len - (size_t)from) : std::string());
  g_free(raw);
  std::map<std::string, int> last;
  std::set<std::pair<std::string, int>> seen;
  // Only lines ending in a newline are read; a partly written last line is skipped.
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
    auto fields = csv_split_line(text.substr(at, nl - at).c_str());
    // Shorter lines, the header among them, are not counted as rows.
    if (fields.size() < 14) continue;
    r.rows++;
    int screw = atoi(fields[13].c_str());
    const std::string& tool = fields[4];
    if (!seen.insert({tool, screw}).second) r.doubled++;
    // A tool's first row must carry screw 1 because prev starts at 0. Rows 1, 2, 2, 4 give one
    // doubled and two out of order (the second 2 and the 4).
    int& prev = last[tool];
    if (screw != prev + 1) r.outOfOrder++;
    prev = screw;
  }
  // Distinct (tool, screw) pairs against what was sent: 8 tools with 5 each and 38 distinct pairs
  // give 2 lost.
  r.lost = (long)kTools * perTool - (long)seen.size();
}

withoutjob::Round LiveRound(benchprog::EightToolRig& rig, int perTool) {
  withoutjob::Round r;
  toolsim::Sim& sim = *rig.sim;
  const std::string log = progrun::TodaysLog();
  const off_t from = FileSize(log);
  const long acks0 = AllAcks(sim), want = (long)kTools * perTool;
  const double gui0 = ThreadCpuUs(), proc0 = ProcessCpuUs();
  const int64_t t0 = progrun::NowUs();
  // The tools fasten in turns, as fast as they can send.
  std::thread tools([&] {
    for (int i = 1; i <= perTool; i++)
      for (int n = 1; n <= kTools; n++) {
        toolsim::Result res;
        res.screw = (uint16_t)i;
        res.converted = (uint16_t)(1200 + i % 100);
        res.status = (uint16_t)(1 + i % 2);
        sim.Fasten(n, res);
      }
  });
  // The main loop runs on this thread until the acknowledgements reach want, or for at most 300 s.
  rig.program.Run([&] { return AllAcks(sim) - acks0 >= want; }, 300000);
  const int64_t t1 = progrun::NowUs();
  const double gui1 = ThreadCpuUs(), proc1 = ProcessCpuUs();
  tools.join();
  // Lets late rows and acknowledgements arrive; this time is outside t0..t1 and outside the CPU
  // figures.
  rig.program.RunFor(200);  // anything more would come now
  const long taken = AllAcks(sim) - acks0;
  // Capped at want so extra acknowledgements cannot raise the rate: 40 results in 0.5 s give 80
  // per second.
  r.perS = t1 > t0 ? (double)std::min(taken, want) / ((double)(t1 - t0) / 1e6) : 0;
  r.guiCpuUs = taken > 0 ? (gui1 - gui0) / (double)taken : 0;
  r.procCpuUs = taken > 0 ? (proc1 - proc0) / (double)taken : 0;
  CheckRows(log, from, perTool, r);
  for (int n = 1; n <= kTools; n++) r.leftOnTools += sim.Stored(n) + sim.Unacked(n);
  return r;
}

void Answer(int fd, const std::string& line) {
  // With no way to answer, the helper ends at once.
  if (write(fd, line.data(), line.size()) != (ssize_t)line.size()) _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  toolsim::Profile profile = toolsim::Profile::Current;
  int firstHost = 111;
  // Arguments are read in pairs; a trailing lone one is ignored, and any profile name but
  // "earlier" means current.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--profile") == 0) profile = strcmp(argv[i + 1], "earlier") == 0 ? toolsim::Profile::Earlier
                                                                                       : toolsim::Profile::Current;
    if (strcmp(argv[i], "--first-host") == 0) firstHost = atoi(argv[i + 1]);
  }
  // Answers go to standard output as it was; what the program prints, to its log.
  const int answer = dup(1);
  auto made = std::make_unique<benchprog::EightToolRig>("W", firstHost, profile);
  benchprog::EightToolRig& rig = *made;
  if (!rig.ok) {
    Answer(answer, "failed: the program did not register and connect the eight tools\n");
    return 1;
  }
  benchprog::QuietStdout quiet(rig.program.Log());
  Application::Device()->OnSetOpmode(1);
  auto app = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
  if (!app || !app->Home) {
    Answer(answer, "failed: no home screen\n");
    return 1;
  }
  app->Home->PresentOperation(nullptr);
  if (!app->Home->OpenScreen(Page::Home::OperationWithoutJob) ||
      !rig.program.Run(
          [&] {
            for (int n = 1; n <= kTools; n++)
              if (rig.sim->Reg(n, 4015) == 0) return false;
            return true;
          },
          20000)) {
    Answer(answer, "failed: the without-job screen did not switch the tools on\n");
    return 1;
  }
  Answer(answer, "ready\n");
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    int perTool = 0;
    // Any other line, or N outside 1..60000, ends the rounds.
    if (sscanf(line, "round %d", &perTool) != 1 || perTool <= 0 || perTool > 60000) break;
    Answer(answer, LiveRound(rig, perTool).Text());
  }
  // Done by hand because _exit skips destructors.
  made.reset();  // the tools switched off and gone, the working folder removed
  _exit(0);
}

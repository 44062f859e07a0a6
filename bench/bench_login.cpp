// One login password check (setting_check_password, as the login pop-up makes
// it) against a stored hash of "1": CPU time per check, and peak_kib, the
// growth of the peak memory (VmHWM) of a process of its own over one check.
//   earlier:0, the built-in default: of the form new and changed passwords get;
//   earlier:1, the built-in default of earlier builds (yescrypt over 16 MiB),
//     as settings files written by them still hold it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bench/peak_memory.hpp"
#include "native/setting.h"

namespace {

// In a child process, with the heap's free memory given back and the peak
// set back to what the child holds: the peak's growth over one check, or -1
// when the password did not check.
int64_t PeakGrowthKib(const char* stored, const char* typed) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    malloc_trim(0);
    int64_t growth = -1;
    if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
      fputs("5", clear);
      fclose(clear);
      int64_t before = benchprog::PeakKib();
      if (setting_check_password(stored, typed)) growth = benchprog::PeakKib() - before;
    }
    _exit(write(fds[1], &growth, sizeof growth) == (ssize_t)sizeof growth ? 0 : 1);
  }
  close(fds[1]);
  int64_t growth = -1;
  if (pid < 0 || read(fds[0], &growth, sizeof growth) != (ssize_t)sizeof growth) growth = -1;
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return growth;
}

void BM_PasswordCheck(benchmark::State& state) {
  const char* stored = state.range(0) == 0
                           ? dft_setting.system.login_password
                           : "$y$j9T$HzS66YnObRr1IJ6pbFCl5.$kU0njSK2zMIrxH6y/i9dcPY1GDmkr2LjS2aSqg3cQB/";
  int64_t peak = PeakGrowthKib(stored, "1");
  if (peak < 0) return state.SkipWithError("the password does not check");
  for (auto _ : state) benchmark::DoNotOptimize(setting_check_password(stored, "1"));
  state.counters["peak_kib"] = (double)peak;
}
BENCHMARK(BM_PasswordCheck)->ArgName("earlier")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Rounds of live results through a program's own without-job operation
// screen, served by a helper process per edition (without_job_rounds,
// without_job_rounds_ed1: one source, linked with either edition), so that
// one benchmark can run both programs' screens in turns on the same work.
//
// The helper starts the program with eight simulated tools of the edition's
// profile, opens the without-job screen from the home screen as the operator
// does and leaves it open. Then, for each line "round N" on its standard
// input, every tool fastens N times (screw numbers 1..N, OK and NG in turn),
// sent live from a thread of their own while the main loop runs, and the
// helper answers one line of figures on its standard output once every
// result has been acknowledged. "ready" (or "failed <why>") comes first.
#pragma once

#include <cstdio>
#include <string>

namespace withoutjob {

// What one round came to.
struct Round {
  double perS = 0;        // results per second, the first sent to the last acknowledged
  double guiCpuUs = 0;    // CPU of the main loop's thread per result, µs
  double procCpuUs = 0;   // CPU of the whole process (tools included) per result, µs
  long rows = 0;          // rows the day's log gained
  long lost = 0;          // results sent that no row holds
  long doubled = 0;       // rows of a result already logged
  long outOfOrder = 0;    // rows not following their tool's previous one
  long leftOnTools = 0;   // results still stored or unacknowledged on the tools

  std::string Text() const {
    char line[256];
    snprintf(line, sizeof line, "ok %.3f %.3f %.3f %ld %ld %ld %ld %ld\n", perS, guiCpuUs, procCpuUs, rows, lost,
             doubled, outOfOrder, leftOnTools);
    return line;
  }
  static bool Parse(const std::string& line, Round* r) {
    return sscanf(line.c_str(), "ok %lf %lf %lf %ld %ld %ld %ld %ld", &r->perS, &r->guiCpuUs, &r->procCpuUs,
                  &r->rows, &r->lost, &r->doubled, &r->outOfOrder, &r->leftOnTools) == 8;
  }
};

}  // namespace withoutjob

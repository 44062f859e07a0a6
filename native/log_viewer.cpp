// The day's log the log viewer shows: the history's items while they are the
// file's rows, else the file's rows read into a list of their own.
#include "native/operation.h"

DayLog_t g_viewer_log;

const DayLog_t& open_log_for_viewer(const char* path) {
  close_log_for_viewer();
  g_viewer_log = read_day_log(path, fet_list());
  return g_viewer_log;
}

void close_log_for_viewer(void) { g_viewer_log = DayLog_t(); }

// The day's log the log viewer shows: its rows parsed into their own array.
#include "native/operation.h"

GArray* g_array_for_viewer = nullptr;
uint32_t g_viewer_left_out = 0;

GArray* open_log_for_viewer(const char* path) {
  close_log_for_viewer();
  g_array_for_viewer = g_array_new(FALSE, FALSE, sizeof(FetItem_t));
  return parse_log_file(path, g_array_for_viewer, &g_viewer_left_out);
}

void close_log_for_viewer(void) {
  if (g_array_for_viewer) g_array_free(g_array_for_viewer, TRUE);
  g_array_for_viewer = nullptr;
  g_viewer_left_out = 0;
}

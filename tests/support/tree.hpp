// Removal of a folder with everything below it (links are removed, not followed).
#pragma once

#include <glib.h>
#include <glib/gstdio.h>

#include <string>

namespace test {

inline void RemoveTree(const std::string& path) {
  GDir* d = g_dir_open(path.c_str(), 0, nullptr);
  if (d) {
    while (const char* name = g_dir_read_name(d)) {
      std::string p = path + "/" + name;
      if (g_file_test(p.c_str(), G_FILE_TEST_IS_DIR) && !g_file_test(p.c_str(), G_FILE_TEST_IS_SYMLINK))
        RemoveTree(p);
      else
        g_unlink(p.c_str());
    }
    g_dir_close(d);
  }
  g_rmdir(path.c_str());
}

}  // namespace test

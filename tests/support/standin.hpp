// Recording stand-ins for external programs and a test root for kernel files.
#pragma once

#include <glib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/programs.hpp"

namespace test {

// Puts a program `name` first on PATH that appends its arguments, as one line,
// to <dir>/<name>.log and exits with status 0.
class StandIn {
 public:
  StandIn(const std::string& dir, const std::string& name) : dir_(dir), name_(name) {
    WriteStandIn(dir, name);
    PutStandInsFirst(dir);
  }
  // One entry per run: the arguments separated by blanks.
  std::vector<std::string> Calls() const { return StandInCalls(dir_, name_); }
  // Waits up to ms for at least n runs (of a program started without waiting);
  // false when fewer came.
  bool WaitForCalls(size_t n, int ms = 10000) const {
    for (int waited = 0; Calls().size() < n; waited += 5) {
      if (waited >= ms) return false;
      g_usleep(5000);
    }
    return true;
  }

 private:
  std::string dir_, name_;
};

// Makes <dir>/root the test root (QTD_ROOT) and returns it.
inline std::string UseTestRoot(const std::string& dir) {
  std::string root = dir + "/root";
  g_mkdir_with_parents(root.c_str(), 0755);
  setenv("QTD_ROOT", root.c_str(), 1);
  return root;
}

}  // namespace test

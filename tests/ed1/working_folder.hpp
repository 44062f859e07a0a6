// A working folder as one program leaves it for the other: its stored files
// taken at a moment, what changed between two such moments, and a program
// run in it as a program of its own.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "native/tools.h"
#include "tests/support/program_proc.hpp"
#include "tests/support/support.hpp"

namespace handoff {

// Every file under files/ and ./regtools, by path.
using Files = std::map<std::string, std::string>;

inline void Collect(const std::string& dir, Files& out) {
  GDir* d = g_dir_open(dir.c_str(), 0, nullptr);
  if (!d) return;
  while (const char* name = g_dir_read_name(d)) {
    std::string path = dir + "/" + name;
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) Collect(path, out);
    else out[path] = test::ReadFile(path);
  }
  g_dir_close(d);
}

inline Files Snapshot() {
  Files f;
  Collect("./files", f);
  f["./regtools"] = test::ReadFile(REGTOOL_FILE);
  return f;
}

// The files that differ in after: path and "changed", "removed" or "new".
// New files under except (a folder) are left out.
inline std::map<std::string, std::string> Changed(const Files& before, const Files& after,
                                                  const std::string& except = "") {
  std::map<std::string, std::string> out;
  for (auto& [path, text] : after) {
    if (!before.count(path)) {
      if (except.empty() || path.rfind(except + "/", 0) != 0) out[path] = "new";
    } else if (before.at(path) != text) {
      out[path] = "changed";
    }
  }
  for (auto& [path, text] : before)
    if (!after.count(path)) out[path] = "removed";
  return out;
}

// The program started in this folder, left running a while, then ended with
// "p" from its console.
inline void RunProgram(const char* binary) {
  SCOPED_TRACE(binary);
  test::ProgramProcess p(binary);
  ASSERT_TRUE(p.WaitFor("Starting main loop - press <p> to shutdown application...")) << p.output;
  usleep(500000);
  p.Type("p");
  EXPECT_EQ(p.Wait(), 0) << p.output;
}

}  // namespace handoff

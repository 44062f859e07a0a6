// Recording stand-ins for external programs and a test root for kernel files.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glib.h>

namespace test {

// Puts a program `name` first on PATH that appends its arguments, as one line,
// to <dir>/<name>.log and exits with status 0.
class StandIn {
 public:
  StandIn(const std::string& dir, const std::string& name) : log_(dir + "/" + name + ".log") {
    std::string bin = dir + "/bin";
    g_mkdir_with_parents(bin.c_str(), 0755);
    std::string path = bin + "/" + name;
    std::ofstream f(path);
    f << "#!/bin/sh\necho \"$@\" >> '" << log_ << "'\n";
    f.close();
    chmod(path.c_str(), 0755);
    const char* old = getenv("PATH");
    std::string p = bin + ":" + (old ? old : "/usr/bin:/bin");
    setenv("PATH", p.c_str(), 1);
  }
  // One entry per run: the arguments separated by blanks.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    std::ifstream f(log_);
    std::string line;
    while (std::getline(f, line)) out.push_back(line);
    return out;
  }

 private:
  std::string log_;
};

// Makes <dir>/root the test root (QTD_ROOT) and returns it.
inline std::string UseTestRoot(const std::string& dir) {
  std::string root = dir + "/root";
  g_mkdir_with_parents(root.c_str(), 0755);
  setenv("QTD_ROOT", root.c_str(), 1);
  return root;
}

}  // namespace test

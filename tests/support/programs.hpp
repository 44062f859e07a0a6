// Recording stand-ins for the external programs that the device layer starts,
// so that no test runs the machine's own network or system tools.
#pragma once

#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test {

// Every program the device layer starts but tar, curl and the FTP tools that
// tests run for real where they choose to.
inline const std::vector<std::string>& DeviceLayerPrograms() {
  static const std::vector<std::string> names = {"hostapd", "dhcpcd", "ifconfig", "ethtool", "iwlist", "route",
                                                 "ifup",    "ifdown", "amixer",   "proftpd", "date",   "hwclock",
                                                 "reboot"};
  return names;
}

// Writes <dir>/bin/<name>: it appends its arguments, as one line, to
// <dir>/<name>.log and then runs the shell text `then` (its exit status is
// that of `then`, 0 when empty).
inline void WriteStandIn(const std::string& dir, const std::string& name, const std::string& then = "") {
  std::string bin = dir + "/bin";
  g_mkdir_with_parents(bin.c_str(), 0755);
  std::string path = bin + "/" + name;
  std::ofstream f(path);
  f << "#!/bin/sh\necho \"$*\" >> '" << dir << "/" << name << ".log'\n" << then << "\n";
  f.close();
  chmod(path.c_str(), 0755);
}

// The recorded runs of a stand-in, one line each.
inline std::vector<std::string> StandInCalls(const std::string& dir, const std::string& name) {
  std::vector<std::string> out;
  std::ifstream f(dir + "/" + name + ".log");
  std::string line;
  while (std::getline(f, line)) out.push_back(line);
  return out;
}

// Puts <dir>/bin first on PATH.
inline void PutStandInsFirst(const std::string& dir) {
  const char* old = getenv("PATH");
  std::string path = dir + "/bin:" + (old ? old : "/usr/bin:/bin");
  setenv("PATH", path.c_str(), 1);
}

// Takes the stand-ins every test program starts with off PATH, for a test that
// runs a real program of the list (its own stand-ins stay).
inline void DropCommonStandIns() {
  const char* common = getenv("QTD_TEST_STANDINS");
  const char* old = getenv("PATH");
  if (!common || !old) return;
  std::string path, rest = old;
  for (size_t from = 0; from <= rest.size();) {
    size_t end = rest.find(':', from);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(from, end - from);
    if (part != common) path += (path.empty() ? "" : ":") + part;
    from = end + 1;
  }
  setenv("PATH", path.c_str(), 1);
}

// Stand-ins for all DeviceLayerPrograms() in <dir>/bin, put first on PATH.
inline void UseStandIns(const std::string& dir) {
  for (const auto& n : DeviceLayerPrograms()) WriteStandIn(dir, n);
  PutStandInsFirst(dir);
}

}  // namespace test

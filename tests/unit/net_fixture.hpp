// Shared by the network service tests: records the calls the services make
// into the tool tables, discovery and USB, and small waiting helpers.
#pragma once

#include <glib.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "native/net_deps.h"

namespace nettest {

inline std::mutex& DepsMutex() {
  static std::mutex m;
  return m;
}

inline std::vector<std::string>& DepsCalls() {
  static std::vector<std::string> calls;
  return calls;
}

inline int& WifiDongle() {
  static int present = 0;
  return present;
}

inline void Record(const std::string& s) {
  std::lock_guard<std::mutex> lk(DepsMutex());
  DepsCalls().push_back(s);
}

inline std::string Dotted(uint32_t a) {
  char b[16];
  snprintf(b, sizeof b, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xff, (a >> 8) & 0xff, a & 0xff);
  return b;
}

// Replaces the calls into other modules by recorders ("join 1 10.0.0.2", ...).
inline void RecordDeps() {
  NetDeps_t* d = Net_Deps();
  d->updateToolStateByHostapd = [](const uint8_t* m) {
    char b[64];
    snprintf(b, sizeof b, "station left %02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    Record(b);
    return 0;
  };
  d->dismissToolByNetIf = [](uint32_t netIf) {
    Record("dismiss " + std::to_string(netIf));
    return 0;
  };
  d->joinMcGroup = [](uint32_t netIf, uint32_t addr) {
    Record("join " + std::to_string(netIf) + " " + Dotted(addr));
    return 0;
  };
  d->leaveMcGroup = [](uint32_t netIf) {
    Record("leave " + std::to_string(netIf));
    return 0;
  };
  d->isWifiDongleConnected = [] { return WifiDongle(); };
}

inline std::vector<std::string> Calls() {
  std::lock_guard<std::mutex> lk(DepsMutex());
  return DepsCalls();
}

inline void ClearCalls() {
  std::lock_guard<std::mutex> lk(DepsMutex());
  DepsCalls().clear();
}

inline bool WaitFor(const std::function<bool()>& cond, int ms) {
  for (int i = 0; i < ms / 5; i++) {
    if (cond()) return true;
    g_usleep(5000);
  }
  return cond();
}

}  // namespace nettest

// A fault run of the program's result path: simulated tools fasten at random
// while their links are cut, closed, dropped and muted at random, and a
// stand-in for the result-taking screens takes every result (read, acknowledge,
// CSV row, history item) and, each time a tool comes back, switches its event
// connection on again for live and stored results. Every result carries its
// tool's running number in A1, so that the day's log tells which results were
// logged, which never were and which were logged twice.
//
// Runs inside a program started by benchprog::Program (the integration test and
// the soak benchmark use it alike). Header only, free of the test framework.
#pragma once

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_bench.hpp"
#include "gui/application/carriers.hpp"
#include "gui/application/device.hpp"
#include "native/edition.h"
#include "native/operation.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/program_run.hpp"

namespace faultrun {

struct Config {
  int tools = 8;
  int fastenMs = 20000;  // how long the tools fasten
  int minGapMs = 300;    // pause between two fastenings of one tool
  int maxGapMs = 700;
  int faults = 20;       // link faults spread over the fastening time
  int drainMs = 60000;   // most time for the results to arrive after it
  unsigned seed = 1;
  int barcodeEvery = 0;  // every n-th result of a tool carries a barcode (0: none)
  toolsim::Profile profile = toolsim::Profile::Current;  // of the tools
  bool ackAfterLog = false;  // the stand-in takes results as the screens do (ResultTaker::ackAfterLog)
};

// The short run the tests make: four tools fastening every 100 to 300 ms for
// 12 s while 14 link faults hit them.
inline Config ShortRun(unsigned seed) {
  Config cfg;
  cfg.tools = 4;
  cfg.fastenMs = 12000;
  cfg.minGapMs = 100;
  cfg.maxGapMs = 300;
  cfg.faults = 14;
  cfg.seed = seed;
  return cfg;
}

struct Report {
  long sent = 0;     // results the tools made
  long logged = 0;   // of them, logged at least once
  long lost = 0;     // never logged
  long doubled = 0;  // rows beyond the first of one result
  long foreign = 0;  // rows of no result sent (all-zero rows among them)
  long rows = 0;
  long historyItems = 0;  // items kept where the edition keeps results
  long faults = 0;
  std::map<std::string, long> faultKinds;
  long leftOnTools = 0;  // kept or unacknowledged by the tools at the end
  bool drained = false;
  double seconds = 0;  // the run's time, fastening and drain
  // The first few (tool, running number) of each kind of fault in the log.
  std::vector<std::pair<int, int>> lostOnes, doubledOnes;
  std::string Text() const {
    std::ostringstream o;
    o << "sent " << sent << ", logged " << logged << ", lost " << lost << ", doubled " << doubled << ", foreign rows "
      << foreign << ", rows " << rows << ", history items " << historyItems << ", link faults " << faults << " (";
    bool first = true;
    for (auto& [k, v] : faultKinds) o << (first ? "" : ", ") << k << " " << v, first = false;
    o << "), left on tools " << leftOnTools << (drained ? "" : ", not drained");
    for (auto& [what, list] : {std::make_pair("lost", &lostOnes), std::make_pair("doubled", &doubledOnes)})
      if (!list->empty()) {
        o << "; " << what << ":";
        for (auto& [n, seq] : *list) o << " " << n << "/" << seq;
      }
    return o.str();
  }
  // What is wrong with the run, empty when nothing: every result logged once,
  // each kept once where the edition keeps results, every fault made, at
  // least minSent results.
  std::string Failures(const Config& cfg, long minSent) const {
    std::ostringstream o;
    if (!drained) o << "not drained; ";
    if (faults != cfg.faults) o << faults << " of " << cfg.faults << " faults made; ";
    if (sent < minSent) o << "only " << sent << " results; ";
    if (lost) o << lost << " lost; ";
    if (doubled) o << doubled << " logged twice; ";
    if (foreign) o << foreign << " foreign rows; ";
    if (rows != historyItems) o << rows << " rows but " << historyItems << " items kept; ";
    return o.str();
  }
};

// The screens' part: every fastening event is taken as a result-taking screen
// does, and a tool that comes back is switched on for live and stored results.
class Screen {
 public:
  explicit Screen(bool ackAfterLog) {
    auto dev = Application::Device();
    taker = std::make_unique<progrun::ResultTaker>();
    taker->keep = false;
    taker->ackAfterLog = ackAfterLog;
    back_ = Core::New<Core::SystemEventHandler>();
    back_->OnEvent = Core::Slot::Function([](Core::Object* sender) {
      auto* h = static_cast<Core::SystemEventHandler*>(sender);
      auto* c = static_cast<Unit::EwEventRegtool*>(h->Context.get());
      if (!c || c->State != TOOL_STATE_CONNECTED) return;
      auto d = Application::Device();
      d->GetNoPendingEvent(c->Tdx);
      d->EnableDataBackup(c->Tdx, 0);
    });
    back_->SetEvent(dev->UpdateRegtoolsEvent);
  }
  std::unique_ptr<progrun::ResultTaker> taker;

 private:
  Core::Ref<Core::SystemEventHandler> back_;
};

inline std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t c = line.find(',', at);
    out.push_back(line.substr(at, c == std::string::npos ? std::string::npos : c - at));
    if (c == std::string::npos) break;
    at = c + 1;
  }
  return out;
}

// Every row of every day's file under ./files/log.
inline std::vector<std::string> LogRows() {
  std::vector<std::string> rows;
  std::vector<std::string> dirs = {"./files/log"};
  while (!dirs.empty()) {
    std::string d = dirs.back();
    dirs.pop_back();
    GDir* dir = g_dir_open(d.c_str(), 0, nullptr);
    if (!dir) continue;
    while (const char* name = g_dir_read_name(dir)) {
      std::string p = d + "/" + name;
      if (g_file_test(p.c_str(), G_FILE_TEST_IS_DIR)) {
        dirs.push_back(p);
        continue;
      }
      gchar* text = nullptr;
      if (!g_file_get_contents(p.c_str(), &text, nullptr, nullptr)) continue;
      std::istringstream in(text);
      g_free(text);
      std::string line;
      bool header = true;
      while (std::getline(in, line)) {
        if (!header && !line.empty()) rows.push_back(line);
        header = false;
      }
    }
    g_dir_close(dir);
  }
  return rows;
}

// Runs the faults against tools 1..cfg.tools of sim, all registered and
// connected in program, and counts what reached the log.
inline Report Run(benchprog::Program& program, toolsim::Sim& sim, const Config& cfg) {
  Report rep;
  auto dev = Application::Device();
  Screen screen(cfg.ackAfterLog);
  std::map<std::string, int> toolOfName;
  for (int n = 1; n <= cfg.tools; n++) {
    int tdx = ToolManager_FindRegTdx_ByMac(sim.Mac(n).data());
    if (const char* name = ToolManager_GetToolName_ByTdx(tdx)) toolOfName[name] = n;
    dev->GetNoPendingEvent(tdx);
    dev->EnableDataBackup(tdx, 0);
  }
  long rows0 = (long)LogRows().size(), items0 = Edition().results->count();

  int64_t began = progrun::NowUs();
  std::vector<int> sent((size_t)cfg.tools + 1, 0);
  std::atomic<bool> fastening{true}, stop{false};
  std::mutex repMu;
  std::thread fastener([&] {
    std::mt19937 rnd(cfg.seed);
    int64_t start = progrun::NowUs(), end = start + (int64_t)cfg.fastenMs * 1000;
    std::vector<int64_t> next((size_t)cfg.tools + 1);
    for (int n = 1; n <= cfg.tools; n++) next[(size_t)n] = start + (int64_t)(rnd() % (unsigned)cfg.maxGapMs) * 1000;
    while (!stop && progrun::NowUs() < end) {
      int64_t now = progrun::NowUs();
      for (int n = 1; n <= cfg.tools; n++) {
        if (now < next[(size_t)n]) continue;
        toolsim::Result r;
        int seq = ++sent[(size_t)n];
        if (cfg.barcodeEvery && seq % cfg.barcodeEvery == 0)
          r.barcode = "BC" + std::to_string(n) + "-" + std::to_string(seq);
        r.a1 = (uint16_t)seq;
        r.a2 = (uint16_t)n;
        r.screw = (uint16_t)(seq % 1000);
        r.converted = (uint16_t)(1200 + seq % 97);
        sim.Fasten(n, r);
        int gap = cfg.minGapMs + (int)(rnd() % (unsigned)(cfg.maxGapMs - cfg.minGapMs + 1));
        next[(size_t)n] = now + (int64_t)gap * 1000;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fastening = false;
  });
  std::thread faulter([&] {
    std::mt19937 rnd(cfg.seed * 7919u + 1);
    struct Undo {
      int64_t at;
      int n;
      bool drop;
    };
    std::vector<Undo> undo;
    std::vector<bool> busy((size_t)cfg.tools + 1, false);
    int64_t start = progrun::NowUs();
    double every = (double)cfg.fastenMs * 1000 / std::max(cfg.faults, 1);
    int done = 0;
    while (!stop && (done < cfg.faults || !undo.empty())) {
      int64_t now = progrun::NowUs();
      for (auto it = undo.begin(); it != undo.end();) {
        if (now < it->at) {
          ++it;
          continue;
        }
        if (it->drop)
          sim.SetSilent(it->n, false);
        else
          sim.SetMute(it->n, false);
        busy[(size_t)it->n] = false;
        it = undo.erase(it);
      }
      if (done < cfg.faults && now - start >= (int64_t)(every * (done + 0.5))) {
        int n = 1 + (int)(rnd() % (unsigned)cfg.tools);
        for (int k = 0; k < cfg.tools && busy[(size_t)n]; k++) n = n % cfg.tools + 1;
        if (!busy[(size_t)n]) {
          static const char* const kinds[] = {"cut", "close", "drop/back", "mute"};
          int kind = (int)(rnd() % 4);
          int64_t hold = (int64_t)(1000 + rnd() % 2500) * 1000;
          switch (kind) {
            case 0: sim.CutOnNextRequest(n); break;
            case 1: sim.CloseConnections(n); break;
            case 2:
              sim.SetSilent(n, true);
              undo.push_back({now + hold, n, true});
              busy[(size_t)n] = true;
              break;
            case 3:
              sim.SetMute(n, true);
              undo.push_back({now + hold, n, false});
              busy[(size_t)n] = true;
              break;
          }
          std::lock_guard<std::mutex> lk(repMu);
          rep.faults++;
          rep.faultKinds[kinds[kind]]++;
        }
        done++;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });

  program.Run([&] { return !fastening.load(); }, cfg.fastenMs + 60000);
  faulter.join();
  fastener.join();
  for (int n = 1; n <= cfg.tools; n++) {
    sim.SetMute(n, false);
    sim.SetSilent(n, false);
  }
  // Every tool has given everything up and every result went to the log.
  auto settled = [&] {
    for (int n = 1; n <= cfg.tools; n++)
      if (sim.Stored(n) + sim.Unacked(n) > 0) return false;
    return true;
  };
  rep.drained = program.Run(settled, cfg.drainMs);
  program.RunFor(500);  // a last result on its way through the queues
  stop = true;
  rep.seconds = (double)(progrun::NowUs() - began) / 1e6;

  for (int n = 1; n <= cfg.tools; n++) {
    rep.sent += sent[(size_t)n];
    rep.leftOnTools += sim.Stored(n) + sim.Unacked(n);
  }
  std::map<std::pair<int, int>, int> seen;
  auto rows = LogRows();
  rep.rows = (long)rows.size() - rows0;
  rep.historyItems = Edition().results->count() - items0;
  for (size_t i = (size_t)rows0; i < rows.size(); i++) {
    auto f = SplitCsv(rows[i]);
    if (f.size() < 12) {
      rep.foreign++;
      continue;
    }
    auto it = toolOfName.find(f[4]);
    int seq = atoi(f[10].c_str());
    if (it == toolOfName.end() || seq < 1 || seq > sent[(size_t)it->second]) {
      rep.foreign++;
      continue;
    }
    if (seen[{it->second, seq}]++ > 0) {
      rep.doubled++;
      if (rep.doubledOnes.size() < 20) rep.doubledOnes.push_back({it->second, seq});
    }
  }
  rep.logged = (long)seen.size();
  rep.lost = rep.sent - rep.logged;
  for (int n = 1; n <= cfg.tools; n++)
    for (int seq = 1; seq <= sent[(size_t)n] && rep.lostOnes.size() < 20; seq++)
      if (!seen.count({n, seq})) rep.lostOnes.push_back({n, seq});
  return rep;
}

// The tools of a fault run: one of each model family and two more, of the
// profile; tool k (0-based) on the loopback address addrOf(k).
inline std::unique_ptr<toolsim::Sim> MakeTools(uint16_t discoPort, int count,
                                               const std::function<std::string(int)>& addrOf,
                                               toolsim::Profile profile = toolsim::Profile::Current) {
  toolsim::Options o;
  o.discoPort = discoPort;
  auto sim = std::make_unique<toolsim::Sim>(o);
  const uint8_t models[8] = {1, 2, 3, 4, 5, 6, 1, 4};
  for (int i = 0; i < count && i < 8; i++) {
    toolsim::ToolSpec s;
    s.name = "F" + std::to_string(i + 1);
    s.model = models[i];
    s.firmware = models[i] == 3 ? 1400 : 1500;
    s.addr = addrOf(i);
    s.profile = profile;
    sim->Add(s);
  }
  return sim;
}

// A whole fault run in this process: the program started (benchprog::Program),
// cfg.tools tools of cfg's profile (tool k on addrOf(k)) registered and
// connected, prepare run (the run's settings), then cfg; event connections
// switched off after. What the program prints goes to its log meanwhile.
// False, with why, when the program or its tools did not start.
inline bool StartAndRun(const Config& cfg, const std::function<std::string(int)>& addrOf, Report* rep,
                        std::string* why, const std::function<void()>& prepare = {}) {
  benchprog::Program program;
  if (!program.Start()) {
    *why = "the program did not start";
    return false;
  }
  benchprog::QuietStdout quiet(program.Log());
  auto sim = MakeTools(program.discoPort, cfg.tools, addrOf, cfg.profile);
  if (!sim->Start() || !program.RegisterAll(cfg.tools)) {
    *why = "the program did not register and connect the tools";
    return false;
  }
  if (prepare) prepare();
  *rep = Run(program, *sim, cfg);
  for (int tdx = 0; tdx < cfg.tools; tdx++) Application::Device()->DisableDataBackup(tdx);
  return true;
}

}  // namespace faultrun

// Running the program's own start-up and main loop (EwInit, EwProcess, EwDone)
// inside a test or benchmark process: a prepared working folder, the passes of
// the main loop, and a stand-in for the screens that take fastening results.
// Header only and free of the test framework, so the benchmarks use it too.
#pragma once

#include <glib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui/application/carriers.hpp"
#include "gui/application/device.hpp"
#include "native/ewmain.h"
#include "native/mbus.h"
#include "native/operation.h"
#include "tests/support/programs.hpp"

namespace progrun {

inline void CopyFolder(const std::string& from, const std::string& to) {
  g_mkdir_with_parents(to.c_str(), 0755);
  GDir* d = g_dir_open(from.c_str(), 0, nullptr);
  if (!d) return;
  while (const char* name = g_dir_read_name(d)) {
    gchar* text = nullptr;
    gsize len = 0;
    std::string src = from + "/" + name;
    if (g_file_get_contents(src.c_str(), &text, &len, nullptr))
      g_file_set_contents((to + "/" + name).c_str(), text, (gssize)len, nullptr);
    g_free(text);
  }
  g_dir_close(d);
}

// Makes dir (the current working folder) a working folder as the board has it:
// files/, the parameter maps and factory sounds from dataDir (the build's gui
// folder), a test root for kernel files, recording stand-ins for the external
// programs (so nothing of the machine's network, clock, mixer or power is
// touched), and a headless display without touch.
inline void PrepareWorkdir(const std::string& dir, const std::string& dataDir) {
  g_mkdir_with_parents((dir + "/files").c_str(), 0755);
  CopyFolder(dataDir + "/xmap", dir + "/xmap");
  CopyFolder(dataDir + "/sound", dir + "/sound");
  std::string root = dir + "/root";
  g_mkdir_with_parents(root.c_str(), 0755);
  setenv("QTD_ROOT", root.c_str(), 1);
  setenv("QTD_DISPLAY", "headless", 1);
  setenv("EW_TOUCHDEVICE", "/nonexistent/touch", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QTD_FRAME_PNG");
  test::UseStandIns(dir);
}

inline int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The longest an idle pass of RunUntil waits: pred may look at other threads'
// work, which wakes no pass.
constexpr int kRunUntilWaitMs = 10;

// Runs passes of the main loop until pred holds (checked after every pass) or
// ms pass. eachPass runs before every pass. False on time-out or quit.
inline bool RunUntil(const std::function<bool()>& pred, int ms, const std::function<void()>& eachPass = {}) {
  int64_t end = NowUs() + (int64_t)ms * 1000;
  EwSetIdleWaitLimit(kRunUntilWaitMs);
  while (!pred()) {
    if (NowUs() > end) return false;
    if (eachPass) eachPass();
    if (!EwProcess()) return false;
  }
  return true;
}

// The day's log file as the writer names it for the local date now.
inline std::string TodaysLog() {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char path[96];
  snprintf(path, sizeof path, "./files/log/%04d/%02d/%02d/%04d%02d%02d.csv", tm.tm_year + 1900, tm.tm_mon + 1,
           tm.tm_mday, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return path;
}

// Rows of today's CSV log, split into fields (header left out).
inline std::vector<std::vector<std::string>> TodaysLogRows() {
  std::vector<std::vector<std::string>> rows;
  gchar* raw = nullptr;
  if (!g_file_get_contents(TodaysLog().c_str(), &raw, nullptr, nullptr)) return rows;
  std::string text = raw;
  g_free(raw);
  size_t at = text.find('\n');
  while (at != std::string::npos && at + 1 < text.size()) {
    size_t nl = text.find('\n', at + 1);
    rows.push_back(csv_split_line(text.substr(at + 1, nl - at - 1).c_str()));
    at = nl;
  }
  return rows;
}

// Takes fastening results as every result-taking screen does: on the device
// object's FastenEvent it reads the result of the tool, acknowledges it
// (register 4016 := 1) and has the device object log it to the day's CSV file
// and the history store (no job, no step; barcode mode from the settings).
class ResultTaker {
 public:
  struct Taken {
    int32_t tdx;
    Core::Ref<Unit::FastenEventData> data;
    int32_t logResult;
    int32_t ackResult;
  };

  ResultTaker() {
    auto dev = Application::Device();
    handler_ = Core::New<Core::SystemEventHandler>();
    handler_->OnEvent = Core::Slot::Function([this](Core::Object* sender) {
      auto* h = static_cast<Core::SystemEventHandler*>(sender);
      auto* c = static_cast<Unit::TdxData*>(h->Context.get());
      if (c) Take(c->Tdx);
    });
    handler_->SetEvent(dev->FastenEvent);
  }

  // Called after each result was logged (benchmarks take their times here).
  std::function<void(const Taken&)> onTaken;
  // Keep every carrier in `taken` (tests); off for long benchmark runs.
  bool keep = true;
  // As the screens take them: logged first, then acknowledged by the
  // acknowledging thread (ackResult stays 0); else acknowledged at once.
  bool ackAfterLog = false;
  std::vector<Taken> taken;
  long count = 0;
  long logFailures = 0;
  long ackFailures = 0;

 private:
  void Take(int32_t tdx) {
    auto dev = Application::Device();
    Taken t{tdx, dev->GetFastenEventData(tdx), 0, 0};
    if (ackAfterLog) {
      t.logResult = dev->WriteEventLog(-1, -1, tdx, t.data, dev->OnGetBarcodeIF());
      dev->AcknowledgeResult(tdx);
    } else {
      t.ackResult = dev->MbusWriteTdx(tdx, 4016, 1);
      t.logResult = dev->WriteEventLog(-1, -1, tdx, t.data, dev->OnGetBarcodeIF());
    }
    count++;
    if (t.logResult != 0) logFailures++;
    if (t.ackResult != 0) ackFailures++;
    if (onTaken) onTaken(t);
    if (keep) taken.push_back(t);
  }

  Core::Ref<Core::SystemEventHandler> handler_;
};

}  // namespace progrun

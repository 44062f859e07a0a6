// A power cut right after the tools let their results go. The whole program
// runs in this process (benchprog::Program) with its log folder on a disk of
// its own (test::Ext4Disk); its tools, of the edition's profile, are
// registered and connected, and the program's own without-job screen is
// opened from the home screen. Each tool fastens a number of times; as soon
// as the last result is acknowledged, the disk is read as a power cut at that
// moment would leave it. Header only and free of the test framework.
#pragma once

#include <glib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/application/application.hpp"
#include "gui/page/operation/home.hpp"
#include "tests/support/ext4_disk.hpp"
#include "tests/support/fault_run.hpp"

namespace powercut {

struct Outcome {
  std::string skip;    // why it cannot run here
  std::string failed;  // the step that did not end
  long acked = 0;      // acknowledgements the tools had
  std::vector<std::string> inFile, onDisk;  // the day's rows, header left out

  // What went wrong when want results were sent; empty when nothing did.
  std::string Failures(long want) const {
    std::string f = failed;
    auto add = [&](bool bad, const std::string& what) {
      if (bad) f += (f.empty() ? "" : "; ") + what;
    };
    add(acked != want, std::to_string(acked) + " acknowledged of " + std::to_string(want));
    add((long)inFile.size() != want, std::to_string(inFile.size()) + " rows in the file");
    add(onDisk != inFile, std::to_string(onDisk.size()) + " rows on the disk, not those of the file");
    return f;
  }
};

inline std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  size_t at = text.find('\n');
  for (size_t nl; at != std::string::npos && (nl = text.find('\n', at + 1)) != std::string::npos; at = nl)
    rows.push_back(text.substr(at + 1, nl - at - 1));
  return rows;
}

inline Outcome Run(toolsim::Profile profile, const std::function<std::string(int)>& addrOf, int tools, int perTool) {
  Outcome o;
  benchprog::Program program;
  std::unique_ptr<test::Ext4Disk> disk;  // unmounted before the working folder goes
  bool started = program.Start([&] {
    gchar* cwd = g_get_current_dir();
    disk = std::make_unique<test::Ext4Disk>(std::string(cwd) + "/files/log");
    g_free(cwd);
  });
  if (!disk || !disk->ok()) {
    o.skip = disk ? disk->why() : "no working folder";
    return o;
  }
  if (!started) {
    o.failed = "the program did not start";
    return o;
  }
  benchprog::QuietStdout quiet(program.Log());
  auto sim = faultrun::MakeTools(program.discoPort, tools, addrOf, profile);
  if (!sim->Start() || !program.RegisterAll(tools)) {
    o.failed = "the program did not register and connect the tools";
    return o;
  }
  auto dev = Application::Device();
  struct Off {
    int tools;
    ~Off() {
      for (int tdx = 0; tdx < tools; tdx++) Application::Device()->DisableDataBackup(tdx);
    }
  } off{tools};
  dev->OnSetOpmode(1);
  auto app = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
  if (!app || !app->Home) {
    o.failed = "no home screen";
    return o;
  }
  app->Home->PresentOperation(nullptr);
  if (!program.Run(
          [&] {
            for (int n = 1; n <= tools; n++)
              if (sim->Reg(n, 4015) == 0) return false;
            return true;
          },
          20000)) {
    o.failed = "the without-job screen did not switch the tools on";
    return o;
  }
  for (int i = 1; i <= perTool; i++)
    for (int n = 1; n <= tools; n++) {
      toolsim::Result r;
      r.a1 = (uint16_t)(n * 100 + i);
      r.screw = (uint16_t)i;
      sim->Fasten(n, r);
    }
  auto acked = [&] {
    long sum = 0;
    for (int n = 1; n <= tools; n++) sum += sim->Acks(n);
    return sum;
  };
  bool all = program.Run([&] { return acked() >= (long)tools * perTool; }, 30000);
  // The power goes now.
  const std::string log = progrun::TodaysLog();
  o.onDisk = Rows(disk->OnTheDisk(log.substr(std::string("./files/log").size())));
  o.acked = acked();
  gchar* text = nullptr;
  if (g_file_get_contents(log.c_str(), &text, nullptr, nullptr)) o.inFile = Rows(text);
  g_free(text);
  if (!all) o.failed = "the tools did not have every acknowledgement";
  return o;
}

}  // namespace powercut

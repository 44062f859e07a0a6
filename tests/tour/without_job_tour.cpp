// The without-job operation screen: no tools, results of several tools (OK,
// NG and other statuses) and the history panel filled.
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/application/device.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "native/operation.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/tree.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// A working folder of the shot's own for the day's log; removed when it closes.
struct WorkDir {
  std::string path, old;
  WorkDir() {
    char* d = g_dir_make_tmp("qtdtour-XXXXXX", nullptr);
    path = d;
    g_free(d);
    char* cwd = g_get_current_dir();
    old = cwd;
    g_free(cwd);
    if (chdir(path.c_str()) != 0) path.clear();
  }
  ~WorkDir() {
    if (chdir(old.c_str()) != 0) return;
    if (!path.empty()) test::RemoveTree(path);
  }
};

// Registered tools in the table: connected except where a state says otherwise.
void Tools(int count) {
  test::ClearRegTools();
  const struct {
    const char* name;
    uint8_t type;
    uint8_t unit;
  } tools[] = {{"Front door left", 2, 2}, {"Front door right", 4, 4}, {"Tailgate", 5, 0}};
  for (int i = 0; i < count && i < 3; i++) {
    RegTool_t t = test::RegTool(tools[i].name, tools[i].type, 3);
    t.fwVersion = 1400;
    t.torqueUnit = tools[i].unit;
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, uint8_t(0x60 + i)};
    memcpy(t.mac, mac, 6);
    test::AddRegTool(t);
  }
}

Ref<Page::OperationWithoutJob> Screen(Stage& s, int tools) {
  Tools(tools);
  clear_fet();
  auto screen = Core::New<Page::OperationWithoutJob>();
  s.root->PresentDialog(screen);
  s.driver.RunFor(200);
  return screen;
}

// A result of tool tdx as its frame comes from the tool.
void Result(Stage& s, int tdx, uint16_t status, uint16_t preset, uint16_t torque) {
  toolsim::Sim sim;
  toolsim::ToolSpec tool;
  tool.model = tdx == 1 ? 4 : 2;
  sim.Add(tool);
  toolsim::Result r;
  r.status = status;
  r.preset = preset;
  r.converted = torque;
  r.speed = 280 + 10 * tdx;
  r.timeMs = 940;
  r.a3 = 725;
  auto f = sim.ResultFrame(1, r);
  Application::Device()->TriggerFastenFrame(tdx, static_cast<uint8_t*>(g_memdup2(f.data(), f.size())),
                                            (uint32_t)f.size());
  s.driver.RunFor(10);
}

void Cleanup(Stage& s, std::shared_ptr<WorkDir> dir) {
  s.close = [dir]() mutable {
    clear_fet();
    dir.reset();
  };
}

// The screen with these results (tool index, status, preset, torque) delivered in turn.
struct Shown {
  int tdx;
  uint16_t status, preset, torque;
};
tour::Build Results(int tools, std::vector<Shown> results, bool paramButton = false) {
  return [=](Stage& s) {
    auto dir = std::make_shared<WorkDir>();
    Application::Device()->OnSetParamOnOperation(paramButton);
    Screen(s, tools);
    for (auto& r : results) Result(s, r.tdx, r.status, r.preset, r.torque);
    Cleanup(s, dir);
  };
}

Register noTools("operation", "without-job", "no-tools", Results(0, {}));
Register okResult("operation", "without-job", "ok-flash", Results(3, {{0, 1, 2, 1248}}, true), 400);
Register ngResult("operation", "without-job", "ng-after-blink", Results(3, {{0, 1, 2, 1248}, {1, 2, 3, 1570}}),
                  2500);
Register otherResult("operation", "without-job", "other-flash", Results(3, {{2, 4, 5, 0}}), 300);

// Eight tools with the longest names the table holds, each with results of
// the largest torque in unit.
Ref<Page::OperationWithoutJob> Worst(Stage& s, uint8_t unit, int results) {
  test::ClearRegTools();
  for (int i = 0; i < 8; i++) {
    RegTool_t t =
        test::RegTool(i % 2 ? "Rear door right upper hinge bolt" : "Front door left lower hinge bolt", 2, 3);
    t.torqueUnit = unit;
    test::AddRegTool(t);
  }
  clear_fet();
  auto screen = Core::New<Page::OperationWithoutJob>();
  s.root->PresentDialog(screen);
  s.driver.RunFor(200);
  for (int i = 0; i < results; i++) Result(s, 7 - i % 8, i % 3 ? 1 : 2, 15, 65535);
  return screen;
}

const bool worstCase = [] {
  const char* units[] = {"kgf-cm", "kgf-m", "n-m", "cn-m", "lbf-in", "ozf-in", "lbf-ft"};
  for (uint8_t u = 0; u < 7; u++)
    Register("operation", "without-job", (std::string("worst-") + units[u]).c_str(), [u](Stage& s) {
      auto dir = std::make_shared<WorkDir>();
      Worst(s, u, 8);
      Cleanup(s, dir);
    }, 600);
  return true;
}();

Register historyFull("operation", "without-job", "history-full", [](Stage& s) {
  auto dir = std::make_shared<WorkDir>();
  Worst(s, 6, 120)->WipeOnTop(nullptr);
  Cleanup(s, dir);
}, 600);

Register history("operation", "without-job", "history", [](Stage& s) {
  auto dir = std::make_shared<WorkDir>();
  auto screen = Screen(s, 3);
  const uint16_t statuses[] = {1, 1, 2, 1, 3, 1, 6, 1, 1, 4, 1, 7, 1, 2, 1, 1, 5, 1, 1, 1};
  int i = 0;
  for (uint16_t st : statuses) {
    Result(s, i % 3, st, (uint16_t)(1 + i % 4), (uint16_t)(1180 + 7 * i));
    i++;
  }
  screen->WipeOnTop(nullptr);
  Cleanup(s, dir);
}, 600);

Register historyClear("operation", "without-job", "history-clear-confirm", [](Stage& s) {
  auto dir = std::make_shared<WorkDir>();
  auto screen = Screen(s, 3);
  for (int i = 0; i < 4; i++) Result(s, i % 3, 1, 2, (uint16_t)(1200 + 9 * i));
  screen->WipeOnTop(nullptr);
  s.driver.RunFor(600);
  test::TapHandler(*screen->History->ClearButton);
  Cleanup(s, dir);
}, 400);

// The tray names a tool that is not registered.
Register bstMissing("operation", "without-job", "bst-tool-missing", [](Stage& s) {
  auto dir = std::make_shared<WorkDir>();
  auto dev = Application::Device();
  dev->OnSetBitSocketTray(true);
  dev->SetBstToolName(u"Hood");
  Screen(s, 2);  // its tray check runs on entry
  Cleanup(s, dir);
});

// A result while the log is set to a micro SD card that is not there.
Register sdMissing("operation", "without-job", "micro-sd-missing", [](Stage& s) {
  auto dir = std::make_shared<WorkDir>();
  setenv("QTD_ROOT", dir->path.c_str(), 1);
  Application::Device()->OnSetLogPath(1);
  Screen(s, 1);
  Result(s, 0, 1, 2, 1248);
  unsetenv("QTD_ROOT");
  Cleanup(s, dir);
});

// A result that could not be written to the log: the second pop-up.
Register logFailed("operation", "without-job", "logging-failed", [](Stage& s) {
  auto dir = std::make_shared<WorkDir>();
  Screen(s, 1)->Results->OpenDialog(2, u"Error", u"Logging failed");
  Cleanup(s, dir);
});

}  // namespace


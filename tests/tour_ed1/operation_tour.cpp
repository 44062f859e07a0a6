// The earlier edition's operation screens: the without-job screen with its
// result list (empty, every column with the largest values, a few columns),
// "Clear ?", the tray warning, the error code list, the job-mode screen with a
// built-in error text, its work picture and the question a wipe over it asks,
// the tool box of an administrator, and the notice for tools on their own
// controller.
#include <glib.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "edition1/gui/page/operation/operation_policies.hpp"
#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/gui/page/tools/do_not_support.hpp"
#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "gui/application/extern_bitmap.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "native/job.h"
#include "native/model.h"
#include "native/setting.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"
#include "tests/tour/work_plate.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;
using Screen = ed1::OperationWithoutJob;

// A working folder of the shot's own (the day's log, jobs); removed when it closes.
void Workplace(Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  s.close = [dir]() mutable {
    job_free();
    ed1::clear_fet();
    dir.reset();
  };
}

const char* const kLongNames[2] = {"Front door left lower hinge bolt", "Rear door right upper hinge bolt"};

// Eight connected tools of the four types this program knows, names as long as the table holds.
void Tools(uint8_t unit) {
  test::ClearRegTools();
  for (int i = 0; i < 8; i++) {
    RegTool_t t = test::RegTool(kLongNames[i % 2], uint8_t(1 + i % 4), 3);
    t.torqueUnit = unit;
    t.modelNumber = 3200 + (uint32_t)i;
    test::AddRegTool(t);
  }
}

toolsim::Result Largest(uint16_t status) {
  toolsim::Result r;
  r.timeMs = r.preset = r.target = r.converted = r.speed = 65535;
  r.a1 = r.a2 = r.a3 = r.screw = r.error = r.snug = 65535;
  r.direction = 1;
  r.status = status;
  r.barcode = "QWERTYUIOPASDFGHJKLZXCVBNM123456";
  return r;
}

// A result kept in the ring as the fastening thread keeps it, and delivered
// to the screen as the device object delivers it; name is the tool's.
void Result(Stage& s, int tdx, const toolsim::Result& r, const char* name = nullptr) {
  toolsim::Sim sim;
  toolsim::ToolSpec tool;
  tool.model = 2;
  tool.profile = toolsim::Profile::Earlier;
  sim.Add(tool);
  auto f = sim.ResultFrame(1, r);
  RegTool_t t{};
  g_strlcpy(t.name, name ? name : kLongNames[tdx % 2], sizeof t.name);
  t.modelType = 2;
  memcpy(t.recvBuf, f.data(), f.size());
  t.recvLen = ToolModel_PackResult(ToolModel_Get(2), 0, t.recvBuf, (int)f.size());
  ed1::add_fet_item(tdx, &t);
  Application::Device()->TriggerFastenFrame(tdx, static_cast<uint8_t*>(g_memdup2(f.data(), f.size())),
                                            (uint32_t)f.size());
  s.driver.RunFor(10);
}

Ref<Screen> Open(Stage& s) {
  Workplace(s);
  ed1::clear_fet();
  auto screen = Core::New<Screen>();
  s.root->PresentDialog(screen);
  s.driver.RunFor(200);
  return screen;
}

using Switch = uint32_t SettingLog_t::*;
// The 15 column switches all on or all off, then those of on.
void Columns(bool all, std::initializer_list<Switch> on = {}) {
  static const Switch kAll[] = {
      &SettingLog_t::tool_name,  &SettingLog_t::barcode,   &SettingLog_t::fasten_time, &SettingLog_t::preset_no,
      &SettingLog_t::target_torque, &SettingLog_t::converted_torque, &SettingLog_t::speed, &SettingLog_t::a1,
      &SettingLog_t::a2,         &SettingLog_t::a3,        &SettingLog_t::screw_no,    &SettingLog_t::error,
      &SettingLog_t::direction,  &SettingLog_t::status,    &SettingLog_t::snug};
  for (Switch sw : kAll) setting.log.*sw = all ? 1 : 0;
  for (Switch sw : on) setting.log.*sw = 1;
}

Register empty("ed1-operation", "without-job", "empty", [](Stage& s) {
  Tools(2);
  Open(s);
});

Register worst("ed1-operation", "without-job", "all-columns-largest", [](Stage& s) {
  Tools(5);  // Ozf.in
  Columns(true);
  setting.operation.barcode_if = 1;  // the tools' codes in the list
  Open(s);
  const uint16_t statuses[] = {1, 2, 7, 3, 6, 1, 4, 5, 0, 7, 1, 1, 2};
  int i = 0;
  for (uint16_t st : statuses) Result(s, i++ % 8, Largest(st));
}, 1500);  // the last barcode's banner faded

Register few("ed1-operation", "without-job", "three-columns", [](Stage& s) {
  Tools(2);
  Columns(false, {&SettingLog_t::tool_name, &SettingLog_t::barcode, &SettingLog_t::status});
  setting.operation.barcode_if = 1;
  Open(s);
  const uint16_t statuses[] = {1, 2, 7, 1, 3, 1, 6, 1, 1, 4, 1, 7, 1, 2, 1};
  int i = 0;
  for (uint16_t st : statuses) {
    toolsim::Result r;
    r.status = st;
    r.converted = (uint16_t)(1180 + 7 * i);
    r.barcode = st == 7 ? "WX-2026-000123456789" : "";
    Result(s, i++ % 3, r);
  }
}, 1500);  // the last barcode's banner faded

Register clear("ed1-operation", "without-job", "clear-confirm", [](Stage& s) {
  Tools(2);
  auto screen = Open(s);
  for (int i = 0; i < 3; i++) Result(s, i, toolsim::Result{});
  screen->TouchHandler(screen->ClearButton.get());
}, 400);

Register trayWarning("ed1-operation", "without-job", "tray-slave-warning", [](Stage& s) {
  Tools(2);
  auto dev = Application::Device();
  auto& n = dev->nativeServices;
  n.bstStatus = [] { return 2; };
  n.bstPreset = [] { return (int32_t)3; };
  n.bstAlarm = [] { return (int32_t)0; };
  n.bstOpmode = [] { return (int32_t)0; };
  n.bstNoSocket = [] { return (int32_t)6; };
  dev->OnSetBitSocketTray(true);
  dev->SetBstToolName(Core::S(kLongNames[0]));
  Open(s);
}, 400);

Register codesTop("ed1-operation", "error-code-list", "top", [](Stage& s) {
  Tools(2);
  Open(s)->OpenErrorCodeList();
}, 400);

Register codesEnd("ed1-operation", "error-code-list", "end", [](Stage& s) {
  Tools(2);
  auto screen = Open(s);
  screen->OpenErrorCodeList();
  auto& list = *screen->ErrorList->List;
  list.SetScrollOffset(list.MinScrollOffset());
}, 400);

// The job loaded now saved, and the job screen running it.
Ref<Page::OperationWithJob> RunJob(Stage& s) {
  auto dev = Application::Device();
  dev->JobSave(0);
  dev->JobFree();
  auto page = Core::New<Page::OperationWithJob>(ed1::WithJobPolicy());
  s.root->PresentDialog(page);
  page->JobLoad(0);
  s.driver.RunFor(300);
  return page;
}

// A job step's tool sent an NG result with the longest built-in text.
Register jobNg("ed1-operation", "with-job", "ng-built-in-text", [](Stage& s) {
  Workplace(s);
  test::ClearRegTools();
  RegTool_t t = test::RegTool(kLongNames[0], 2, 3);
  t.torqueUnit = 2;
  test::AddRegTool(t);
  auto dev = Application::Device();
  dev->JobCreateNew(u"Front door hinge bolts, left side");
  dev->JobLoad(0);
  dev->StepCreateNew(STEP_FASTENING);
  dev->SetFastenToolName(0, Core::S(kLongNames[0]));
  dev->SetFastenPresetNo(0, 14);
  dev->SetFastenNoScrews(0, 99);
  dev->StepCreateNew(STEP_MESSAGE);
  auto page = RunJob(s);
  page->OnSetFullScreenMode(false);
  toolsim::Sim sim;
  toolsim::ToolSpec tool;
  tool.model = 2;
  tool.profile = toolsim::Profile::Earlier;
  sim.Add(tool);
  toolsim::Result r;
  r.status = 2;
  r.error = 333;
  r.converted = 65535;
  r.target = 65535;
  auto f = sim.ResultFrame(1, r);
  dev->TriggerFastenFrame(0, static_cast<uint8_t*>(g_memdup2(f.data(), f.size())), (uint32_t)f.size());
  s.driver.RunFor(10);
}, 400);

// The job screen on a fastening step with its work picture, full screen.
Ref<Page::OperationWithJob> PictureJob(Stage& s) {
  Workplace(s);
  g_mkdir_with_parents("files/image", 0755);
  tour::WorkPicture("files/image/plate.png");
  Application::InstallImageLoader();
  test::ClearRegTools();
  test::AddRegTool(test::RegTool(kLongNames[0], 2, 3));
  auto dev = Application::Device();
  dev->JobCreateNew(u"Front door hinge bolts, left side");
  dev->JobLoad(0);
  dev->StepCreateNew(STEP_FASTENING);
  Step_t* st = get_step(0);
  g_strlcpy(st->name, "Door panel screws", sizeof st->name);
  g_strlcpy(st->fasten.tool_name, kLongNames[0], sizeof st->fasten.tool_name);
  st->fasten.preset = 2;
  st->fasten.screws = 4;
  st->fasten.use_image = 1;
  g_strlcpy(st->fasten.image, "files/image/plate.png", sizeof st->fasten.image);
  tour::PlaceScrews(*st, 4);
  dev->StepCreateNew(STEP_MESSAGE);
  return RunJob(s);
}

Register imageView("ed1-operation", "image-view", "picture", [](Stage& s) { PictureJob(s); }, 650);

// A wipe to the right over the picture: "Back ?".
Register imageBack("ed1-operation", "image-view", "back-confirm", [](Stage& s) {
  PictureJob(s);
  s.driver.Drag({300, 400}, {900, 400});
}, 400);

// The tool box of an administrator over the home screen, tool current chosen.
void AdminBox(Stage& s, int32_t current) {
  tour::Home(s);
  auto dev = Application::Device();
  dev->AccessLevel = 1;
  dev->OnSetCurrTdx(current);
  auto box = Core::New<Page::TopDownBox>();
  s.root->PresentDialog(box);
  box->BeginModal();
  s.close = [] { test::ClearRegTools(); };
}

// The tool box of an administrator on eight tools of the four types this
// program knows, names as long as the table holds.
Register toolBox("ed1-operation", "top-down-box", "administrator", [](Stage& s) {
  Tools(2);
  AdminBox(s, 1);
});

// Names typed with the kit's marks, kept as typed: a tool, a job, a step and a code.
const char* const kMarkedTool = "T%2{x}";
const char* const kMarkedJob = "j%1^b";
const char* const kMarkedStep = "s%3^{y}";
const char* const kMarkedCode = "A%1^B";

// The marked tool registered alone; forgotten after the shot's own close.
void MarkedTool(Stage& s) {
  test::ClearRegTools();
  test::AddRegTool(test::RegTool(kMarkedTool, 2, 3));
  Application::Device()->OnSetCurrTdx(0);
  auto close = s.close;
  s.close = [close] {
    if (close) close();
    test::ClearRegTools();
  };
}

Register namesWithJob("ed1-names-as-stored", "with-job", "running", [](Stage& s) {
  Workplace(s);
  MarkedTool(s);
  auto dev = Application::Device();
  dev->JobCreateNew(Core::S(kMarkedJob));
  dev->JobLoad(0);
  dev->StepCreateNew(STEP_FASTENING);
  dev->SetStepName(0, Core::S(kMarkedStep));
  dev->SetFastenToolName(0, Core::S(kMarkedTool));
  dev->SetFastenNoScrews(0, 4);
  RunJob(s)->OnSetFullScreenMode(false);
}, 400);

Register namesWithoutJob("ed1-names-as-stored", "without-job", "result", [](Stage& s) {
  Columns(false, {&SettingLog_t::tool_name, &SettingLog_t::barcode, &SettingLog_t::status});
  setting.operation.barcode_if = 1;
  Open(s);
  MarkedTool(s);
  toolsim::Result r;
  r.status = 1;
  r.barcode = kMarkedCode;
  Result(s, 0, r, kMarkedTool);
});

Register namesToolBox("ed1-names-as-stored", "top-down-box", "tools", [](Stage& s) {
  test::ClearRegTools();
  test::AddRegTool(test::RegTool(kMarkedTool, 2, 3));
  test::AddRegTool(test::RegTool("K2", 2, 3));
  AdminBox(s, 0);
});

Register notice("ed1-tools", "do-not-support", "notice", [](Stage& s) {
  auto page = Core::New<ed1::DoNotSupport>();
  page->SetBounds({0, 100, 1280, 800});
  s.screen->Add(page);
});

}  // namespace

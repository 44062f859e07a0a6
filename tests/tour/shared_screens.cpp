// The tool and job screens that both programs' tours open, each with its
// tables and files as the shots need them.
#include <glib.h>

#include <cstring>

#include "gui/application/device.hpp"
#include "native/job.h"
#include "native/tools.h"
#include "native/usb.h"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/pages.hpp"

namespace tour {

// Registered tools (count of them) and the available ones.
void ToolTables(int registered, int available) {
  test::ClearRegTools();
  const char* names[8] = {"Front door left", "Front door right", "Tailgate",  "Hood",
                          "Roof rail",       "Seat frame",       "Dashboard", "Mirror"};
  for (int i = 0; i < registered; i++) {
    RegTool_t t = test::RegTool(names[i], uint8_t(1 + i % 6), 3);
    snprintf(t.reportedName, sizeof t.reportedName, "A1B2C3%02d", i);
    t.modelNumber = 3200 + i;
    test::AddRegTool(t);
  }
  g_mutex_lock(&discoTools.mutex);
  g_array_set_size(discoTools.array, 0);
  for (int i = 0; i < available; i++) {
    DiscoTool_t d{};
    snprintf(d.info.name, sizeof d.info.name, "Z9Y8X7%02d", i);
    d.info.modelType = uint8_t(2 + i % 3);
    d.info.modelNumber = 1500 + i;
    g_array_append_val(discoTools.array, d);
  }
  g_mutex_unlock(&discoTools.mutex);
}

Core::Ref<Page::EditToolList> ToolListEditor(Stage& s, int registered, int available) {
  ToolTables(registered, available);
  auto page = Core::New<Page::EditToolList>();
  s.root->PresentDialog(page);
  page->BeginModal();
  return page;
}

void TapRow(Stage& s, Core::VerticalList& list, int row, int32_t x) {
  Core::Rect r = list.GetItemRect(row);
  test::Touch(s.driver, {x, (r.y1 + r.y2) / 2});
}

Core::Ref<Page::EditToolList> LongNamedToolList(Stage& s) {
  auto page = ToolListEditor(s, 0, 1);
  test::AddLongNamedTools();
  page->RefreshRegtools();
  TapRow(s, *page->RegList, 1, 150);
  s.close = [] { test::ClearRegTools(); };
  return page;
}

void RenameTyped(Stage& s, const char16_t* name) {
  auto page = ToolListEditor(s, 3, 0);
  TapRow(s, *page->RegList, 0, 355);
  page->Keypad->OnSetString(name);
  test::TouchView(s.driver, *page->Keypad->EnterKey);
}

// The pop-up as the root object opens it, over its scrim and the screen
// beneath: the home screen, the root object's first.
Core::Ref<Page::Network> NetworkPage(Stage& s, uint16_t dhcp, bool security) {
  Home(s);
  TtyNetInfo_t& n = tty_netinfo;
  n = TtyNetInfo_t{};
  n.wifi = 1;
  n.dhcp = dhcp;
  const uint16_t addr[12] = {192, 168, 0, 50, 255, 255, 255, 0, 192, 168, 0, 1};
  memcpy(n.ip, addr, sizeof n.ip);
  memcpy(n.netmask, addr + 4, sizeof n.netmask);
  memcpy(n.gateway, addr + 8, sizeof n.gateway);
  n.port = 5000;
  strcpy(n.ssid, "Line-3 tools");
  strcpy(n.passwd, "secret-pass");
  n.country = security ? 2 : 1;
  auto page = Core::New<Page::Network>();
  page->Backdrop = Core::New<Unit::Scrim>();
  if (security) page->ShowSecurity();
  s.root->PresentDialog(page->Backdrop);
  s.root->PresentDialog(page);
  page->BeginModal();
  return page;
}

// A working folder of its own with the job folder, and two registered tools.
std::shared_ptr<test::TempDir> JobFolder() {
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents("files/job", 0755);
  job_free();
  load_job();
  test::ClearRegTools();
  for (const char* name : {"Front door left", "Tailgate"}) test::AddRegTool(test::RegTool(name, 2, 3));
  return dir;
}

// Jobs named as on a line, with steps; the last one is loaded afterwards.
void Jobs(int count) {
  auto dev = Application::Device();
  const char* const names[] = {"Front door assembly", "Rear door assembly", "Tailgate hinge",     "Dashboard",
                               "Seat frame left",     "Seat frame right",   "Mirror bracket",     "Wheel arch liner",
                               "Bumper support",      "Roof rail",          "Battery tray",       "Engine cover"};
  for (int i = 0; i < count; i++) {
    dev->JobCreateNew(Core::S(names[i % 12]) + (i < 12 ? u"" : Core::FromInt(i)));
    dev->JobLoad(i);
    for (int k = 0; k < 1 + i % 4; k++) {
      dev->StepCreateNew(0);
      dev->SetFastenNoScrews(k, 2 + (i + k) % 5);
    }
    dev->StepCreateNew(3);
    dev->JobSave(i);
  }
  job_free();
}

Core::Ref<Page::JobManager> JobManagerScreen(Stage& s, std::shared_ptr<test::TempDir> dir) {
  auto jm = Core::New<Page::JobManager>();
  s.root->PresentDialog(jm);
  s.close = [dir, jm]() mutable {
    jm->Popups.CloseAll();
    if (jm->StepEditor) jm->StepEditor->Popups.CloseAll();
    jm.reset();
    job_free();
    dir.reset();
  };
  return jm;
}

// The step editor on a job with one step of each kind, the step of kind shown.
Core::Ref<Page::StepEditor> StepScreen(Stage& s, int kind) {
  auto dir = JobFolder();
  Jobs(1);
  auto dev = Application::Device();
  dev->JobLoad(0);
  dev->SetFastenToolName(0, u"Front door left");
  dev->SetFastenPresetNo(0, 4);
  for (int k = 1; k <= 4; k++) dev->StepCreateNew(k);
  dev->SetStepName(2, u"Clamp the panel");
  dev->JobSave(0);
  auto jm = JobManagerScreen(s, dir);
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
  auto se = jm->StepEditor;
  // Steps in the job's order: fastening, delay, input, output, delay, message.
  const int rowOfKind[5] = {0, 2, 3, 4, 5};
  se->List->SetSelectedItem(rowOfKind[kind]);
  se->SwitchEditDialog(kind);
  return se;
}

Core::Ref<Page::JobManager> LongNamedJobs(Stage& s, const std::vector<Core::String>& names) {
  auto dir = JobFolder();
  auto dev = Application::Device();
  for (int i = 0; i < (int)names.size(); i++) {
    dev->JobCreateNew(names[(size_t)i]);
    dev->JobLoad(i);
    for (int k = 0; k < (i == 1 ? 255 : 3); k++) dev->StepCreateNew(0);
    dev->JobSave(i);
  }
  job_free();
  auto jm = JobManagerScreen(s, dir);
  jm->List->SetSelectedItem(1);
  return jm;
}

}  // namespace tour

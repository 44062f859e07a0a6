// Names, codes and tool names holding "%", "^" and "{}" as they are kept: the
// job screen, its history, the job barcode table with its editor, the step
// editor and the tool box.
#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "gui/application/device.hpp"
#include "gui/page/job/barcode.hpp"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/current_policies.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "native/operation.h"
#include "native/tools.h"
#include "tests/support/gpio.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// Each name holds printf and brace characters. A path that treated a kept name as format or markup
// text would show it altered.
const char* const kJob = "j%1^b {line 2}";
const char* const kStep = "s%3^c {x}";
const char* const kTool = "T%2{x}";
const char* const kCode = "A%1^B{clr1}";

// A working folder with a test root, the job "j%1^b .." of a fastening step by
// the tool "T%2{x}" (current), and the scanned code; gone when the shot closes.
struct Workplace {
  test::TempDir dir;
  Workplace() {
    // The GPIO files and the QTD_ROOT variable come before the job and barcode stores are loaded.
    // The fetch list is cleared so the history holds only what a shot appends.
    test::MakeGpioFiles(dir / "root", true);
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    Barcode_Load();
    clear_fet();
    test::ClearRegTools();
    RegTool_t t = test::RegTool(kTool, 2, 3);
    g_strlcpy(t.reportedName, "A%1B2^C3", sizeof t.reportedName);
    t.modelNumber = 3201;
    test::AddRegTool(t);
    auto dev = Application::Device();
    // The one tool is made current, and the job's fastening step names it.
    dev->OnSetCurrTdx(0);
    dev->JobCreateNew(Core::S(kJob));
    dev->JobLoad(0);
    dev->StepCreateNew(STEP_FASTENING);
    dev->SetStepName(0, Core::S(kStep));
    dev->SetFastenToolName(0, Core::S(kTool));
    dev->SetFastenNoScrews(0, 4);
    // A message step follows the fastening step, and the job is saved and freed, so screens load
    // it from disk as index 0.
    dev->StepCreateNew(STEP_MESSAGE);
    dev->JobSave(0);
    dev->JobFree();
    Barcode_SetCurrCode(kCode);
  }
  // Teardown clears the code, the fetch list, the loaded job, the barcodes and the tools, then
  // unsets QTD_ROOT. The TempDir member is destroyed after this body, so the files go last.
  ~Workplace() {
    Barcode_SetCurrCode("");
    clear_fet();
    job_free();
    Barcode_Load();
    test::ClearRegTools();
    unsetenv("QTD_ROOT");
  }
};

std::shared_ptr<Workplace> Place(Stage& s) {
  auto place = std::make_shared<Workplace>();
  // The close hook holds the only long-lived reference. Replacing the hook without carrying place
  // along would end the Workplace early.
  s.close = [place]() mutable { place.reset(); };
  return place;
}

Ref<Page::OperationWithJob> JobScreen(Stage& s) {
  auto page = Core::New<Page::OperationWithJob>(Page::CurrentWithJobPolicy());
  s.root->PresentDialog(page);
  // Index 0 is the one job Workplace saved; 100 ms lets the screen fill in.
  page->JobLoad(0);
  s.driver.RunFor(100);
  return page;
}

Register jobScreen("names", "as-stored", "job-screen", [](Stage& s) {
  Place(s);
  JobScreen(s);
});

Register history("names", "as-stored", "job-history", [](Stage& s) {
  Place(s);
  FetItem_t item;
  // The record is zeroed first, so fields not set here stay 0. The four names and the code are
  // copied in with their stored characters.
  memset(&item, 0, sizeof item);
  item.kind = 2;
  g_strlcpy(item.time, "2026-12-14 10:00:00", sizeof item.time);
  g_strlcpy(item.job_name, kJob, sizeof item.job_name);
  g_strlcpy(item.step_name, kStep, sizeof item.step_name);
  g_strlcpy(item.barcode, kCode, sizeof item.barcode);
  g_strlcpy(item.tool_name, kTool, sizeof item.tool_name);
  item.values[FET_STATUS] = 1;
  item.values[FET_CTORQUE] = 1246;
  fet_append(&item);
  auto dev = Application::Device();
  // All four log columns are turned on so every stored name appears in the history that OnLogSlot
  // opens.
  dev->OnSetLogJobName(true);
  dev->OnSetLogStepName(true);
  dev->OnSetLogBarcode(true);
  dev->OnSetLogToolname(true);
  JobScreen(s)->OnLogSlot(nullptr);
});

Register barcodeEditor("names", "as-stored", "job-barcode-editor", [](Stage& s) {
  Place(s);
  auto dev = Application::Device();
  dev->BarcodeAddJob(8, Core::S(kCode), 0, 0, 0, Core::S(kJob));
  // A second entry whose code starts with braces and ends in "%".
  dev->BarcodeAddJob(8, u"{x}50%", 1, 2, 4, Core::S(kJob));
  auto table = Core::New<Page::Barcode>();
  s.root->PresentDialog(table);
  // One pass of the driver lets the table fill its list before row 0 is selected.
  s.driver.Pass();
  table->List->SetSelectedItem(0);
  table->PresentBarcodeEditor(u"", 0);
});

Register barcodeTable("names", "as-stored", "job-barcode-table", [](Stage& s) {
  Place(s);
  auto dev = Application::Device();
  dev->BarcodeAddJob(8, Core::S(kCode), 0, 0, 0, Core::S(kJob));
  // Here the second entry's job name holds "%%".
  dev->BarcodeAddJob(8, u"{x}50%", 1, 2, 4, u"x%%y");
  auto table = Core::New<Page::Barcode>();
  s.root->PresentDialog(table);
});

Register stepEditor("names", "as-stored", "step-editor", [](Stage& s) {
  auto place = Place(s);
  // The job manager gets no folder; resetting its null pointer at close does nothing.
  auto jm = tour::JobManagerScreen(s, nullptr);
  // The earlier close is captured by value and run first, closing the pop-ups and freeing the job
  // before the Workplace is torn down.
  s.close = [place, close = s.close]() mutable {
    close();
    place.reset();
  };
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
  jm->StepEditor->List->SetSelectedItem(0);
  jm->StepEditor->SwitchEditDialog(0);
});

Register toolBox("names", "as-stored", "tool-box", [](Stage& s) {
  auto place = Place(s);
  s.close = [place]() mutable {
    // The access level is put back to 0 before the Workplace goes; it is raised to 1 only after
    // the home screen is built.
    Application::Device()->AccessLevel = 0;
    place.reset();
  };
  tour::Home(s);
  auto dev = Application::Device();
  dev->AccessLevel = 1;
  auto box = Core::New<Page::TopDownBox>();
  s.root->PresentDialog(box);
  box->BeginModal();
});

}  // namespace

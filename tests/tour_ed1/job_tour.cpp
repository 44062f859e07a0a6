// The earlier edition's job screens: names of up to 127 characters in the
// list, and the refusals of a slash and of another job's name; the job
// barcode page and the delay editor's barcode box.
#include "gui/application/device.hpp"
#include "gui/page/job/barcode.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "tests/support/entry.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// The job manager on two jobs, the name dialog of action for row 0 with
// name typed and OK tapped.
void Refused(Stage& s, void (Page::JobManager::*action)(Core::Object*), const char16_t* name) {
  auto dir = tour::JobFolder();
  tour::Jobs(2);
  auto jm = tour::JobManagerScreen(s, dir);
  jm->List->SetSelectedItem(0);
  ((*jm).*action)(nullptr);
  jm->Popups.InputName->TextBox->OnSetString(name);
  jm->InputNameHandler(jm->Popups.InputName->OkButton.get());
}

Register copyTaken("ed1-job", "job-manager", "copy-name-taken",
                   [](Stage& s) { Refused(s, &Page::JobManager::CopySlot, u"Rear door assembly"); });

Register newSlash("ed1-job", "job-manager", "name-slash",
                  [](Stage& s) { Refused(s, &Page::JobManager::NewSlot, u"Front door/left"); });

// Names of 127 characters, one of blanks only, and a job of 255 steps.
Register longNames("ed1-job", "job-manager", "long-names", [](Stage& s) {
  tour::LongNamedJobs(s, {Core::String(127, u'W'), u"Rear door right assembly line B2 " + Core::String(94, u'x'),
                          u"   ", u"Tailgate hinge #2 (left) 100%"});
});

Register stepLimit("ed1-job", "step-editor", "step-limit", [](Stage& s) {
  auto se = tour::StepScreen(s, 0);
  auto dev = Application::Device();
  while (dev->GetStepsLen() < Page::StepEditor::kStepLimit) dev->StepCreateNew(0);
  se->RefreshSteps();
  se->List->SetSelectedItem(0);
  se->CopySlot(nullptr);
});

// A job name and step names of 127 characters, marks among them.
Register stepLongNames("ed1-job", "step-editor", "long-names", [](Stage& s) {
  auto dir = tour::JobFolder();
  auto dev = Application::Device();
  dev->JobCreateNew(u"100% ^checked~ " + Core::String(112, u'W'));
  dev->JobLoad(0);
  for (int k = 0; k < 3; k++) dev->StepCreateNew(k);
  dev->SetStepName(0, u"Torque 100% " + Core::String(115, u'W'));
  dev->SetStepName(1, u"   ");
  dev->JobSave(0);
  job_free();
  auto jm = tour::JobManagerScreen(s, dir);
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
});

// The job manager on dir with its "Barcode" tapped: the job barcode table,
// read again from its file when the shot closes.
Core::Ref<Page::Barcode> JobBarcodes(Stage& s, std::shared_ptr<test::TempDir> dir) {
  auto jm = tour::JobManagerScreen(s, dir);
  auto closeJobs = s.close;
  s.close = [closeJobs] {
    closeJobs();
    Barcode_Load();
  };
  s.driver.TapText("Barcode");
  return jm->Barcode;
}

// The job barcode page as the job manager's "Barcode" opens it, its rules
// with codes of 32 characters and job names as long as they are kept.
Core::Ref<Page::Barcode> FilledJobBarcodes(Stage& s) {
  auto dir = tour::JobFolder();
  Barcode_Load();
  auto dev = Application::Device();
  const Core::String longest = u"Rear door right assembly line B2 " + Core::String(94, u'x');
  dev->BarcodeAddJob(8, u"A7-2291-0042", 1, 4, 7, u"Front door assembly");
  dev->BarcodeAddJob(8, Core::String(32, u'W'), 0, 0, 0, longest);
  dev->BarcodeAddJob(8, u"0123456789ABCDEFGHIJKLMNOPQRSTUV", 1, 25, 32, Core::String(127, u'W'));
  for (int i = 0; i < 8; i++)
    dev->BarcodeAddJob(8, u"SER-10" + Core::FromInt(i), 1, 1, 3, u"Series job " + Core::FromInt(i + 1));
  return JobBarcodes(s, dir);
}

Register jobBarcodes("ed1-job", "barcode", "filled", [](Stage& s) {
  if (auto t = FilledJobBarcodes(s)) t->List->SetSelectedItem(1);
});

// "Select All" tapped: every rule ticked, the button offering to untick them.
Register jobBarcodesAll("ed1-job", "barcode", "select-all", [](Stage& s) {
  if (auto t = FilledJobBarcodes(s)) test::TouchView(s.driver, *t->Menu->Buttons[8]);
});

// A barcode delay: a code of 32 characters and the part of it the step
// compares, From and To at their largest.
Register delayBarcode("ed1-job", "step-editor", "delay-barcode", [](Stage& s) {
  auto se = tour::StepScreen(s, 3);
  auto& d = *se->Delay;
  d.OnSetDelayType(2);
  d.CodeBox->OnSetString(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  d.OnSetBarcodeRange(1);
  d.OnSetCodeSdx(25);
  d.FromBar->Value = 25;
  d.FromBar->UpdateViewState(0);
});

// Names typed with the kit's marks, kept as typed: a job, its step and the
// step's tool, and the job's barcode.
void MarkedJob() {
  auto dev = Application::Device();
  dev->JobCreateNew(u"j%1^b");
  dev->JobLoad(0);
  dev->StepCreateNew(STEP_FASTENING);
  dev->SetStepName(0, u"s%3^{y}");
  dev->SetFastenToolName(0, u"T%2{x}");
  dev->JobSave(0);
  job_free();
}

Register namesSteps("ed1-names-as-stored", "step-editor", "fastening", [](Stage& s) {
  auto dir = tour::JobFolder();
  MarkedJob();
  auto jm = tour::JobManagerScreen(s, dir);
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
  s.driver.RunUntilIdle();
  s.driver.Tap(Core::TestDriver::CenterOf(*jm->StepEditor->List->ViewForItem(0)));
});

// The job barcode table on the marked job's code.
Core::Ref<Page::Barcode> MarkedBarcodes(Stage& s) {
  auto dir = tour::JobFolder();
  MarkedJob();
  Barcode_Load();
  Application::Device()->BarcodeAddJob(8, u"A%1^B", 0, 0, 0, u"j%1^b");
  return JobBarcodes(s, dir);
}

Register namesBarcodes("ed1-names-as-stored", "job-barcode", "table", [](Stage& s) { MarkedBarcodes(s); });

Register namesBarcodeEditor("ed1-names-as-stored", "job-barcode", "editor", [](Stage& s) {
  auto table = MarkedBarcodes(s);
  table->List->SetSelectedItem(0);
  table->EditSlot(nullptr);
});

}  // namespace

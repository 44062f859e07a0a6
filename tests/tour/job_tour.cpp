// The job manager, the step editor and its five step editors.
#include <memory>
#include <vector>

#include "gui/application/device.hpp"
#include "gui/application/extern_bitmap.hpp"
#include "gui/page/job/job_manager.hpp"
#include "native/job.h"
#include "native/tools.h"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"
#include "tests/tour/work_plate.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// Unlike the "jobs" shot, no Jobs call follows JobFolder here, so the manager opens with no jobs
// made by the tour.
Register empty("job", "job-manager", "empty", [](Stage& s) { tour::JobManagerScreen(s, tour::JobFolder()); });

Register jobs("job", "job-manager", "jobs", [](Stage& s) {
  auto dir = tour::JobFolder();
  // The twelve jobs are made before JobManagerScreen presents the page, so its list already holds
  // them when it is first drawn.
  tour::Jobs(12);
  auto jm = tour::JobManagerScreen(s, dir);
  // Index 2 is the third row, so the shot shows a selected row below the top of the list.
  jm->List->SetSelectedItem(2);
});

// Names as long as the tables hold them, and a job of 255 steps.
Register longNames("job", "job-manager", "long-names", [](Stage& s) {
  // The first, second and third names are each 32 characters; the third is all W, the widest
  // letter, to show how the table copes with wide text.
  tour::LongNamedJobs(s, {u"Rear door right assembly line B2", u"Rear door right assembly line B3",
                          u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", u"Tailgate hinge"});
});

Register longStepNames("job", "step-editor", "long-names", [](Stage& s) {
  auto dir = tour::JobFolder();
  // The registered tool's name is 32 characters; step 0 later names this same tool, so the
  // fastening editor shows it at full length.
  test::AddRegTool(test::RegTool("Front door left lower hinge bolt", 2, 3));
  auto dev = Application::Device();
  // The job is created and then loaded as index 0, so the step calls that follow act on it.
  dev->JobCreateNew(u"Rear door right assembly line B2");
  dev->JobLoad(0);
  // StepCreateNew takes a step kind; k from 0 to 4 gives one step of each of the five kinds, which
  // is the order StepScreen(s, 0..4) opens below.
  for (int k = 0; k < 5; k++) dev->StepCreateNew(k);
  dev->SetFastenToolName(0, u"Front door left lower hinge bolt");
  // Preset 15 is set on step 0, the fastening step named above.
  dev->SetFastenPresetNo(0, 15);
  dev->SetStepName(0, u"Tighten the lower hinge bolts #4");
  // The second step's name is a run of W only, the widest letter.
  dev->SetStepName(1, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  // The job is saved before the manager is built, so the manager reads the long names back from
  // the job folder.
  dev->JobSave(0);
  auto jm = tour::JobManagerScreen(s, dir);
  jm->List->SetSelectedItem(0);
  // EditSlot opens the step editor on the job selected in the list; it is passed a null sender.
  jm->EditSlot(nullptr);
  jm->StepEditor->List->SetSelectedItem(0);
  // SwitchEditDialog(0) shows the editor of the selected step 0, the fastening step.
  jm->StepEditor->SwitchEditDialog(0);
});

Register refused("job", "job-manager", "name-refused", [](Stage& s) {
  auto dir = tour::JobFolder();
  tour::Jobs(2);
  auto jm = tour::JobManagerScreen(s, dir);
  // NewSlot opens the name pop-up; the text is then written into its box and accepted through the
  // same handler the OK button calls, with that button as sender.
  jm->NewSlot(nullptr);
  jm->Popups.InputName->TextBox->OnSetString(u"Front door assembly");
  jm->InputNameHandler(jm->Popups.InputName->OkButton.get());
});

// Every character refused shows in the message, "%" and "^" among them.
Register refusedSpecial("job", "job-manager", "name-refused-special-characters", [](Stage& s) {
  auto jm = tour::JobManagerScreen(s, tour::JobFolder());
  jm->NewSlot(nullptr);
  // The name holds "#", one character the name check turns down.
  jm->Popups.InputName->TextBox->OnSetString(u"Door #2");
  jm->InputNameHandler(jm->Popups.InputName->OkButton.get());
});

Register limit("job", "job-manager", "job-limit", [](Stage& s) {
  auto jm = tour::JobManagerScreen(s, tour::JobFolder());
  // The error dialog is opened directly with its text, not by making jobs up to the limit.
  jm->OpenDialog1(u"Error", u"Job limit exceeded.");
});

Register backup("job", "job-manager", "backup-manager", [](Stage& s) {
  auto dir = tour::JobFolder();
  tour::Jobs(3);
  auto jm = tour::JobManagerScreen(s, dir);
  auto dev = Application::Device();
  // Pending counts are set on the device before the backup manager opens, so it shows 3 and 12
  // waiting results.
  dev->PendingResults[0] = 3;
  dev->PendingResults[1] = 12;
  jm->Results->OpenBackupManager();
  auto close = s.close;
  // The stage's earlier close is kept and run last, after the manager is dismissed and the pending
  // event is cleared, so the tour's own clean-up still happens.
  s.close = [jm, close] {
    jm->Results->DismissManager();
    Application::Device()->ClearNoPendingEvent();
    close();
  };
});

// The job manager's name dialogs and its confirmation, as its buttons open them.
tour::SlotShots<Page::JobManager> managerPopups(
    "job", "job-manager",
    [](Stage& s) {
      auto dir = tour::JobFolder();
      tour::Jobs(3);
      auto jm = tour::JobManagerScreen(s, dir);
      // Row 1 is selected before any button runs, so copy, rename and delete each have a job to
      // act on.
      jm->List->SetSelectedItem(1);
      return jm;
    },
    {{"add-name", &Page::JobManager::NewSlot},
     {"copy-name", &Page::JobManager::CopySlot},
     {"rename", &Page::JobManager::RenameSlot},
     {"delete-confirm", &Page::JobManager::DeleteSlot}});

Register fastening("job", "step-editor", "fastening", [](Stage& s) { tour::StepScreen(s, 0); });
Register input("job", "step-editor", "input", [](Stage& s) {
  auto se = tour::StepScreen(s, 1);
  // The device setting is changed after the editor opened, so Refresh is needed for the input
  // editor to read it back.
  Application::Device()->SetSysInputFunc(0, 3);
  se->Input->Refresh();
  // Rows 3 and 12 are enabled to show lit rows both near the top and further down the table.
  se->Input->Row(3)->OnSetEnable(true);
  se->Input->Row(12)->OnSetEnable(true);
});
Register output("job", "step-editor", "output", [](Stage& s) {
  auto se = tour::StepScreen(s, 2);
  se->Output->Row(1)->OnSetEnable(true);
  // Rows 1 and 9 are given type 0 and type 1, so both output types show at once.
  se->Output->Row(1)->OnSetType(0);
  se->Output->Row(9)->OnSetEnable(true);
  se->Output->Row(9)->OnSetType(1);
});
Register delay("job", "step-editor", "delay-barcode", [](Stage& s) {
  auto se = tour::StepScreen(s, 3);
  // Delay type 2 is the barcode kind, the one that shows the code box and its range controls.
  se->Delay->OnSetDelayType(2);
  se->Delay->CodeBox->OnSetString(u"LOT-2024-0815");
  se->Delay->OnSetBarcodeRange(1);
  se->Delay->OnSetCodeSdx(5);
  // The bar's Value is written directly; UpdateViewState(0) is then called on it so it is drawn
  // with that value.
  se->Delay->FromBar->Value = 5;
  se->Delay->FromBar->UpdateViewState(0);
});
// The same step 3 as the barcode shot, left at the delay type it was created with.
Register delayTime("job", "step-editor", "delay-time", [](Stage& s) { tour::StepScreen(s, 3); });
Register message("job", "step-editor", "message", [](Stage& s) {
  auto se = tour::StepScreen(s, 4);
  se->Message->Lines[0]->OnSetString(u"Check the seal");
  se->Message->Lines[1]->OnSetString(u"before closing the door");
});
// One screw mark: centre and radius, copied by ScrewPositions into a ScrewPosData.
struct Placed {
  int32_t x, y, radius;
};

// The screw-position screen of the fastening step, opened by its step editor:
// a step of that many screws, the first ones placed.
void ScrewPositions(Stage& s, Ref<Page::StepEditor> se, int32_t screws, const std::vector<Placed>& placed) {
  auto dev = Application::Device();
  // The step's screw count is set apart from the placed list, so a step can have more screws than
  // marks, as in the three-screw, two-placed shot.
  dev->SetFastenNoScrews(0, screws);
  auto data = Core::New<Unit::StepFastenData>();
  // Every Pos slot gets a fresh ScrewPosData, so the screws without a mark still have an entry,
  // left with Enabled unset.
  for (auto& p : data->Pos) p = Core::New<Unit::ScrewPosData>();
  // placed must hold no more entries than data->Pos has slots, since each index is used directly.
  for (size_t i = 0; i < placed.size(); i++) {
    auto& p = *data->Pos[i];
    p.Enabled = true;
    p.X = placed[i].x;
    p.Y = placed[i].y;
    p.Radius = placed[i].radius;
    // Each mark has line width 5 and three colours: yellow, green and red in RGBA order.
    p.Width = 5;
    p.Color1 = Unit::RGBA(255, 255, 0);
    p.Color2 = Unit::RGBA(0, 255, 0);
    p.Color3 = Unit::RGBA(255, 0, 0);
  }
  // The positions are saved for step 0 before the screen opens, so it reads them back on opening.
  dev->SaveScrewPos(0, data);
  // The fastening editor is pointed at step 0 before OpenScrewPosition(0) opens the screen for it.
  se->Fastening->OnSetSdx(0);
  se->Fastening->OpenScrewPosition(0);
  auto close = s.close;
  // On close the blink timer is stopped first, and only while the screw-position screen is still
  // open, then the screen is closed and the earlier close runs.
  s.close = [se, close] {
    if (se->Fastening->ScrewPosition) se->Fastening->ScrewPosition->Tuner->BlinkTimer->SetEnabled(false);
    se->Fastening->CloseScrewPosition(nullptr);
    close();
  };
}

// The screw positions of a step with three screws, two placed.
Register screws("job", "screw-position", "placed", [](Stage& s) {
  // Screw 3 gets no mark; the two placed are centred at (180, 220) with radius 30 and (420, 560)
  // with radius 50.
  ScrewPositions(s, tour::StepScreen(s, 0), 3, {{180, 220, 30}, {420, 560, 50}});
}, 200);

// Four screws on the holes of the work piece's picture, where the job-mode
// operation screen shows them.
Ref<Page::StepEditor> ScrewsOnPicture(Stage& s) {
  auto se = tour::StepScreen(s, 0);
  // The image loader is installed before the picture is written and named, so the screw-position
  // screen can draw it.
  Application::InstallImageLoader();
  g_mkdir_with_parents("files/image", 0755);
  tour::WorkPicture("files/image/plate.png");
  // The picture's path is set on step 0, the fastening step, and is relative to the working folder
  // made above.
  Application::Device()->SetFastenImgFilename(0, u"files/image/plate.png");
  std::vector<Placed> holes;
  // Each hole in kHoles gives its x and y, with a fixed radius of 30.
  for (auto& h : tour::kHoles) holes.push_back({h[0], h[1], 30});
  ScrewPositions(s, se, 4, holes);
  return se;
}

Register screwsPicture("job", "screw-position", "picture", [](Stage& s) { ScrewsOnPicture(s); }, 200);

// The picture chosen in the file browser, opened over the whole screen.
Register screwsBrowser("job", "screw-position", "picture-browser", [](Stage& s) {
  auto se = ScrewsOnPicture(s);
  // A second folder and a second picture are added, so the browser lists more than plate.png.
  g_mkdir_with_parents("files/image/Front door assembly line 2 left", 0755);
  tour::WorkPicture("files/image/Front door assembly left side 12.png");
  auto tuner = se->Fastening->ScrewPosition->Tuner;
  // The browser is opened by a tap at the middle of the image button, as a user would open it.
  s.driver.Tap(Core::TestDriver::CenterOf(*tuner->ImageButton));
  auto close = s.close;
  s.close = [tuner, close] {
    // The browser is cancelled only when it is still open; its cancel button is passed as sender.
    if (tuner->Browser) tuner->CloseBrowser(tuner->Browser->CancelButton.get());
    close();
  };
}, 200);

Register messageBrowser("job", "step-editor", "message-picture", [](Stage& s) {
  auto se = tour::StepScreen(s, 4);
  // A sub-folder is made before the browser opens, so it lists a folder entry.
  g_mkdir_with_parents("files/image/line 2", 0755);
  se->Message->OpenBrowser();
  auto close = s.close;
  s.close = [se, close] {
    if (se->Message->Browser) se->Message->CloseBrowser(se->Message->Browser->CancelButton.get());
    close();
  };
});

// The step editor's other pop-ups: the step's name and leaving the editor.
tour::SlotShots<Page::StepEditor> editorPopups("job", "step-editor", [](Stage& s) { return tour::StepScreen(s, 0); },
                                               {{"rename", &Page::StepEditor::RenameSlot},
                                                {"confirm-cancel", &Page::StepEditor::CancelSlot},
                                                {"confirm-save", &Page::StepEditor::SaveSlot}});

Register stepNameEmpty("job", "step-editor", "rename-empty", [](Stage& s) {
  auto se = tour::StepScreen(s, 0);
  se->RenameSlot(nullptr);
  // An empty string is accepted through the OK handler to show how an empty step name is answered.
  se->Popups.InputName->TextBox->OnSetString(u"");
  se->InputNameHandler(se->Popups.InputName->OkButton.get());
});

Register stepLimit("job", "step-editor", "step-limit", [](Stage& s) {
  // The error dialog is opened directly with its text, not by making steps up to the limit.
  tour::StepScreen(s, 0)->OpenDialog1(u"Error", u"Step limit exceeded.");
});

Register stepSaveFailed("job", "step-editor", "save-failed", [](Stage& s) {
  tour::StepScreen(s, 0)->OpenDialog1(u"Error", u"Failed to save.");
});

Register stepDelete("job", "step-editor", "confirm-delete", [](Stage& s) {
  auto se = tour::StepScreen(s, 0);
  // DeleteSlot opens the delete confirmation for the step at hand; it is passed a null sender.
  se->DeleteSlot(nullptr);
});

}  // namespace

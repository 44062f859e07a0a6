/*
 * Builds the job rule editor: the shared views at 990 by 600 with the second box ending at 485,
 * then the job label, a display-only job box and a "..." button. The button opens a job picker
 * over the root, one at a time. The picker's selection and its Cancel both close it, and a
 * selected job's name goes into the job box.
 */
#include "gui/page/job/barcode_editor_job.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void BarcodeEditorJob::Init() {
  auto self = SelfAs<BarcodeEditorJob>();
  Build(990, 600, 485, {710, 525, 830, 570}, {845, 525, 965, 570});
  // The label in a smaller font than the other labels: in theirs it does not fit its place.
  Views::PutText(*this, {40, 410, 195, 460}, "JobLabel", "Job selection   :", Resources::FontN22(), Palette::Ink,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  JobBox = Core::Put<Unit::TextBoxRound>(*this, {195, 405, 855, 465}, "JobBox");
  JobBox->OnSetDisplayOnly();  // the job is chosen with "..."
  JobBox->AsIs = true;
  JobButton = Core::Put<Unit::ButtonRect>(*this, {865, 410, 950, 460}, "JobButton");
  JobButton->OnSetLabel(u"...");
  JobButton->OnRelease = Core::Slot(self, &BarcodeEditorJob::OpenSelectJob);
}

void BarcodeEditorJob::OpenSelectJob(Core::Object*) {
  // A second press while the picker is open is ignored.
  if (SelectJob) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<BarcodeEditorJob>();
  SelectJob = Core::New<Unit::SelectJob>();
  SelectJob->OnSelect = Core::Slot(self, &BarcodeEditorJob::CloseSelectJob);
  SelectJob->CancelButton->OnActivate = Core::Slot(self, &BarcodeEditorJob::CloseSelectJob);
  SelectJob->Open(*root);
}

void BarcodeEditorJob::CloseSelectJob(Core::Object*) {
  if (!SelectJob) return;
  Application::Device()->SoundTap();
  // SelectJob is cleared before Close, so a second call through the other slot returns early.
  // Closing without a selection leaves the job box unchanged.
  auto picker = SelectJob;
  SelectJob.reset();
  if (picker->List->SelectedItem() >= 0) JobBox->OnSetString(picker->ChosenName());
  picker->Close();
}

}  // namespace Page

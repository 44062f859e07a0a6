/*
 * Builds the job chooser on the ListSelector base, with columns taken from SelectJobItem::kCols, a
 * caption and a job-count text. RefreshJobs sets the row count and the count text from the device
 * when Init runs. OnLoadJobs fills each row with the job's name and its step and screw counts. A
 * release on the touch area goes straight to SelectTouched, which leaves the choice in the list's
 * selection that ChosenName reads back.
 */
#include "gui/unit/select_job.hpp"


#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr int32_t kRows = 6;
}  // namespace

void SelectJob::Init() {
  auto self = SelfAs<SelectJob>();
  const double* c = SelectJobItem::kCols;
  Build(920, 680, "Select job", 37,
        {{"No", c[0], c[1]}, {"Job Name", c[1], c[2]}, {"Steps", c[2], c[3]}, {"Screws", c[3], c[4]}}, 175, kRows);
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  Views::PutText(*this, {30, 85, 500, 125}, "Caption", "- Created Job List :", Resources::FontN25(), Palette::Ink, left);
  // The "10 ea" text is overwritten by the RefreshJobs call at the end of Init.
  CountText = Views::PutText(*this, {700, 85, 890, 125}, "Count", "10 ea", Resources::FontE25(), Palette::Ink,
                             Views::AlignHorzRight | Views::AlignVertCenter);
  List->SetItemClass<SelectJobItem>();
  List->OnLoadItem = Core::Slot(self, &SelectJob::OnLoadJobs);
  TouchArea->OnRelease = Core::Slot(self, &SelectJob::TouchHandler);
  RefreshJobs(nullptr);
}

void SelectJob::RefreshJobs(Core::Object*) {
  int32_t n = Application::Device()->GetJobsLen();
  SetRows(n);
  // For example, 7 jobs show "7 ea".
  CountText->SetString(Core::FromInt(n) + u" ea");
  List->InvalidateAll();
}

void SelectJob::OnLoadJobs(Core::Object*) {
  auto row = std::dynamic_pointer_cast<SelectJobItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  auto dev = Application::Device();
  int32_t steps = 0, screws = 0;
  dev->GetJobCounts(i, steps, screws);
  row->ShowJob(i, dev->GetJobNameJdx(i), steps, screws);
  row->SetSize({List->Bounds().W(), List->ItemHeight()});
}

void SelectJob::TouchHandler(Core::Object*) {
  SelectTouched();
}

Core::String SelectJob::ChosenName() const {
  int32_t i = List->SelectedItem();
  // The name is looked up again by index, so it is whatever job is stored at that row now.
  return i < 0 ? Core::String() : Application::Device()->GetJobNameJdx(i);
}

}  // namespace Unit

/*
 * Edits one output step. It is built like the input step editor, but each row also carries a Type,
 * the drive button, and a numeric box holds the impulse duration (0..5000). Refresh fetches step
 * Sdx, invalidates both lists so LoadRow refills them from Data, and shows the impulse. Save
 * collects every row and the parsed duration into one device write for Sdx. Set Sdx before Save.
 */
#include "gui/page/job/step_output.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr int32_t kRowHeight = 60;
constexpr int32_t kDefaultImpulseMs = 100;
}  // namespace

void StepOutput::Init() {
  SetBounds({0, 0, 760, 680});
  auto self = SelfAs<StepOutput>();
  Views::PutRect(*this, {0, 0, 760, 680}, "Background", Palette::Panel);
  Unit::PutTitledBox(*this, {10, 20, 750, 575}, "Output No");
  Unit::PutTitledBox(*this, {10, 590, 750, 670}, "Output setting");
  auto list = [&](Core::Rect r, const char* name, void (StepOutput::*load)(Core::Object*)) {
    auto l = Core::Put<Core::VerticalList>(*this, r, name);
    l->SetItemHeight(kRowHeight);
    l->SetItemClass<Unit::StepOutput>();
    l->OnLoadItem = Core::Slot(self, load);
    l->SetNoOfItems(8);
    // The impulse and high columns of the rows' drive buttons.
    for (int k = 0; k < 2; k++) {
      // One icon sits 40 px above each of the two right-hand button columns: k = 0 at x2 − 2W and
      // k = 1 at x2 − W.
      int32_t x = r.x2 - Unit::StepOutput::kCompactRadioW * (2 - k);
      Views::PutImage(*this, {x, r.y1 - 40, x + Unit::StepOutput::kCompactRadioW, r.y1}, std::string(name) + "Icon",
                      "BitmapCommonIcons40", 51 + k, Palette::Ink);
    }
    return l;
  };
  LeftList = list({45, 70, 385, 550}, "LeftList", &StepOutput::OnLoadLeft);
  RightList = list({385, 70, 725, 550}, "RightList", &StepOutput::OnLoadRight);
  Views::PutText(*this, {30, 600, 420, 660}, "DurationLabel", "Impulse signal duration (ms)   :", Resources::FontN25(),
                 Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  Duration = Core::Put<Unit::TextBoxRound>(*this, {430, 605, 730, 655}, "Duration");
  Duration->OnSetNumeric(true);
  Duration->Min = 0;
  Duration->Max = 5000;
  // The box shows 0 until Refresh puts the step's impulse in.
  Duration->OnSetString(u"0");
}

void StepOutput::LoadRow(Core::Object* sender, int32_t first) {
  // Called while the list is being made too: the sender is the list.
  auto* list = dynamic_cast<Core::VerticalList*>(sender);
  if (!list) return;
  auto row = std::dynamic_pointer_cast<Unit::StepOutput>(list->CurrentView);
  int32_t i = list->CurrentItem;
  if (!row || i < 0) return;
  int32_t no = first + i;
  // Without Data the row keeps its own enable state and type and only gets its layout.
  if (Data) {
    row->OnSetEnable(Data->Outputs[(size_t)no] != 0);
    row->OnSetType(Data->Values[(size_t)no]);
  }
  // The true flag is where this call differs from the input editor's.
  Unit::LoadIoRow(*row, *row->CheckBox, *row->NumberText, no, {list->Bounds().W(), kRowHeight}, true);
}

void StepOutput::OnLoadLeft(Core::Object* sender) { LoadRow(sender, 0); }
void StepOutput::OnLoadRight(Core::Object* sender) { LoadRow(sender, 8); }

Core::Ref<Unit::StepOutput> StepOutput::Row(int32_t no) const {
  if (no < 0 || no > 15) return nullptr;
  auto& list = no < 8 ? LeftList : RightList;
  // The number maps to a list and an item; for example, output 9 is item 1 of RightList.
  return std::dynamic_pointer_cast<Unit::StepOutput>(list->ViewForItem(no % 8));
}

void StepOutput::Refresh() {
  Data = Application::Device()->GetOutputStepData(Sdx);
  LeftList->InvalidateAll();
  RightList->InvalidateAll();
  Duration->OnSetString(Core::FromInt(Data->Impulse));
}

void StepOutput::OnSetSdx(int32_t sdx) {
  Sdx = sdx;
  Refresh();
}

void StepOutput::Save() {
  Unit::StepOutputData d;
  // Text that cannot be parsed is saved as 100 ms, not as the 0 shown at Init.
  d.Impulse = int32_t(Core::ParseInt(Duration->OnGetString(), kDefaultImpulseMs));
  for (int32_t no = 0; no < 16; no++) {
    auto row = Row(no);
    d.Outputs[(size_t)no] = row && row->Enable ? 1 : 0;
    // A row with no view is saved as disabled with type 0.
    d.Values[(size_t)no] = row ? row->Type : 0;
  }
  Application::Device()->SetOutputStepData("PageStepOutput_Save", Sdx, d);
}

}  // namespace Page

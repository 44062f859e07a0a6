/*
 * Edits one input step: two eight-row lists show inputs 0–7 and 8–15, and four radio buttons share
 * one outlet bound to Type. Refresh fetches step Sdx from the device and invalidates both lists,
 * so each row is refilled from Data through LoadRow. Save reads the rows' Enable flags and Type
 * back and writes them in one device call. OnSetSdx must run before Save, because Save writes into
 * whatever step Sdx names.
 */
#include "gui/page/job/step_input.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr int32_t kRowHeight = 60;
}  // namespace

void StepInput::Init() {
  SetBounds({0, 0, 760, 680});
  auto self = SelfAs<StepInput>();
  Views::PutRect(*this, {0, 0, 760, 680}, "Background", Palette::Panel);
  Unit::PutTitledBox(*this, {10, 20, 750, 550}, "Input No");
  Unit::PutTitledBox(*this, {10, 570, 750, 670}, "Input setting");
  // Both lists share the row height, the row class and the count of 8; only the load slot differs,
  // and that slot fixes the first input number.
  auto list = [&](Core::Rect r, const char* name, void (StepInput::*load)(Core::Object*)) {
    auto l = Core::Put<Core::VerticalList>(*this, r, name);
    l->SetItemHeight(kRowHeight);
    l->SetItemClass<Unit::StepInput>();
    l->OnLoadItem = Core::Slot(self, load);
    l->SetNoOfItems(8);
    return l;
  };
  LeftList = list({45, 50, 385, 530}, "LeftList", &StepInput::OnLoadLeft);
  RightList = list({385, 50, 725, 530}, "RightList", &StepInput::OnLoadRight);
  auto outlet = Core::MakeOutlet<int32_t>(self, "Type", &StepInput::OnGetType, &StepInput::OnSetType);
  const char* const labels[4] = {"   Active High", "   Active Low", "   Status High", "   Status Low"};
  for (int i = 0; i < 4; i++) {
    // Button i carries value i through the shared outlet and sits 183 px further right; for
    // example, i = 2 spans x 381..564.
    TypeButtons[(size_t)i] = Unit::PutRadio(*this, {15 + i * 183, 595, 198 + i * 183, 645}, labels[i], i, outlet);
    TypeButtons[(size_t)i]->LabelView()->SetFont(Resources::FontN22());
  }
}

void StepInput::LoadRow(Core::Object* sender, int32_t first) {
  // Called while the list is being made too: the sender is the list.
  auto* list = dynamic_cast<Core::VerticalList*>(sender);
  if (!list) return;
  auto row = std::dynamic_pointer_cast<Unit::StepInput>(list->CurrentView);
  int32_t i = list->CurrentItem;
  if (!row || i < 0) return;
  // The input number is the list offset plus the item; for example, item 3 of the right list is
  // input 11.
  int32_t no = first + i;
  // Before the first Refresh there is no Data, so the row keeps its own enable state and only gets
  // its layout.
  if (Data) row->OnSetEnable(Data->Inputs[(size_t)no] != 0);
  Unit::LoadIoRow(*row, *row->CheckBox, *row->NumberText, no, {list->Bounds().W(), kRowHeight}, false);
}

void StepInput::OnLoadLeft(Core::Object* sender) { LoadRow(sender, 0); }
void StepInput::OnLoadRight(Core::Object* sender) { LoadRow(sender, 8); }

Core::Ref<Unit::StepInput> StepInput::Row(int32_t no) const {
  if (no < 0 || no > 15) return nullptr;
  auto& list = no < 8 ? LeftList : RightList;
  // no % 8 picks the item within its list; for example, input 13 is item 5 of RightList.
  return std::dynamic_pointer_cast<Unit::StepInput>(list->ViewForItem(no % 8));
}

void StepInput::Refresh() {
  Data = Application::Device()->GetInputStepData(Sdx);
  LeftList->InvalidateAll();
  RightList->InvalidateAll();
  // Type is set directly and the observers are notified by name, because OnSetType stores without
  // notifying; this is how the radio buttons show the loaded mode.
  Type = Data->Mode;
  Core::NotifyObservers(this, "Type");
}

void StepInput::OnSetSdx(int32_t sdx) {
  Sdx = sdx;
  Refresh();
}

void StepInput::Save() {
  Unit::StepInputData d;
  for (int32_t no = 0; no < 16; no++) {
    auto row = Row(no);
    // A row with no view counts as disabled.
    d.Inputs[(size_t)no] = row && row->Enable ? 1 : 0;
  }
  d.Mode = Type;
  Application::Device()->SetInputStepData("PageStepInput_Save", Sdx, d);
}

}  // namespace Page

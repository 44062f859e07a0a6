/*
 * Shows the ten steps of the program chosen by Selector in one list. Refresh reads the ten
 * registers from Base() and reloads the list, and OnLoadItem fills each item on demand. A change
 * from a row's bar or from the row itself calls RefreshSlot, so the page reads the program again.
 */
#include "edition1/gui/page/params/param_multiseq.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/param_multiseq.hpp"

namespace ed1 {

void ParamMultiseq::Init() {
  FixedRegisterPage::Init();
  List = Core::Put<Core::VerticalList>(*Content, {30, 30, 1060, 630}, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<Unit::ParamMultiseq>();
  List->OnLoadItem = Core::Slot(SelfAs<ParamMultiseq>(), &ParamMultiseq::OnLoadItem);
  Selector = Core::Put<Unit::PageABSelector>(*this, {250, 670, 830, 720}, "Selector");
  Selector->OwnerSlot = RefreshSlot();
}

void ParamMultiseq::Refresh() {
  bool ok = ReadBlocks({{Base(), kSteps}});
  ShowRead(ok);
  if (ok) Reload(*List, kSteps);
}

// Step i binds register Base() + i: for program B (AB = 2), Step.1 is 321 + 10 + 0 = 331.
void ParamMultiseq::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::ParamMultiseq>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0 || i >= kSteps) return;
  auto refresh = RefreshSlot();
  row->StepText->SetString(u"Step." + Core::FromInt(i + 1));
  row->OnSetMbusAddr(Base() + i);
  row->Bar->CmdPrefixMode = true;
  row->Bar->Precision = 0;
  row->Bar->OnChange = refresh;
  row->ChangeSlot = refresh;
  row->OnSetValue(Application::Device()->MbusGetData(Base() + i));
  row->SetSize({List->Bounds().W(), kRowHeight});
}

}  // namespace ed1

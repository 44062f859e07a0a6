/*
 * Shows the steps of the multi-sequence program picked on the A/B tab bar. Refresh reads group
 * 10's column for that program from the tool and sizes the list. Each row then shows its step
 * number and its register's cached value. A change made through the row or its bar refreshes the
 * whole page, so every row rereads the tool.
 */
#include "gui/page/params/param_multiseq.hpp"

#include "gui/application/current_device.hpp"
#include "gui/page/params/param_group_page.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void ParamMultiseq::Init() {
  auto self = SelfAs<ParamMultiseq>();
  SetBounds({0, 0, 1090, 760});
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  List = Core::Put<Core::VerticalList>(*this, {30, 30, 1060, 630}, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<Unit::ParamMultiseq>();
  List->OnLoadItem = Core::Slot(self, &ParamMultiseq::OnLoadItem);
  Selector = Core::Put<Unit::PageABSelector>(*this, {250, 670, 830, 720}, "Selector");
  Selector->SetVisible(false);
  Selector->SetEnabled(false);
  Selector->OwnerSlot = Core::Slot(self, &ParamMultiseq::RefreshAction);
}

void ParamMultiseq::RefreshAction(Core::Object*) { Refresh(); }

void ParamMultiseq::Refresh() {
  Type = ParamGroupPage::CurrentType();
  // A is 1 here and reads column 0.
  Column = Selector->AB - 1;
  ParamGroupPage::ReadGroup(Type, kGroup, Column);
  NoItems = Application::CurrentDevice()->XmapGet_ParamGroup_NoItems(Type, kGroup);
  // Once shown the tab bar stays.
  if (NoItems >= 1) {
    Selector->SetVisible(true);
    Selector->SetEnabled(true);
  }
  List->SetNoOfItems(NoItems);
  List->InvalidateAll();
}

void ParamMultiseq::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::ParamMultiseq>(List->CurrentView);
  if (!row) return;
  auto dev = Application::Device();
  auto maps = Application::CurrentDevice();
  int32_t item = List->CurrentItem;
  auto refresh = Core::Slot(SelfAs<ParamMultiseq>(), &ParamMultiseq::RefreshAction);
  // Steps are numbered from 1, as "Step.1".
  row->StepText->SetString(u"Step." + Core::FromInt(item + 1));
  row->OnSetMbusAddr(maps->XmapGet_ParamGroupItem_Addr(Type, kGroup, item, Column));
  row->ChangeSlot = refresh;
  row->Bar->OnChange = refresh;
  row->Bar->CmdPrefixMode = true;
  row->Bar->Precision = 0;
  // A step with no register in this column shows 0 instead of reading the cache.
  row->OnSetValue(row->MbusAddr > 0 ? dev->MbusGetData(row->MbusAddr) : 0);
}

}  // namespace Page

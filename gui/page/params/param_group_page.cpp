/*
 * Builds a parameter page from its subclass's layout and refreshes it. Refresh takes the current
 * tool's type and the tab's column, lets ChooseGroup pick the group, reads that group from the
 * tool, then sizes both lists so each visible row loads through LoadRow. Rows show the cached
 * value, minimum at +1000 and maximum at +2000. Their refresh slot reruns the whole cycle.
 */
#include "gui/page/params/param_group_page.hpp"

#include "gui/application/current_device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void ParamGroupPage::Init() {
  SetBounds({0, 0, 1090, 760});
  Layout l = GetLayout();
  Group = l.group;
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  LeftList = MakeList(l.left, l.dragLeft, LeftSlide, &ParamGroupPage::OnLoadLeft);
  RightList = MakeList(l.right, l.dragRight, RightSlide, &ParamGroupPage::OnLoadRight);
  // The tab bar starts hidden; FillLists shows it once the group has items, and a tab change
  // refreshes the page.
  if (l.selector) {
    Selector = Core::Put<Unit::PageNoSelector>(*this, {30, 680, 1050, 730}, "Selector");
    Selector->SetVisible(false);
    Selector->SetEnabled(false);
    Selector->OwnerSlot = Core::Slot(SelfAs<ParamGroupPage>(), &ParamGroupPage::RefreshAction);
  }
}

Core::Ref<Core::VerticalList> ParamGroupPage::MakeList(const Core::Rect& r, const Core::Rect& drag,
                                                       Core::Ref<Core::SlideTouchHandler>& slide,
                                                       void (ParamGroupPage::*load)(Core::Object*)) {
  // An empty drag rect leaves the slide ref unset, and FillLists and the list then skip it.
  if (!drag.IsEmpty()) {
    slide = Core::Put<Core::SlideTouchHandler>(*this, drag, "Slide");
    slide->SetEnabled(false);
  }
  auto list = Core::Put<Core::VerticalList>(*this, r, "List");
  list->SetItemHeight(kRowHeight);
  list->SetItemClass<Unit::ParamWrapper>();
  list->OnLoadItem = Core::Slot(SelfAs<ParamGroupPage>(), load);
  if (slide) list->SetSlideHandler(slide);
  return list;
}

int32_t ParamGroupPage::CurrentType() {
  auto dev = Application::Device();
  return dev->GetToolType_ByTdx(dev->OnGetCurrTdx());
}

void ParamGroupPage::ReadGroup(int32_t type, int32_t group, int32_t column) {
  auto dev = Application::Device();
  auto maps = Application::CurrentDevice();
  int32_t n = maps->XmapGet_ParamGroup_NoAddrSpace(type, group, column);
  for (int32_t i = 0; i < n; i++) {
    auto range = maps->XmapGet_ParamGroup_AddrSpace(type, group, column, i);
    // Ranges lacking a start or count are skipped. Start 100 with count 5 reads 100–104, 1100–1104
    // and 2100–2104.
    if (range->Start <= 0 || range->Count <= 0) continue;
    for (int32_t block : {0, 1000, 2000}) dev->MbusRead(range->Start + block, range->Count);
  }
}

void ParamGroupPage::RefreshAction(Core::Object*) { Refresh(); }

bool ParamGroupPage::ChooseGroup() {
  Group = GetLayout().group;
  return true;
}

void ParamGroupPage::Refresh() {
  Type = CurrentType();
  // Tab numbers count from 1 and columns from 0; a page without a tab bar uses column 0.
  Column = Selector ? Selector->No - 1 : 0;
  if (!ChooseGroup()) return;
  ReadGroup(Type, Group, Column);
  NoItems = Application::CurrentDevice()->XmapGet_ParamGroup_NoItems(Type, Group);
  FillLists();
}

void ParamGroupPage::FillLists() {
  if (Selector) {
    Selector->SetVisible(NoItems >= 1);
    Selector->SetEnabled(NoItems >= 1);
  }
  // Seven items give 4 left and 3 right with extraLeft, and 3 left and 4 right without it.
  LeftRows = GetLayout().extraLeft ? (NoItems + 1) / 2 : NoItems / 2;
  LeftList->SetNoOfItems(LeftRows);
  RightList->SetNoOfItems(NoItems - LeftRows);
  for (auto [list, slide] : {std::pair{LeftList, LeftSlide}, std::pair{RightList, RightSlide}}) {
    // A 600-high list shows 10 rows of 60, so 11 items turn dragging on.
    if (slide) slide->SetEnabled(list->NoOfItems() > list->Bounds().H() / kRowHeight);
    list->InvalidateAll();
  }
}

void ParamGroupPage::OnLoadLeft(Core::Object*) {
  if (auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(LeftList->CurrentView))
    LoadRow(*row, LeftList->CurrentItem, true);
}

void ParamGroupPage::OnLoadRight(Core::Object*) {
  if (auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(RightList->CurrentView))
    LoadRow(*row, LeftRows + RightList->CurrentItem, false);
}

void ParamGroupPage::LoadCommon(Unit::ParamWrapper& row, int32_t item) {
  auto maps = Application::CurrentDevice();
  row.OnSetClassType(maps->XmapGet_ParamGroupItem_Form(Type, Group, item));
  row.OnSetTitle(maps->XmapGet_ParamGroupItem_Name(Type, Group, item));
  row.OnSetMbusAddr(maps->XmapGet_ParamGroupItem_Addr(Type, Group, item, Column));
  row.OnSetExtRefreshTrigger(Core::Slot(SelfAs<ParamGroupPage>(), &ParamGroupPage::RefreshAction));
  // The editor chosen by OnSetClassType decides the extra data: switch labels, bar decimals, or
  // the list box's choices for this item and column.
  if (row.EditorAs<Unit::ParamSwitch>()) {
    auto sw = maps->XmapGet_ParamGroupItem_SwLable(Type, Group, item);
    row.OnSetSwLeftName(sw->Label1);
    row.OnSetSwRightName(sw->Label2);
  } else if (row.EditorAs<Unit::ParamLvbar>()) {
    row.OnSetLvbarNoDec(maps->XmapGet_ParamGroupItem_Num(Type, Group, item)->Decimals);
  } else if (auto lb = row.EditorAs<Unit::ParamListbox>()) {
    lb->Box->Refresh(Type, Group, item, Column);
  }
}

void ParamGroupPage::LoadLimits(Unit::ParamWrapper& row) {
  auto dev = Application::Device();
  int32_t a = row.MbusAddr;
  // An item without a register in this column shows nothing of the tool.
  if (a <= 0) {
    row.OnSetMax(0);
    row.OnSetMin(0);
    row.OnSetValue(0);
    return;
  }
  // These read the cache that ReadGroup filled, so each refresh reads before its rows load.
  row.OnSetMax(dev->MbusGetData(a + 2000));
  row.OnSetMin(dev->MbusGetData(a + 1000));
  row.OnSetValue(dev->MbusGetData(a));
}

void ParamGroupPage::LoadRow(Unit::ParamWrapper& row, int32_t item, bool) {
  LoadCommon(row, item);
  LoadLimits(row);
}

}  // namespace Page

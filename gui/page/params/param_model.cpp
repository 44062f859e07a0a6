/*
 * Lists the model steps of group 11 for the preset picked on the tab bar. Refresh reads that
 * column from the tool, sizes the list and sets whether it can be dragged. Each row then shows its
 * number and loads its own settings through the row's Refresh. A tab change reruns Refresh, so the
 * rows always match the chosen preset.
 */
#include "gui/page/params/param_model.hpp"

#include "gui/application/current_device.hpp"
#include "gui/page/params/param_group_page.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void ParamModel::Init() {
  auto self = SelfAs<ParamModel>();
  SetBounds({0, 0, 1090, 760});
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  // The list itself is the drag area.
  Slide = Core::Put<Core::SlideTouchHandler>(*this, {30, 30, 1060, 630}, "Slide");
  Slide->SetEnabled(false);
  List = Core::Put<Core::VerticalList>(*this, {30, 30, 1060, 630}, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<Unit::ParamModel>();
  List->OnLoadItem = Core::Slot(self, &ParamModel::OnLoadList);
  List->SetSlideHandler(Slide);
  Selector = Core::Put<Unit::PageNoSelector>(*this, {30, 680, 1050, 730}, "Selector");
  Selector->SetVisible(false);
  Selector->SetEnabled(false);
  Selector->OwnerSlot = Core::Slot(self, &ParamModel::RefreshAction);
}

void ParamModel::RefreshAction(Core::Object*) { Refresh(); }

void ParamModel::Refresh() {
  Type = ParamGroupPage::CurrentType();
  // Tab 1 reads column 0.
  Column = Selector->No - 1;
  ParamGroupPage::ReadGroup(Type, kGroup, Column);
  NoItems = Application::CurrentDevice()->XmapGet_ParamGroup_NoItems(Type, kGroup);
  // Unlike the multi-sequence page, the tab bar hides again when the group has no items.
  Selector->SetVisible(NoItems >= 1);
  Selector->SetEnabled(NoItems >= 1);
  List->SetNoOfItems(NoItems);
  // The 600-high list shows 10 rows of 60, so 11 steps turn dragging on.
  Slide->SetEnabled(NoItems > List->Bounds().H() / kRowHeight);
  List->InvalidateAll();
}

void ParamModel::OnLoadList(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::ParamModel>(List->CurrentView);
  if (!row) return;
  int32_t item = List->CurrentItem;
  row->Number->SetString(Core::FromInt(item + 1));
  row->Refresh(Type, kGroup, item, Column);
}

}  // namespace Page

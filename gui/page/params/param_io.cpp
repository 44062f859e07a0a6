/*
 * Shows group 1's inputs and outputs as two columns of list boxes. Refresh reads column 0 of the
 * group from the tool and sizes the left list by item 0's register count and the right by item
 * 1's. Each row stands for one register of its item, captioned with the item's name and a number
 * from 1.
 */
#include "gui/page/params/param_io.hpp"

#include "gui/application/current_device.hpp"
#include "gui/page/params/param_group_page.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void ParamIo::Init() {
  auto self = SelfAs<ParamIo>();
  SetBounds({0, 0, 1090, 760});
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  auto list = [&](const Core::Rect& r, void (ParamIo::*load)(Core::Object*)) {
    auto l = Core::Put<Core::VerticalList>(*this, r, "List");
    l->SetItemHeight(kRowHeight);
    l->SetItemClass<Unit::ParamListbox>();
    l->OnLoadItem = Core::Slot(self, load);
    return l;
  };
  InputList = list({30, 30, 530, 730}, &ParamIo::OnLoadInput);
  OutputList = list({560, 30, 1060, 730}, &ParamIo::OnLoadOutput);
}

void ParamIo::Refresh() {
  auto maps = Application::CurrentDevice();
  Type = ParamGroupPage::CurrentType();
  ParamGroupPage::ReadGroup(Type, kGroup, 0);
  InputList->SetNoOfItems(maps->XmapGet_ParamGroupItem_NoAddrs(Type, kGroup, 0));
  OutputList->SetNoOfItems(maps->XmapGet_ParamGroupItem_NoAddrs(Type, kGroup, 1));
  InputList->InvalidateAll();
  OutputList->InvalidateAll();
}

void ParamIo::Load(Core::VerticalList& list, int32_t item) {
  auto row = std::dynamic_pointer_cast<Unit::ParamListbox>(list.CurrentView);
  if (!row) return;
  int32_t k = list.CurrentItem;
  row->SetCaption(Application::CurrentDevice()->XmapGet_ParamGroupItem_Name(Type, kGroup, item) + u" " +
                  Core::FromInt(k + 1));
  // The row index k goes where other pages pass the column, so row k edits the item's k-th
  // register.
  row->Box->Refresh(Type, kGroup, item, k);
}

void ParamIo::OnLoadInput(Core::Object*) { Load(*InputList, 0); }
void ParamIo::OnLoadOutput(Core::Object*) { Load(*OutputList, 1); }

}  // namespace Page

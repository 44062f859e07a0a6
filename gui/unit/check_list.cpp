/*
 * Shows the options of one map item as check rows, using the list and rows of OptionChooser.
 * Refresh loads the options and centres OK under the list. A row touch flips a bit of Mask. OK
 * writes the mask, reads the register back and closes.
 */
#include "gui/unit/check_list.hpp"

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/popup.hpp"

namespace Unit {

namespace {
constexpr int32_t kButtonH = 80;
}  // namespace

void CheckList::Init() {
  OptionChooser::Init();
  OkButton = PutPopupButton(*this, {}, "OK", "OkButton");
  OkButton->OnRelease = Core::Slot(SelfAs<CheckList>(), &CheckList::OkTouch);
}

void CheckList::Refresh() {
  LoadOptions(Application::CurrentDevice()->XmapGet_ParamGroupItem_List(MapType, MapGroup, MapItem), kMaxRows,
              kButtonH);
  Core::Rect list = List->Bounds();
  // Centred below the list, as the other pop-ups' single OK.
  Core::Point size = OkButton->Bounds().Size();
  OkButton->SetPosition({(list.x1 + list.x2 - size.x) / 2, list.y2 + 15});
}

uint16_t CheckList::WrittenMask() const {
  // The branch avoids shifting by 32. With NoOptions = 5 the option bits are 0x1F, so a Mask of
  // 0x25 is written as 0x05.
  uint32_t options = NoOptions >= 32 ? 0xFFFFFFFFu : (1u << NoOptions) - 1;
  return uint16_t(Mask & options & 0xFFFF);
}

void CheckList::OnLoadItem(Core::Object*) {
  int32_t k = List->CurrentItem;
  // Rows from 32 on always show unchecked.
  if (auto row = CurrentRow()) row->Show(ItemList->Options[k], k < 32 && (Mask >> k & 1), true);
}

void CheckList::RowTouch(Core::Object*) {
  int32_t row = TouchedRow();
  if (row < 0) return;
  Application::Device()->SoundTap();
  // Rows from 32 on sound and repaint but never change Mask.
  if (row < 32) Mask ^= 1u << row;
  List->InvalidateItems(row, row);
}

void CheckList::OkTouch(Core::Object*) {
  auto dev = Application::Device();
  // With no item list or no address nothing is written, but CloseSlot is still signalled.
  if (ItemList && ItemList->NoAddrs > 0) {
    dev->MbusWrite(ItemList->Addrs[0], WrittenMask());
    dev->MbusRead(ItemList->Addrs[0], 1);
  }
  Core::signal(CloseSlot, this);
}

void CheckList::OutsideTouch(Core::Object*) { Core::signal(CloseSlot, this); }

}  // namespace Unit

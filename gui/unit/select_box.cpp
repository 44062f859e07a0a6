/*
 * Fills the option list of one parameter-map item and tracks the chosen row. Refresh loads the
 * options and marks the row that matches the register's cached value. OnLoadItem draws each row
 * with that mark. The two touch handlers set SelectedRow before signalling CloseSlot.
 */
#include "gui/unit/select_box.hpp"

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"

namespace Unit {

void SelectBox::Refresh() {
  LoadOptions(Application::CurrentDevice()->XmapGet_ParamGroupItem_List(MapType, MapGroup, MapItem), kMaxRows, 0);
  SelectedRow = -1;
  // A negative AddrIndex, or one at or past NoAddrs, reads no register, so SelectedRow stays -1
  // and no row is marked.
  if (AddrIndex >= 0 && AddrIndex < ItemList->NoAddrs) {
    int32_t v = Application::Device()->MbusGetData(ItemList->Addrs[AddrIndex]);
    // The model-step kind list keeps its choice in bits 12 to 15.
    if (ItemList->Kind == kKindModel) v >>= 12;
    // Only the top is bounded here. For example, a model-kind value of 0x3000 shifts to 3 and
    // selects row 3 when at least four options were loaded.
    if (v < NoOptions) SelectedRow = v;
  }
  List->SetSelectedItem(SelectedRow);
  if (SelectedRow >= 0) List->EnsureItemVisible(SelectedRow);
  List->InvalidateAll();
}

void SelectBox::OnLoadItem(Core::Object*) {
  if (auto row = CurrentRow()) row->Show(ItemList->Options[List->CurrentItem], List->CurrentItem == SelectedRow, false);
}

void SelectBox::RowTouch(Core::Object*) {
  int32_t row = TouchedRow();
  if (row < 0) return;
  SelectedRow = row;
  List->SetSelectedItem(row);
  List->InvalidateAll();
  Core::signal(CloseSlot, this);
}

void SelectBox::OutsideTouch(Core::Object*) {
  SelectedRow = -1;
  Core::signal(CloseSlot, this);
}

}  // namespace Unit

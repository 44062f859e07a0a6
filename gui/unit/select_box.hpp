// The full-screen option chooser of one parameter-map item: a release on a
// row selects it and signals CloseSlot; a release around the list signals it
// with no row selected (-1). No sound and no register access of its own.
#pragma once

#include "gui/unit/option_chooser.hpp"

namespace Unit {

class SelectBox : public OptionChooser {
 public:
  // Options from the map; the selected row is the cached value of the item's
  // register Addrs[AddrIndex] (none when that is no option).
  void Refresh();

  void RowTouch(Core::Object* sender) override;
  void OutsideTouch(Core::Object* sender) override;
  void OnLoadItem(Core::Object* sender) override;

  int32_t AddrIndex = -1;
  // The chosen row; -1 when closed without a choice.
  int32_t SelectedRow = -1;

  static constexpr int32_t kMaxRows = 14;
  static constexpr int32_t kKindModel = 6;
};

}  // namespace Unit

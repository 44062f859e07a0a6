// A row of the earlier edition's result list: one item of the result ring,
// tinted by its status, with "No" and "Time" and the optional columns the
// log switches choose, in this edition's order and widths (the current row's
// views, cells made on first use).
#pragma once

#include <array>

#include "gui/unit/fet_item.hpp"

namespace ed1 {

struct FetRingItem_t;

constexpr int kFetColumns = 15;

using FetSwitches = std::array<bool, kFetColumns>;
using FetWidths = std::array<int32_t, kFetColumns>;

// Title, base width and switch of each optional column.
extern const std::array<Unit::FetColumn, kFetColumns> kFetColumnTable;

// The switches as the device object has them now.
FetSwitches FetColumnSwitches();
// Base widths, the spare shared among the shown columns (Unit::ShareSpare).
FetWidths FetColumnWidths(const FetSwitches& shown);

class FetItem : public Unit::FetItem {
 public:
  // Shows a ring item with the shown columns after "Time".
  void Fill(const FetRingItem_t& item, const FetWidths& widths, const FetSwitches& shown);
};

}  // namespace ed1

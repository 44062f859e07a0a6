// A row of the earlier edition's result list: one item of the result ring,
// tinted by its status, with "No" and "Time" and the optional columns the
// log switches choose, in this edition's order and widths.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Application {
class DeviceClass;
}

namespace ed1 {

struct FetRingItem_t;

namespace Unit {

constexpr int kFetColumns = 15;
constexpr int32_t kFetFixedWidth = 220, kFetRowWidth = 1260, kFetRowHeight = 40;

using FetSwitches = std::array<bool, kFetColumns>;
using FetWidths = std::array<int32_t, kFetColumns>;

struct FetColumn {
  const char16_t* title;
  int32_t width;  // base width
  bool (Application::DeviceClass::*shown)();
};
extern const std::array<FetColumn, kFetColumns> kFetColumnTable;

// The switches as the device object has them now.
FetSwitches FetColumnSwitches();
// Base widths; with at least one but not all columns shown, the shown ones
// share what the fixed and shown columns leave of the row (the last shown
// one takes the remainder of the division).
FetWidths FetColumnWidths(const FetSwitches& shown);

class FetItem : public Core::Group {
 public:
  void Init() override;
  // Shows a ring item with the shown columns after "Time"; cells are made on
  // first use and kept.
  void Fill(const FetRingItem_t& item, const FetWidths& widths, const FetSwitches& shown);

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> NoText, TimeText;
  std::array<Core::Ref<Views::Line>, 3> Lines;
  std::array<Core::Ref<Views::Text>, kFetColumns> Cells;
  std::array<Core::Ref<Views::Line>, kFetColumns> CellLines;

 private:
  void MakeCell(int k);
};

}  // namespace Unit
}  // namespace ed1

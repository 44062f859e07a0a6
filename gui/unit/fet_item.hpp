// One fastening result as a row of the operation history and of the log
// viewer: a background tinted by the result's status, the fixed "No" and
// "Time" columns and up to 21 optional columns, which the log-column switches
// choose. The filling rules are the same for both lists, so they live here.
#pragma once

#include <array>

#include "kit/views/views.hpp"

struct FetItem_t;

namespace Application {
class DeviceClass;
}

namespace Unit {

constexpr int kFetColumns = 21;
constexpr int32_t kFetFixedWidth = 220;  // "No" and "Time"
constexpr int32_t kFetRowWidth = 1260, kFetRowHeight = 40;

using FetSwitches = std::array<bool, kFetColumns>;
using FetWidths = std::array<int32_t, kFetColumns>;

// An optional column: title, default width and the log-column switch that shows it.
struct FetColumn {
  const char16_t* title;
  int32_t width;
  bool (Application::DeviceClass::*shown)();
};
extern const std::array<FetColumn, kFetColumns> kFetColumnTable;

// The 21 switches as the device object has them now.
FetSwitches FetColumnSwitches();
// Column widths for a header of total pixels: the default widths, the shown
// columns' widths evened out so that the fixed and shown columns fill it (the
// remainder to the last one); unchanged when none or all are shown.
FetWidths FetColumnWidths(const FetSwitches& shown, int32_t total = kFetRowWidth);
// Status text for a status cell this wide: the short text below 110 pixels;
// empty for a status outside 0..7.
Core::String FetStatusText(int32_t status, int32_t cellWidth);
// Row tint of a status (alpha 100): green OK, red NG and error, amber the rest.
Graphics::Color FetStatusTint(int32_t status);

class FetItem : public Core::Group {
 public:
  void Init() override;
  // Shows an item with the shown columns placed left to right after "Time";
  // cells are made on first use and kept for later items.
  void Fill(const FetItem_t& item, const FetWidths& widths, const FetSwitches& shown);
  // Shows nothing (a row with no item behind it).
  void Blank();

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> NoText, TimeText;
  std::array<Core::Ref<Views::Line>, 3> Lines;
  std::array<Core::Ref<Views::Text>, kFetColumns> Cells;
  std::array<Core::Ref<Views::Line>, kFetColumns> CellLines;

 private:
  void MakeCell(int k);
};

}  // namespace Unit

// One fastening result as a row of the operation history and of the log
// viewer: a background tinted by the result's status, the fixed "No" and
// "Time" columns and up to 21 optional columns, which the log-column switches
// choose. The filling rules are the same for both lists, so they live here.
#pragma once

#include <array>
#include <vector>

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

// The faces of the tables, widest first.
const std::vector<Core::Ref<Resources::Font>>& FetFaces();

// How the shown columns share a header of total pixels, and the face of the
// titles and cells.
struct FetLayout {
  FetWidths widths{};
  Core::Ref<Resources::Font> face;
};
// The default widths, the shown columns' widths evened out so that the fixed
// and shown columns fill the header (the remainder to the last one; unchanged
// when none or all are shown). A column narrower than its title's longest
// word or its widest value takes what it lacks from the columns with room to
// spare; the face is the first of FetFaces in which every shown column gets
// what it needs.
FetLayout FetColumnLayout(const FetSwitches& shown, int32_t total = kFetRowWidth);
// The width of the widest word of text (words end at blanks and line breaks).
double LongestWordWidth(const char16_t* text, Resources::Font& face);
// With at least one but not all of count columns shown: the shown ones share
// what the fixed columns and they leave of total, the last shown one also the
// remainder of the division.
void ShareSpare(int32_t* widths, const bool* shown, int count, int32_t total);
// Status text for a status cell this wide: the short text below 110 pixels;
// empty for a status outside 0..7.
Core::String FetStatusText(int32_t status, int32_t cellWidth);
// Row tint of a status (alpha 100): green OK, red NG and error, amber the rest.
Graphics::Color FetStatusTint(int32_t status);

class FetItem : public Core::Group {
 public:
  void Init() override;
  // Shows an item with the shown columns placed left to right after "Time",
  // in the layout's face (a number that does not fit its cell in it takes the
  // first narrower one that fits); cells are made on first use and kept for
  // later items.
  void Fill(const FetItem_t& item, const FetLayout& layout, const FetSwitches& shown);
  // Shows nothing (a row with no item behind it).
  void Blank();

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> NoText, TimeText;
  std::array<Core::Ref<Views::Line>, 3> Lines;
  std::array<Core::Ref<Views::Text>, kFetColumns> Cells;
  std::array<Core::Ref<Views::Line>, kFetColumns> CellLines;

 protected:
  // Cell k and its line, a left-aligned name cell when text.
  void MakeCell(int k, bool text);
};

}  // namespace Unit

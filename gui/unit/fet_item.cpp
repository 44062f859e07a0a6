/*
 * Ties each optional column to its title, default width and device switch, turns an item's fields
 * into cell strings and lays the shown columns out with one face. FetColumnLayout starts from
 * EvenWidths and, face by face from the widest, measures each shown column's need and lets Fit
 * move pixels from columns with room; the first face that fits wins. Fill then places the cells
 * left to right from x 220 with that layout, making each cell on first use.
 */
#include "gui/unit/fet_item.hpp"

#include <algorithm>
#include <cmath>

#include "gui/application/device.hpp"
#include "gui/unit/fit_text.hpp"
#include "native/operation.h"
#include "native/result_status.h"
#include "resources/palette.hpp"

namespace Unit {

using Dev = Application::DeviceClass;

// Position k is the column's index in the switches, widths and Cells, and a value column reads
// values[k - 4], so the index constants below follow this order.
const std::array<FetColumn, kFetColumns> kFetColumnTable = {{
    {u"Job name", 90, &Dev::OnGetLogJobName},
    {u"Step name", 90, &Dev::OnGetLogStepName},
    {u"Barcode", 90, &Dev::OnGetLogBarcode},
    {u"Tool name", 90, &Dev::OnGetLogToolname},
    {u"Fasten\nTime", 40, &Dev::OnGetLogFtime},
    {u"Preset\nNo", 40, &Dev::OnGetLogPreset},
    {u"T/Torque", 40, &Dev::OnGetLogTtorque},
    {u"C/Torque", 40, &Dev::OnGetLogCtorque},
    {u"Speed", 40, &Dev::OnGetLogSpeed},
    {u"A1", 40, &Dev::OnGetLogA1},
    {u"A2", 40, &Dev::OnGetLogA2},
    {u"A3", 40, &Dev::OnGetLogA3},
    {u"Screw\nNo", 40, &Dev::OnGetLogScrewNo},
    {u"Error", 40, &Dev::OnGetLogError},
    {u"Direction", 40, &Dev::OnGetLogDirection},
    {u"Status", 40, &Dev::OnGetLogStatus},
    {u"Snug", 40, &Dev::OnGetLogSnug},
    {u"Seating", 40, &Dev::OnGetLogSeating},
    {u"Clamp", 40, &Dev::OnGetLogClamp},
    {u"Prevailing", 40, &Dev::OnGetLogPrevailing},
    {u"Compensation", 40, &Dev::OnGetLogCompensation},
}};

namespace {

// Columns 0..3 are texts; from 4 on each shows one logged value.
constexpr int kTextColumns = 4;
// Direction, Status and Snug, the first of the columns that only items with extended values fill.
constexpr int kDirectionColumn = 14, kStatusColumn = 15, kFirstExtendedColumn = 17;
constexpr int32_t kShortStatusBelow = 110;
constexpr int32_t kWrapNamesFrom = 100;
// A cell is one pixel wider than its column; its text keeps two pixels from
// either side.
constexpr int32_t kCellMargin = 3;

// Target and current torque and every extended column show hundredths, e.g. a stored 1234 as
// 12.34.
bool IsTorque(int k) { return k == 6 || k == 7 || k >= kFirstExtendedColumn; }

Core::String Hundredths(uint16_t v) { return Core::FromFloat(v / 100.0, 2); }

// Name columns read fixed-size native buffers up to their size; e.g. Speed, column 8, reads
// values[4].
Core::String CellText(const FetItem_t& item, int k, int32_t width) {
  switch (k) {
    case 0: return Views::Literal(Core::FromNative(item.job_name, sizeof item.job_name));
    case 1: return Views::Literal(Core::FromNative(item.step_name, sizeof item.step_name));
    case 2: return Views::Literal(Core::FromNative(item.barcode, sizeof item.barcode));  // as scanned
    case 3: return Views::Literal(Core::FromNative(item.tool_name, sizeof item.tool_name));
    default: break;
  }
  uint16_t v = item.values[k - kTextColumns];
  // Any nonzero direction reads L.
  if (k == kDirectionColumn) return v == 0 ? u"F" : u"L";
  if (k == kStatusColumn) return FetStatusText(v, width);
  if (k >= kFirstExtendedColumn && !fet_item_is_extended(item)) return {};
  return IsTorque(k) ? Hundredths(v) : Core::FromUInt(v);
}

}  // namespace

// Calls each column's switch getter through its member pointer on the device object.
FetSwitches FetColumnSwitches() {
  auto dev = Application::Device();
  FetSwitches on{};
  for (int k = 0; k < kFetColumns; k++) on[k] = ((*dev).*kFetColumnTable[k].shown)();
  return on;
}

namespace {

// Hidden columns keep their default widths; only shown ones are evened out.
FetWidths EvenWidths(const FetSwitches& shown, int32_t total) {
  FetWidths w{};
  for (int k = 0; k < kFetColumns; k++) w[k] = kFetColumnTable[k].width;
  ShareSpare(w.data(), shown.data(), kFetColumns, total);
  return w;
}

// What column k needs in face: its title's longest word and, for a value
// column, its widest value (every status, both directions, the largest
// number); the name columns end in an ellipsis.
int32_t Need(int k, Resources::Font& face) {
  double widest = LongestWordWidth(kFetColumnTable[k].title, face);
  if (k >= kTextColumns) {
    FetItem_t item{};
    item.kind = 6;  // with the extended values
    // Every named status plus 0xFFFF, the widest a 16-bit value holds, each written into all
    // values in turn; width 0 measures the short status names.
    std::vector<uint16_t> values = {0xFFFF};
    for (int v = 0; v <= int(kFetStatusLastNamed); v++) values.push_back(uint16_t(v));
    for (uint16_t v : values) {
      for (size_t i = 0; i < FET_VALUE_COUNT; i++) item.values[i] = v;  // packed: no references into it
      widest = std::max(widest, face.TextWidth(CellText(item, k, 0)));
    }
  }
  // E.g. a widest text of 37.2 pixels needs 38 + 3 = 41.
  return int32_t(std::ceil(widest)) + kCellMargin;
}

// Raises the shown columns narrower than they need, taking the pixels from
// the others' room to spare in proportion to it; false when there is too
// little room to spare.
bool Fit(FetWidths& w, const FetSwitches& shown, const FetWidths& need) {
  int32_t lack = 0, spare = 0;
  for (int k = 0; k < kFetColumns; k++)
    if (shown[k]) (w[k] < need[k] ? lack : spare) += std::abs(w[k] - need[k]);
  if (lack == 0) return true;
  // Fails before changing any width, so the caller can try the next face on the same widths.
  if (lack > spare) return false;
  int32_t taken = 0;
  for (int k = 0; k < kFetColumns; k++) {
    if (!shown[k]) continue;
    if (w[k] < need[k]) {
      w[k] = need[k];
    } else {
      // Share of the lack in proportion to the column's room, rounded down and computed in 64
      // bits; e.g. lack 10, spare 30, a column 12 over gives 4.
      int32_t give = int32_t(int64_t(w[k] - need[k]) * lack / spare);
      w[k] -= give;
      taken += give;
    }
  }
  // What the rounding left: from the last columns with room.
  for (int k = kFetColumns - 1; k >= 0 && taken < lack; k--) {
    if (!shown[k] || w[k] <= need[k]) continue;
    // Never below need; since spare is at least lack, the columns' remaining room covers what
    // rounding left.
    int32_t give = std::min(lack - taken, w[k] - need[k]);
    w[k] -= give;
    taken += give;
  }
  return true;
}

// Shows s in face, or in the first narrower face of the tables in which it
// shows whole.
void ShowWhole(Views::Text& text, const Core::String& s, const Core::Ref<Resources::Font>& face) {
  // FitFace measures the string already in the view, so it is set first.
  text.SetString(s);
  auto& faces = FetFaces();
  auto from = std::find(faces.begin(), faces.end(), face);
  // A face not in the list starts from the widest; if none fits, the last face stays set.
  FitFace(text, {from == faces.end() ? faces.begin() : from, faces.end()});
}

}  // namespace

// Text must not be null; the word gathered so far is measured at each blank, line break and the
// terminator, so the last word counts too.
double LongestWordWidth(const char16_t* text, Resources::Font& face) {
  double widest = 0;
  Core::String word;
  for (const char16_t* c = text;; c++) {
    if (*c == 0 || *c == u' ' || *c == u'\n') {
      widest = std::max(widest, face.TextWidth(word));
      word.clear();
      if (*c == 0) break;
    } else {
      word.push_back(*c);
    }
  }
  return widest;
}

// E.g. total 1260 with three shown columns of 40: sum 340, spare 920, each gets 306 and the last 2
// more. A negative spare shrinks them instead.
void ShareSpare(int32_t* widths, const bool* shown, int count, int32_t total) {
  int32_t n = 0, sum = kFetFixedWidth, last = -1;
  for (int k = 0; k < count; k++)
    if (shown[k]) n++, sum += widths[k], last = k;
  // n == 0 also keeps the division below from dividing by zero.
  if (n == 0 || n == count || sum == total) return;
  int32_t spare = total - sum;
  for (int k = 0; k < count; k++)
    if (shown[k]) widths[k] += spare / n;
  widths[last] += spare % n;
}

// Built on first call and returned by reference to every caller.
const std::vector<Core::Ref<Resources::Font>>& FetFaces() {
  static const std::vector<Core::Ref<Resources::Font>> faces = {Resources::FontN19(), Resources::FontS19(),
                                                                 Resources::FontS16(), Resources::FontS15()};
  return faces;
}

FetLayout FetColumnLayout(const FetSwitches& shown, int32_t total) {
  const FetWidths even = EvenWidths(shown, total);
  for (auto& face : FetFaces()) {
    // Hidden columns keep need 0, and Fit skips them.
    FetWidths need{};
    for (int k = 0; k < kFetColumns; k++)
      if (shown[k]) need[k] = Need(k, *face);
    FetLayout layout{even, face};
    if (Fit(layout.widths, shown, need)) return layout;
  }
  // No face fits: the even widths in the last face, columns short of their need.
  return {even, FetFaces().back()};
}

Core::String FetStatusText(int32_t status, int32_t cellWidth) {
  static const char16_t* const kLong[] = {u"Other", u"OK", u"NG", u"F/L change", u"Preset change", u"Alarm reset",
                                          u"Error", u"Barcode"};
  static const char16_t* const kShort[] = {u"Other", u"OK", u"NG", u"FL", u"PC", u"AR", u"ERR", u"BCD"};
  if (status < 0 || status > int32_t(kFetStatusLastNamed)) return {};
  // E.g. status 3 gives FL in a 90-pixel cell and F/L change in a 120-pixel one.
  return cellWidth < kShortStatusBelow ? kShort[status] : kLong[status];
}

Graphics::Color FetStatusTint(int32_t status) {
  constexpr uint8_t a = 100;
  if (status == int32_t(FetStatus::Ok)) return Graphics::RGBA(0, 177, 49, a);
  if (status == int32_t(FetStatus::Ng) || status == int32_t(FetStatus::Error)) return Graphics::RGBA(226, 0, 0, a);
  return Graphics::RGBA(255, 193, 7, a);
}

// Only the fixed parts: background, No (0..70), Time (70..220) and their lines; the optional cells
// come from Fill.
void FetItem::Init() {
  SetBounds({0, 0, kFetRowWidth, kFetRowHeight});
  Background = Views::PutRect(*this, {0, 0, kFetRowWidth, kFetRowHeight}, "Background",
                              FetStatusTint(int32_t(FetStatus::Other)));
  NoText = Views::PutText(*this, {0, 0, 70, kFetRowHeight}, "No", "", Resources::FontN19(), Palette::Ink);
  TimeText = Views::PutText(*this, {70, 0, kFetFixedWidth, kFetRowHeight}, "Time", "", Resources::FontN19(),
                            Palette::Ink);
  TimeText->SetWrapText(true);  // date above time where the column is too narrow
  const Core::Point ends[3][2] = {{{70, 0}, {70, kFetRowHeight}},
                                  {{kFetFixedWidth, 0}, {kFetFixedWidth, kFetRowHeight}},
                                  {{0, kFetRowHeight - 1}, {kFetRowWidth, kFetRowHeight - 1}}};
  for (int i = 0; i < 3; i++) {
    Lines[i] = Core::New<Views::Line>();
    Lines[i]->SetPoints(ends[i][0], ends[i][1]);
    Lines[i]->SetColor(Palette::Grey);
    Add(Lines[i]);
  }
}

// Cells are hidden, not destroyed, so the next Fill reuses them; cells not yet made are skipped.
void FetItem::Blank() {
  Background->SetColor(Graphics::Transparent);
  NoText->SetString(u"");
  TimeText->SetString(u"");
  for (int k = 0; k < kFetColumns; k++)
    if (Cells[k]) Cells[k]->SetVisible(false), CellLines[k]->SetVisible(false);
}

// The cell's face is N19 until Fill sets it; value cells keep the view's default alignment. Its
// line marks the column's right edge.
void FetItem::MakeCell(int k, bool text) {
  auto cell = Core::New<Views::Text>();
  cell->SetFont(Resources::FontN19());
  cell->SetColor(Palette::Ink);
  if (text) {
    cell->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
    cell->SetPadding(6);
    cell->SetEllipsis(true);
  }
  Add(cell);
  Cells[k] = cell;
  auto line = Core::New<Views::Line>();
  line->SetColor(Palette::Grey);
  Add(line);
  CellLines[k] = line;
}

// The status read here picks the whole row's tint.
void FetItem::Fill(const FetItem_t& item, const FetLayout& layout, const FetSwitches& shown) {
  uint16_t status = item.values[FET_STATUS];
  Background->SetColor(FetStatusTint(status));
  ShowWhole(*NoText, Core::FromUInt(item.number), layout.face);
  ShowWhole(*TimeText, Core::FromNative(item.time, sizeof item.time), layout.face);
  int32_t x = kFetFixedWidth;
  for (int k = 0; k < kFetColumns; k++) {
    if (!shown[k]) {
      if (Cells[k]) Cells[k]->SetVisible(false), CellLines[k]->SetVisible(false);
      continue;
    }
    if (!Cells[k]) MakeCell(k, k < kTextColumns);
    int32_t w = layout.widths[k];
    // E.g. x 220 and width 90: the cell spans 220..311 and its line sits at 310.
    Cells[k]->SetBounds({x, 0, x + w + 1, kFetRowHeight});
    if (k < kTextColumns) {
      // Two lines tell apart names that differ past their start; a cell too
      // narrow for whole words keeps one line.
      Cells[k]->SetWrapText(w >= kWrapNamesFrom);
      // Name cells take the layout face and rely on the ellipsis; value cells must show whole and
      // may take a narrower face.
      Cells[k]->SetFont(layout.face);
      Cells[k]->SetString(CellText(item, k, w));
    } else {
      ShowWhole(*Cells[k], CellText(item, k, w), layout.face);
    }
    Cells[k]->SetVisible(true);
    CellLines[k]->SetPoints({x + w, 0}, {x + w, kFetRowHeight});
    CellLines[k]->SetVisible(true);
    // Hidden columns add no width, so the shown ones close up.
    x += w;
  }
}

}  // namespace Unit

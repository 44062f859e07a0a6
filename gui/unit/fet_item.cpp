#include "gui/unit/fet_item.hpp"

#include "gui/application/device.hpp"
#include "native/operation.h"
#include "native/result_status.h"
#include "resources/palette.hpp"

namespace Unit {

using Dev = Application::DeviceClass;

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
constexpr int kDirectionColumn = 14, kStatusColumn = 15, kFirstExtendedColumn = 17;
constexpr int32_t kShortStatusBelow = 110;

bool IsTorque(int k) { return k == 6 || k == 7 || k >= kFirstExtendedColumn; }

Core::String Hundredths(uint16_t v) { return Core::FromFloat(v / 100.0, 2); }

Core::String CellText(const FetItem_t& item, int k, int32_t width) {
  switch (k) {
    case 0: return Core::FromNative(item.job_name, sizeof item.job_name);
    case 1: return Core::FromNative(item.step_name, sizeof item.step_name);
    case 2: return Views::Literal(Core::FromNative(item.barcode, sizeof item.barcode));  // as scanned
    case 3: return Views::Literal(Core::FromNative(item.tool_name, sizeof item.tool_name));
    default: break;
  }
  uint16_t v = item.values[k - kTextColumns];
  if (k == kDirectionColumn) return v == 0 ? u"F" : u"L";
  if (k == kStatusColumn) return FetStatusText(v, width);
  if (k >= kFirstExtendedColumn && !fet_item_is_extended(item)) return {};
  return IsTorque(k) ? Hundredths(v) : Core::FromUInt(v);
}

}  // namespace

FetSwitches FetColumnSwitches() {
  auto dev = Application::Device();
  FetSwitches on{};
  for (int k = 0; k < kFetColumns; k++) on[k] = ((*dev).*kFetColumnTable[k].shown)();
  return on;
}

FetWidths FetColumnWidths(const FetSwitches& shown, int32_t total) {
  FetWidths w{};
  int32_t n = 0, sum = kFetFixedWidth, last = -1;
  for (int k = 0; k < kFetColumns; k++) {
    w[k] = kFetColumnTable[k].width;
    if (shown[k]) n++, sum += w[k], last = k;
  }
  if (n == 0 || n == kFetColumns || sum == total) return w;
  int32_t spare = total - sum;
  for (int k = 0; k < kFetColumns; k++)
    if (shown[k]) w[k] += spare / n;
  w[last] += spare % n;
  return w;
}

Core::String FetStatusText(int32_t status, int32_t cellWidth) {
  static const char16_t* const kLong[] = {u"Other", u"OK", u"NG", u"F/L change", u"Preset change", u"Alarm reset",
                                          u"Error", u"Barcode"};
  static const char16_t* const kShort[] = {u"Other", u"OK", u"NG", u"FL", u"PC", u"AR", u"ERR", u"BCD"};
  if (status < 0 || status > int32_t(kFetStatusLastNamed)) return {};
  return cellWidth < kShortStatusBelow ? kShort[status] : kLong[status];
}

Graphics::Color FetStatusTint(int32_t status) {
  constexpr uint8_t a = 100;
  if (status == int32_t(FetStatus::Ok)) return Graphics::RGBA(0, 177, 49, a);
  if (status == int32_t(FetStatus::Ng) || status == int32_t(FetStatus::Error)) return Graphics::RGBA(226, 0, 0, a);
  return Graphics::RGBA(255, 193, 7, a);
}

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

void FetItem::Blank() {
  Background->SetColor(Graphics::Transparent);
  NoText->SetString(u"");
  TimeText->SetString(u"");
  for (int k = 0; k < kFetColumns; k++)
    if (Cells[k]) Cells[k]->SetVisible(false), CellLines[k]->SetVisible(false);
}

void FetItem::MakeCell(int k) {
  auto cell = Core::New<Views::Text>();
  cell->SetFont(Resources::FontN19());
  cell->SetColor(Palette::Ink);
  if (k < kTextColumns) {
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

void FetItem::Fill(const FetItem_t& item, const FetWidths& widths, const FetSwitches& shown) {
  uint16_t status = item.values[FET_STATUS];
  Background->SetColor(FetStatusTint(status));
  NoText->SetString(Core::FromUInt(item.number));
  TimeText->SetString(Core::FromNative(item.time, sizeof item.time));
  int32_t x = kFetFixedWidth;
  for (int k = 0; k < kFetColumns; k++) {
    if (!shown[k]) {
      if (Cells[k]) Cells[k]->SetVisible(false), CellLines[k]->SetVisible(false);
      continue;
    }
    if (!Cells[k]) MakeCell(k);
    int32_t w = widths[k];
    Cells[k]->SetBounds({x, 0, x + w + 1, kFetRowHeight});
    Cells[k]->SetString(CellText(item, k, w));
    Cells[k]->SetVisible(true);
    CellLines[k]->SetPoints({x + w, 0}, {x + w, kFetRowHeight});
    CellLines[k]->SetVisible(true);
    x += w;
  }
}

}  // namespace Unit

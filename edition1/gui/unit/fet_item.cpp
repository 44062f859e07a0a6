/*
 * Fills a result list row of this edition from one ring item. FetColumnSwitches asks the device
 * object which columns are on, and FetColumnWidths turns those switches into widths. Fill then
 * takes both and places the shown cells left to right after the fixed "No" and "Time" part. Cells
 * and their lines are made on first use and only hidden when switched off, so a row can be
 * refilled with other switches.
 */
#include "edition1/gui/unit/fet_item.hpp"

#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "gui/unit/fit_text.hpp"

namespace ed1 {

using Dev = Application::DeviceClass;

const std::array<Unit::FetColumn, kFetColumns> kFetColumnTable = {{
    {u"Tool name", 110, &Dev::OnGetLogToolname},
    {u"Barcode", 110, &Dev::OnGetLogBarcode},
    {u"Fasten\nTime", 70, &Dev::OnGetLogFtime},
    {u"Preset\nNo", 60, &Dev::OnGetLogPreset},
    {u"T/Torque", 70, &Dev::OnGetLogTtorque},
    {u"C/Torque", 70, &Dev::OnGetLogCtorque},
    {u"Speed", 60, &Dev::OnGetLogSpeed},
    {u"A1", 60, &Dev::OnGetLogA1},
    {u"A2", 60, &Dev::OnGetLogA2},
    {u"A3", 60, &Dev::OnGetLogA3},
    {u"Screw\nNo", 60, &Dev::OnGetLogScrewNo},
    {u"Error", 60, &Dev::OnGetLogError},
    {u"Direction", 70, &Dev::OnGetLogDirection},
    {u"Status", 60, &Dev::OnGetLogStatus},
    {u"Snug", 60, &Dev::OnGetLogSnug},
}};

namespace {

// Columns 0 and 1 are texts; from 2 on each shows ring value k - 2.
constexpr int kTextColumns = 2;
constexpr int kTTorque = 4, kCTorque = 5, kDirection = 12, kStatus = 13;
constexpr int kStatusValue = kStatus - kTextColumns;

}  // namespace

FetSwitches FetColumnSwitches() {
  auto dev = Application::Device();
  FetSwitches on{};
  // Each table entry holds a member function pointer of the device class, called on the one device
  // object.
  for (int k = 0; k < kFetColumns; k++) on[k] = ((*dev).*kFetColumnTable[k].shown)();
  return on;
}

FetWidths FetColumnWidths(const FetSwitches& shown) {
  FetWidths w{};
  for (int k = 0; k < kFetColumns; k++) w[k] = kFetColumnTable[k].width;
  // Hidden columns keep their base width in the array; only the shown ones take part in sharing
  // the row's spare width.
  Unit::ShareSpare(w.data(), shown.data(), kFetColumns, Unit::kFetRowWidth);
  return w;
}

void FetItem::Fill(const FetRingItem_t& item, const FetWidths& widths, const FetSwitches& shown) {
  const auto& faces = Unit::FetFaces();
  // Status is ring value 11 (column 13 minus the two text columns), read before the loop so that
  // the tint never depends on the status column being shown.
  Background->SetColor(Unit::FetStatusTint(item.values[kStatusValue]));
  NoText->SetString(Core::FromUInt(item.sequence));
  TimeText->SetString(Core::FromNative(item.time, sizeof item.time));
  Unit::FitFace(*TimeText, faces);
  int32_t x = Unit::kFetFixedWidth;
  for (int k = 0; k < kFetColumns; k++) {
    if (!shown[k]) {
      // A cell that was never made needs no hiding; its line exists exactly when the cell does.
      if (Cells[k]) Cells[k]->SetVisible(false), CellLines[k]->SetVisible(false);
      continue;
    }
    if (!Cells[k]) MakeCell(k, k < kTextColumns);
    int32_t w = widths[k];
    auto& cell = *Cells[k];
    // The cell reaches one pixel past its width so that it meets its separator line at x + w.
    cell.SetBounds({x, 0, x + w + 1, Unit::kFetRowHeight});
    cell.SetVisible(true);
    CellLines[k]->SetPoints({x + w, 0}, {x + w, Unit::kFetRowHeight});
    CellLines[k]->SetVisible(true);
    x += w;
    if (k < kTextColumns) {
      const char* text = k == 0 ? item.tool_name : item.barcode;
      cell.SetString(Views::Literal(Core::FromNative(text, k == 0 ? sizeof item.tool_name : sizeof item.barcode)));
      continue;
    }
    // Values are indexed from the first numeric column, so column 2 reads values[0].
    uint16_t v = item.values[k - kTextColumns];
    Core::String s;
    // Torques come in hundredths: a raw 1234 shows as "12.34". Direction 0 shows "F" and any other
    // value "L".
    if (k == kTTorque || k == kCTorque)
      s = Core::FromFloat(v / 100.0, 2);
    else if (k == kDirection)
      s = v == 0 ? u"F" : u"L";
    else if (k == kStatus)
      s = Unit::FetStatusText(v, w);
    else
      s = Core::FromUInt(v);
    // A status without a name leaves the cell as it was.
    if (k == kStatus && s.empty()) continue;
    cell.SetString(s);
    Unit::FitFace(cell, faces);
  }
}

}  // namespace ed1

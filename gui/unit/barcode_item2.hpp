// A row of a tool's preset-barcode table.
#pragma once

#include "gui/unit/barcode_row.hpp"

namespace Unit {

class BarcodeItem2 : public BarcodeRow {
 public:
  void Init() override;
  // Entry i of the table (area 0 all, 1 range) with its preset (1..15, 16, 17).
  void Show(int32_t i, const Core::String& code, int32_t area, int32_t from, int32_t to, int32_t preset);
};

}  // namespace Unit

// A row of the controller's job-barcode table.
#pragma once

#include "gui/unit/barcode_row.hpp"

namespace Unit {

class BarcodeItem : public BarcodeRow {
 public:
  void Init() override;
  // Entry i of the table (area 0 all, 1 range) with its job name.
  void Show(int32_t i, const Core::String& code, int32_t area, int32_t from, int32_t to, const Core::String& job);
};

}  // namespace Unit

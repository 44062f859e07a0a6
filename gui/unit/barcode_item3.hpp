// A row of the tool's own internal barcode table (30 entries held in tool registers).
#pragma once

#include "gui/unit/barcode_row.hpp"

namespace Unit {

class BarcodeItem3 : public BarcodeRow {
 public:
  void Init() override;
  // Entry i as the tool holds it: a range when to is not 0 and not below
  // from; an empty code shows only the number.
  void Show(int32_t i, const Core::String& code, int32_t from, int32_t to, int32_t preset);
};

}  // namespace Unit

// The button bar under the job-barcode table (1240 pixels wide).
#pragma once

#include "gui/unit/barcode_menu.hpp"

namespace Unit {

class BarcodeMenu1 : public BarcodeMenu {
 public:
  void Init() override;
};

}  // namespace Unit

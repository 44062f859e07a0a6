// The button bar under the preset-barcode table (1050 pixels wide).
#pragma once

#include "gui/unit/barcode_menu.hpp"

namespace Unit {

class BarcodeMenu2 : public BarcodeMenu {
 public:
  void Init() override;
};

}  // namespace Unit

/*
 * Job-barcode bar: ten 124-pixel buttons, labels in FontN23.
 */
#include "gui/unit/barcode_menu1.hpp"

namespace Unit {

void BarcodeMenu1::Init() { Build(124, Resources::FontN23()); }

}  // namespace Unit

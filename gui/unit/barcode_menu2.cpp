/*
 * Preset-barcode bar: ten 105-pixel buttons, labels in FontN19.
 */
#include "gui/unit/barcode_menu2.hpp"

namespace Unit {

void BarcodeMenu2::Init() { Build(105, Resources::FontN19()); }

}  // namespace Unit

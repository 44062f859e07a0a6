/*
 * Preset-barcode row: headers with a check mark; entries mark the range when area is 1 and end
 * with the preset label.
 */
#include "gui/unit/barcode_item2.hpp"

namespace Unit {

void BarcodeItem2::Init() { Build("No", "   Code", "From", "To", "Preset no", true); }

void BarcodeItem2::Show(int32_t i, const Core::String& code, int32_t area, int32_t from, int32_t to,
                        int32_t preset) {
  ShowEntry(i, code, area == 1, from, to, PresetText(preset));
}

}  // namespace Unit

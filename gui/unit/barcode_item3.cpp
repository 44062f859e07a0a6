/*
 * Internal-barcode row with blank headers and no check mark; an empty code blanks every column but
 * the number, otherwise the range follows from and to.
 */
#include "gui/unit/barcode_item3.hpp"

namespace Unit {

void BarcodeItem3::Init() { Build("", "", "", "", "", false); }

void BarcodeItem3::Show(int32_t i, const Core::String& code, int32_t from, int32_t to, int32_t preset) {
  if (code.empty()) {
    ShowEntry(i, code, false, 0, 0, u"");
    for (auto& t : {FromText, ToText}) t->SetString(u"");
    CodeText->SetString(u"");
    return;
  }
  ShowEntry(i, code, to != 0 && to >= from, from, to, PresetText(preset));
}

}  // namespace Unit

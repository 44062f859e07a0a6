/*
 * Sizes the row to 1240 by 30 and fills it with one text view of the same bounds.
 */
#include "gui/unit/ew_log_item.hpp"

namespace Unit {

void EwLogItem::Init() {
  SetBounds({0, 0, 1240, 30});
  Text = Views::PutText(*this, {0, 0, 1240, 30}, "Text", "Text", Resources::FontN19(), Graphics::Hex(0xFFEB3B),
                        Views::AlignHorzLeft | Views::AlignVertCenter);
}

}  // namespace Unit

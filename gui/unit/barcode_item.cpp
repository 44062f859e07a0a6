/*
 * Job-barcode row: headers with a check mark; entries mark the range when area is 1 and show the
 * job name as written.
 */
#include "gui/unit/barcode_item.hpp"

#include "kit/views/text_layout.hpp"

namespace Unit {

void BarcodeItem::Init() { Build("No", "   Code", "From", "To", "Job name", true); }

void BarcodeItem::Show(int32_t i, const Core::String& code, int32_t area, int32_t from, int32_t to,
                       const Core::String& job) {
  ShowEntry(i, code, area == 1, from, to, Views::Literal(job));
}

}  // namespace Unit

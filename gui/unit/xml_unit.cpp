/*
 * Lays out one 1030x65 row: three text columns 100, 200 and 200 px wide starting at x = 0, a small
 * Update button at x 705 to 825, and a rule on the row's last pixel line (y = 64).
 */
#include "gui/unit/xml_unit.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void XmlUnit::Init() {
  SetBounds({0, 0, 1030, 65});
  No = Views::PutText(*this, {0, 0, 100, 65}, "No", "1", Resources::FontN25(), Palette::Ink);
  Model = Views::PutText(*this, {100, 0, 300, 65}, "Model", "LN", Resources::FontN25(), Palette::Ink);
  Version = Views::PutText(*this, {300, 0, 500, 65}, "Version", "v1.0", Resources::FontN25(), Palette::Ink);
  UpdateButton = Core::Put<WidgetSet::PushButton>(*this, {705, 10, 825, 55}, "Update");
  UpdateButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  UpdateButton->SetLabel("Update");
  Views::PutLine(*this, {0, 64}, {1030, 64}, Palette::BorderGrey);
}

}  // namespace Unit

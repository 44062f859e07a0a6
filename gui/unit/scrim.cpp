/*
 * Builds the full-screen shade group: a coloured rectangle, three empty texts in the N60 font, and
 * a touch handler that covers the whole 1280 by 800 area.
 */
#include "gui/unit/scrim.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void Scrim::Init() {
  SetBounds({0, 0, 1280, 800});
  Shade = Core::Put<Views::Rectangle>(*this, {0, 0, 1280, 800}, "Shade");
  Shade->SetColor(Palette::Scrim);
  auto font = Resources::FontN60();
  Caption = Views::PutText(*this, {0, 0, 1280, 140}, "Caption", "", font, Palette::White);
  MinText = Views::PutText(*this, {0, 160, 355, 670}, "MinText", "", font, Palette::Yellow);
  MaxText = Views::PutText(*this, {925, 160, 1280, 670}, "MaxText", "", font, Palette::Yellow);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "Touch");
}

void Scrim::UpdateLayout(Core::Point size) {
  // Only the shade and the touch handler follow the new size; the texts keep their fixed places.
  // The null checks cover a layout pass that runs before Init has created them.
  if (Shade) Shade->SetBounds({0, 0, size.x, size.y});
  if (Touch) Touch->SetBounds({0, 0, size.x, size.y});
}

}  // namespace Unit

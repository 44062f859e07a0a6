#include "gui/unit/scrim.hpp"

#include "gui/unit/put.hpp"

namespace Unit {

using Graphics::Hex;

void Scrim::Init() {
  SetBounds({0, 0, 1280, 800});
  Shade = Put<Views::Rectangle>(*this, {0, 0, 1280, 800}, "Shade");
  Shade->SetColor(Hex(0x000000, 0xB0));
  auto font = Resources::FontN60();
  Caption = PutText(*this, {0, 0, 1280, 140}, "", font, Graphics::White, Views::AlignHorzCenter | Views::AlignVertCenter,
                    "Caption");
  MinText = PutText(*this, {0, 160, 355, 670}, "", font, Hex(0xFFFF00), Views::AlignHorzCenter | Views::AlignVertCenter,
                    "MinText");
  MaxText = PutText(*this, {925, 160, 1280, 670}, "", font, Hex(0xFFFF00),
                    Views::AlignHorzCenter | Views::AlignVertCenter, "MaxText");
  Touch = Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "Touch");
}

void Scrim::UpdateLayout(Core::Point size) {
  if (Shade) Shade->SetBounds({0, 0, size.x, size.y});
  if (Touch) Touch->SetBounds({0, 0, size.x, size.y});
}

}  // namespace Unit

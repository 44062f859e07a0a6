#include "gui/unit/string_input.hpp"

#include "gui/unit/put.hpp"

namespace Unit {

using Graphics::Hex;

void StringInput::Init() {
  SetBounds({0, 0, 600, 315});
  Background = PutFrame(*this, {0, 0, 600, 315}, "BitmapRoundRect", Hex(0xEDEDED), "Frame");
  Title = PutText(*this, {0, 10, 600, 70}, "", Resources::FontE26(), Hex(0x505050),
                  Views::AlignHorzCenter | Views::AlignVertCenter, "Title");
  Message = PutText(*this, {50, 75, 550, 135}, "", Resources::FontN25(), Hex(0x505050),
                    Views::AlignHorzLeft | Views::AlignVertCenter, "Message");
  Message->SetWrapText(true);
  TextBox = Put<TextBoxRound>(*this, {45, 145, 555, 205}, "TextBox");
  OkButton = Button({310, 240, 430, 285}, "OK", "OkButton");
  CancelButton = Button({170, 240, 290, 285}, "Cancel", "CancelButton");
}

}  // namespace Unit

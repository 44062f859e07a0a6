/*
 * Builds the name prompt's fixed 600 by 315 layout: a rounded frame, a title, a wrapping message,
 * one text box, and the two buttons with Cancel left of OK. Init sets no button handlers.
 */
#include "gui/unit/string_input.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void StringInput::Init() {
  SetBounds({0, 0, 600, 315});
  Background = Views::PutFrame(*this, {0, 0, 600, 315}, "Frame", "BitmapRoundRect", Palette::Panel);
  Title = Views::PutText(*this, {0, 10, 600, 70}, "Title", "", Resources::FontE26(), Palette::InkSoft);
  Message = Views::PutText(*this, {50, 75, 550, 135}, "Message", "", Resources::FontN25(), Palette::InkSoft,
                           Views::AlignHorzLeft | Views::AlignVertCenter);
  Message->SetWrapText(true);
  TextBox = Core::Put<TextBoxRound>(*this, {45, 145, 555, 205}, "TextBox");
  TextBox->AsIs = true;  // a file, job or step name
  OkButton = Button({310, 240, 430, 285}, "OK", "OkButton");
  // Cancel spans 170..290 and OK spans 310..430, so the pair sits evenly around the centre line at
  // 300.
  CancelButton = Button({170, 240, 290, 285}, "Cancel", "CancelButton");
}

}  // namespace Unit

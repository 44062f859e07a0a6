/*
 * Builds the 80 by 40 signal-number cell with an empty text that the owner fills. Its grey rule at
 * y 39 matches the line of the I/O row beside it.
 */
#include "gui/unit/setting_io_no.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void SettingIoNo::Init() {
  SetBounds({0, 0, 80, 40});
  Line = Core::New<Views::Line>();
  Line->SetColor(Palette::FaceGrey);
  Line->SetPoints({0, 39}, {80, 39});
  Add(Line);
  Text = Views::PutText(*this, {0, 0, 80, 40}, "Text", "", Resources::FontN22(), Palette::Ink);
}

}  // namespace Unit

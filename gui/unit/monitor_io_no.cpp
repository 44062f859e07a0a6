/*
 * Builds a 100×45 cell with a number text in the 40-pixel gap between two grey 30-pixel lines
 * drawn at mid-height.
 */
#include "gui/unit/monitor_io_no.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void MonitorIoNo::Init() {
  SetBounds({0, 0, 100, 45});
  LeftLine = Core::New<Views::Line>();
  RightLine = Core::New<Views::Line>();
  // Both lines share colour and width; only their points differ.
  for (auto& l : {LeftLine, RightLine}) {
    l->SetColor(Palette::Grey);
    l->SetWidth(2);
    Add(l);
  }
  LeftLine->SetPoints({0, 22}, {30, 22});
  RightLine->SetPoints({70, 22}, {100, 22});
  Text = Views::PutText(*this, {30, 0, 70, 45}, "Text", "10", Resources::FontN22(), Palette::Ink);
}

}  // namespace Unit

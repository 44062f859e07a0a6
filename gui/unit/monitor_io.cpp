/*
 * Builds a 400×45 monitor row from a signal-name text and a 20-pixel connector line placed at
 * mid-height, at the end chosen by IO.
 */
#include "gui/unit/monitor_io.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void MonitorIo::Init() {
  SetBounds({0, 0, 400, 45});
  Connector = Core::New<Views::Line>();
  Connector->SetColor(Palette::LineGrey);
  Connector->SetWidth(2);
  Add(Connector);
  Text = Views::PutText(*this, {25, 0, 375, 45}, "Text", "IO signal name", Resources::FontN22(), Palette::Ink,
                        Views::AlignHorzLeft | Views::AlignVertCenter);
  OnSetIO(0);
}

void MonitorIo::OnSetIO(int32_t value) {
  IO = value;
  // A value other than 0 or 1 is stored in IO but leaves the connector where it was.
  if (value == 0)
    Connector->SetPoints({380, 22}, {400, 22});
  else if (value == 1)
    Connector->SetPoints({0, 22}, {20, 22});
}

}  // namespace Unit

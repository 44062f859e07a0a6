/*
 * Builds an option row whose parts have empty bounds until UpdateLayout sizes them: a background,
 * a bottom separator, an ellipsized name inset 50 pixels, and a check mark in the left margin.
 * Show restyles the row, and the check mark appears only when chosen and checkMark are both true.
 */
#include "gui/unit/option_row.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void OptionRow::Init() {
  Background = Views::PutRect(*this, {}, "Background", Palette::Panel);
  Separator = Core::New<Views::Line>();
  Separator->SetColor(Palette::Grey);
  Add(Separator);
  Text = Views::PutText(*this, {}, "Text", "", Resources::FontN25(), Palette::Ink);
  Text->SetEllipsis(true);
  CheckMark = Views::PutImage(*this, {}, "CheckMark", "BitmapBrowserMenu40", 1, Palette::White);
  CheckMark->SetVisible(false);
}

void OptionRow::UpdateLayout(Core::Point size) {
  Background->SetBounds({0, 0, size.x, size.y});
  // Drawn one pixel above the bottom, so the line stays inside the row.
  Separator->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
  Text->SetBounds({50, 0, size.x - 50, size.y});
  CheckMark->SetBounds({5, 0, 45, size.y});
}

void OptionRow::Show(const Core::String& name, bool chosen, bool checkMark) {
  Text->SetString(name);
  Background->SetColor(chosen ? Palette::SelectedBlue : Palette::Panel);
  Text->SetColor(chosen ? Palette::White : Palette::Ink);
  CheckMark->SetVisible(chosen && checkMark);
}

}  // namespace Unit

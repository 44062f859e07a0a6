/*
 * Places three text views on fixed pixel columns with grey separators, fills them per entry, and
 * on request refits the description so it shows whole.
 */
#include "gui/unit/error_item.hpp"

#include "gui/unit/fit_text.hpp"
#include "resources/palette.hpp"

namespace Unit {

void ErrorItem::Init() {
  constexpr int32_t w = 1030, h = 50;
  SetBounds({0, 0, w, h});
  NoText = Views::PutText(*this, {0, 0, 80, h}, "No", "", Resources::FontN22(), Palette::Ink);
  CodeText = Views::PutText(*this, {80, 0, 280, h}, "Code", "", Resources::FontN22(), Palette::Ink);
  DescText = Views::PutText(*this, {300, 0, w, h}, "Description", "", Resources::FontN22(), Palette::Ink,
                            Views::AlignHorzLeft | Views::AlignVertCenter);
  DescText->SetEllipsis(true);
  // Each pair gives a line's ends: separators at x 80 and 280, the bottom line at y 49, inside the
  // 50-pixel row.
  const Core::Point ends[3][2] = {{{80, 0}, {80, h}}, {{280, 0}, {280, h}}, {{0, h - 1}, {w, h - 1}}};
  for (int i = 0; i < 3; i++) {
    Lines[i] = Core::New<Views::Line>();
    Lines[i]->SetPoints(ends[i][0], ends[i][1]);
    Lines[i]->SetColor(Palette::Grey);
    Add(Lines[i]);
  }
}

void ErrorItem::ShowError(int32_t i, int32_t code, const Core::String& description) {
  NoText->SetString(Core::FromInt(i + 1));
  CodeText->SetString(code != 0 ? u"E" + Core::FromInt(code) : Core::String());
  DescText->SetString(code != 0 ? description : Core::String());
}

void ErrorItem::FitWhole() {
  const std::vector<Core::Ref<Resources::Font>> faces = {Resources::FontN22(), Resources::FontN19()};
  // The ellipsis goes first, as a cut text ending in it never counts as whole; one line is tried
  // in both faces before wrapping.
  DescText->SetEllipsis(false);
  DescText->SetWrapText(false);
  if (FitFace(*DescText, faces)) return;
  DescText->SetWrapText(true);
  FitFace(*DescText, faces);
}

}  // namespace Unit

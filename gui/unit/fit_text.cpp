#include "gui/unit/fit_text.hpp"

namespace Unit {

namespace {

// The characters of a text without the blanks and line breaks that wrapping
// drops or adds.
Core::String Inked(const Core::String& s) {
  Core::String out;
  for (char16_t c : s)
    if (c != u' ' && c != u'\n') out.push_back(c);
  return out;
}

}  // namespace

bool ShowsWhole(Views::Text& text) {
  Core::Point need = text.GetContentSize();
  if (need.x > text.Bounds().W() || need.y > text.Bounds().H()) return false;
  Core::String shown;
  for (auto& line : text.Lines()) shown += line;
  return Inked(shown) == Inked(Views::DisplayText(text.GetString()));
}

bool FitFace(Views::Text& text, const std::vector<Core::Ref<Resources::Font>>& faces) {
  for (auto& face : faces) {
    text.SetFont(face);
    if (ShowsWhole(text)) return true;
  }
  return false;
}

}  // namespace Unit

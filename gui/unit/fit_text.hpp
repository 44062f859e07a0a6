// Texts that must show whole: the test of a text view against its bounds and
// the choice of the largest face in which it passes.
#pragma once

#include <vector>

#include "kit/views/text.hpp"

namespace Unit {

// Whether a text view shows all of its text within its bounds: nothing cut
// off at an edge, dropped below the last line or replaced by the ellipsis.
bool ShowsWhole(Views::Text& text);
// Gives the view the first of faces (largest first) in which its text shows
// whole, or the last one; true when it shows whole.
bool FitFace(Views::Text& text, const std::vector<Core::Ref<Resources::Font>>& faces);

}  // namespace Unit

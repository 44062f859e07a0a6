// The three text lines of a message step or a message delay, laid out top
// down so that each shows whole: a line wraps between words onto as many rows
// as it needs, and all three take the largest face in which they fit the area.
#pragma once

#include <array>
#include <vector>

#include "kit/views/text.hpp"

namespace Unit {

// Shows texts in lines, one under the other from the top of area: a line at
// least rowHeight tall (its text centred in it), taller where its text wraps,
// all in the first of faces in which the three fit within area (in the last
// one, cut to the area, when none does). Returns the bottom of each line.
std::array<int32_t, 3> ShowMessageLines(const std::array<Core::Ref<Views::Text>, 3>& lines,
                                        const std::array<Core::String, 3>& texts, Core::Rect area,
                                        int32_t rowHeight, const std::vector<Core::Ref<Resources::Font>>& faces);

}  // namespace Unit

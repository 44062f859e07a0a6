/*
 * Lays three texts out top down in the area. Each text is set to wrap, then each face in turn is
 * measured at the full width and an unlimited height until the summed line heights fit. The lines
 * are then stacked from area.y1, each cut to what remains of the area, and their bottoms are
 * returned.
 */
#include "gui/unit/message_lines.hpp"

#include <algorithm>

namespace Unit {

namespace {
// Above and below a line that wraps.
constexpr int32_t kWrapMargin = 6;
// Tall enough that a text measured in it loses no row.
constexpr int32_t kMeasureHeight = 10000;
}  // namespace

std::array<int32_t, 3> ShowMessageLines(const std::array<Core::Ref<Views::Text>, 3>& lines,
                                        const std::array<Core::String, 3>& texts, Core::Rect area,
                                        int32_t rowHeight, const std::vector<Core::Ref<Resources::Font>>& faces) {
  std::array<int32_t, 3> heights{};
  for (size_t k = 0; k < lines.size(); k++) {
    lines[k]->SetString(texts[k]);
    lines[k]->SetWrapText(true);
  }
  for (auto& face : faces) {
    int32_t total = 0;
    for (size_t k = 0; k < lines.size(); k++) {
      auto& line = *lines[k];
      line.SetFont(face);
      line.SetBounds({area.x1, 0, area.x2, kMeasureHeight});
      // A line is never shorter than rowHeight. With rowHeight 50, a text measuring 40 gets 50 and
      // one wrapping to 70 gets 76.
      heights[k] = std::max(rowHeight, line.GetContentSize().y + kWrapMargin);
      total += heights[k];
    }
    if (total <= area.H()) break;
  }
  std::array<int32_t, 3> bottoms{};
  int32_t y = area.y1;
  for (size_t k = 0; k < lines.size(); k++) {
    // Once the area is used up, every later line gets height zero at area.y2.
    int32_t h = std::min(heights[k], area.y2 - y);
    lines[k]->SetBounds({area.x1, y, area.x2, y + h});
    y += h;
    bottoms[k] = y;
  }
  return bottoms;
}

}  // namespace Unit

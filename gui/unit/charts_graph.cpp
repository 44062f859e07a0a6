/*
 * Paints the plot background through the child rectangle, then draws the grid itself in Draw,
 * limited to the clip rectangle. The setters change state only when the value differs, and they
 * invalidate so the grid is repainted.
 */
#include "gui/unit/charts_graph.hpp"

#include <algorithm>

namespace Charts {

void Graph::Init() {
  Background = Core::Put<Views::Rectangle>(*this, {0, 0, 360, 240}, "Background");
  Background->SetColor(backColor_);
  SetBounds({0, 0, 360, 240});
}

void Graph::UpdateLayout(Core::Point size) { Background->SetBounds({0, 0, size.x, size.y}); }

void Graph::Draw(cairo_t* cr, const Core::Rect& clip, Core::Point origin, int opacity) {
  Core::Group::Draw(cr, clip, origin, opacity);
  // Children are drawn first; the grid is skipped when fully transparent.
  if (opacity <= 0) return;
  const Core::Rect area = bounds_.Move(origin);
  // Lines as one-pixel rectangles: sharp, and one fill per direction.
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  if (Graphics::Alpha(horzGridColor_)) {
    // First line at or before the clip top: with area.y1 = 0, clip.y1 = 120 and a distance of 50,
    // 120 / 50 = 2, so lines start at 100. The max keeps a clip above the area from starting lines
    // before the area.
    int32_t first = area.y1 + std::max(0, (clip.y1 - area.y1) / gridDistance_.y) * gridDistance_.y;
    for (int32_t y = first; y < area.y2 && y < clip.y2; y += gridDistance_.y)
      cairo_rectangle(cr, area.x1, y, area.W(), 1);
    Graphics::SetSource(cr, horzGridColor_, opacity);
    cairo_fill(cr);
  }
  if (Graphics::Alpha(vertGridColor_)) {
    int32_t first = area.x1 + std::max(0, (clip.x1 - area.x1) / gridDistance_.x) * gridDistance_.x;
    for (int32_t x = first; x < area.x2 && x < clip.x2; x += gridDistance_.x)
      cairo_rectangle(cr, x, area.y1, 1, area.H());
    Graphics::SetSource(cr, vertGridColor_, opacity);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The colour goes to the child rectangle, which repaints itself, so no Invalidate is needed here.
void Graph::OnSetBackColor(Graphics::Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  Background->SetColor(c);
}

void Graph::OnSetHorzGridColor(Graphics::Color c) {
  if (c == horzGridColor_) return;
  horzGridColor_ = c;
  Invalidate();
}

void Graph::OnSetVertGridColor(Graphics::Color c) {
  if (c == vertGridColor_) return;
  vertGridColor_ = c;
  Invalidate();
}

void Graph::OnSetGridDistance(Core::Point d) {
  // The floor of 10 keeps the loop step positive.
  d = {std::max(d.x, 10), std::max(d.y, 10)};
  if (d == gridDistance_) return;
  gridDistance_ = d;
  Invalidate();
}

}  // namespace Charts

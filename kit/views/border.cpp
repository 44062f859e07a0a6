/*
 * Draws a ring of Width pixels along the inside edge of the bounds, in its colour; setters redraw
 * on change, and a negative width is stored as zero.
 */
#include "kit/views/border.hpp"

#include <algorithm>

namespace Views {

void Border::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Border::SetWidth(int w) {
  if (w == width_) return;
  width_ = std::max(0, w);
  Invalidate();
}

void Border::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  Rect r = bounds_.Move(origin);
  cairo_save(cr);
  ClipTo(cr, clip);
  Graphics::SetSource(cr, color_, opacity);
  cairo_rectangle(cr, r.x1, r.y1, r.W(), r.H());
  // An even-odd fill of the outer and inner rectangles paints only the ring between them; a width
  // of half the size or more shrinks the hole to zero and fills the whole box.
  cairo_rectangle(cr, r.x1 + width_, r.y1 + width_, std::max(0, r.W() - 2 * width_), std::max(0, r.H() - 2 * width_));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace Views

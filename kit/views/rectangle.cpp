/*
 * Fills its bounds with one colour. Covers and Cover report which part of an area it paints fully
 * opaque.
 */
#include "kit/views/rectangle.hpp"

namespace Views {

void Rectangle::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Rectangle::Draw(cairo_t* cr, const Rect& clip, Point, int opacity) {
  // A fully transparent colour draws nothing at all.
  if (Graphics::Alpha(color_) == 0) return;
  Graphics::SetSource(cr, color_, opacity);
  // Fills the clip rect directly, with no origin offset, so exactly the area passed in as clip is
  // painted.
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_fill(cr);
}

// Counts as opaque only when visible, with view opacity 255 and colour alpha 255. Covers needs the
// whole non-empty area inside the bounds; Cover returns the part that lies inside.
bool Rectangle::Covers(const Rect& area) const {
  return visible_ && opacity_ == 255 && Graphics::Alpha(color_) == 255 && !area.IsEmpty() &&
         bounds_.Intersect(area) == area;
}

Rect Rectangle::Cover(const Rect& area) const {
  if (!visible_ || opacity_ != 255 || Graphics::Alpha(color_) != 255) return {};
  return bounds_.Intersect(area);
}

}  // namespace Views

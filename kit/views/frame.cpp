/*
 * Draws the current frame of the bitmap as nine slices over the bounds, clipped and tinted.
 */
#include "kit/views/frame.hpp"

namespace Views {

void Frame::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  if (!bitmap_) return;
  cairo_save(cr);
  ClipTo(cr, clip);
  bitmap_->DrawNineSlice(cr, frame_, bounds_.Move(origin), color_, opacity, this);
  cairo_restore(cr);
}

}  // namespace Views

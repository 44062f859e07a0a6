// A bitmap frame stretched as nine slices.
#pragma once

#include "kit/views/bitmap_view.hpp"

namespace Views {

// A frame stretched as nine slices over the bounds, tinted.
class Frame : public BitmapView {
 public:
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
};

}  // namespace Views

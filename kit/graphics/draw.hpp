// Drawing helpers shared by the kit's views and the makers of bitmaps.
#pragma once

#include <cairo.h>

namespace Graphics {

// Adds a closed rounded rectangle as a new sub-path; the radii are given per
// corner: top-left, top-right, bottom-right, bottom-left.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double rtl, double rtr, double rbr,
                   double rbl);
inline void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  RoundRectPath(cr, x, y, w, h, r, r, r, r);
}

}  // namespace Graphics

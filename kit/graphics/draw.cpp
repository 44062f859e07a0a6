/*
 * Traces a rounded rectangle clockwise from the top-right corner as four quarter arcs; cairo joins
 * them with straight edges, and the path is then closed.
 */
#include "kit/graphics/draw.hpp"

#include <cmath>

namespace Graphics {

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double rtl, double rtr, double rbr,
                   double rbl) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - rtr, y + rtr, rtr, -M_PI / 2, 0);
  cairo_arc(cr, x + w - rbr, y + h - rbr, rbr, 0, M_PI / 2);
  cairo_arc(cr, x + rbl, y + h - rbl, rbl, M_PI / 2, M_PI);
  cairo_arc(cr, x + rtl, y + rtl, rtl, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

}  // namespace Graphics

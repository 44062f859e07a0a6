#include "kit/views/line.hpp"

#include <algorithm>

namespace Views {

void Line::Fit() {
  int m = (width_ + 1) / 2 + 1;
  Rect r{std::min(p1_.x, p2_.x) - m, std::min(p1_.y, p2_.y) - m, std::max(p1_.x, p2_.x) + m,
         std::max(p1_.y, p2_.y) + m};
  View::SetBounds(r);
}

void Line::SetPoints(Point a, Point b) {
  if (a == p1_ && b == p2_ && !bounds_.IsEmpty()) return;
  p1_ = a;
  p2_ = b;
  Fit();
  Invalidate();
}

void Line::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Line::SetWidth(int w) {
  if (w == width_) return;
  width_ = std::max(1, w);
  Fit();
  Invalidate();
}

void Line::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  cairo_save(cr);
  ClipTo(cr, clip);
  Graphics::SetSource(cr, color_, opacity);
  cairo_set_line_width(cr, width_);
  // Odd widths sit on pixel centres so 1-pixel lines stay sharp.
  double h = (width_ % 2) ? 0.5 : 0.0;
  bool horz = p1_.y == p2_.y, vert = p1_.x == p2_.x;
  cairo_set_line_cap(cr, (horz || vert) ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
  double x1 = origin.x + p1_.x, y1 = origin.y + p1_.y, x2 = origin.x + p2_.x, y2 = origin.y + p2_.y;
  if (horz) {
    y1 += h;
    y2 += h;
    x1 += h;
    x2 -= h;
  } else if (vert) {
    x1 += h;
    x2 += h;
    y1 += h;
    y2 -= h;
  }
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace Views

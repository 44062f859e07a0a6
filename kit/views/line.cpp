#include "kit/views/line.hpp"

#include <algorithm>
#include <cmath>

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
  if (FillAsBox(cr, clip, origin, opacity)) return;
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

bool Line::FillAsBox(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  bool horz = p1_.y == p2_.y, vert = p1_.x == p2_.x;
  if (horz == vert) return false;
  // A level or upright line with square caps: the pen's ends as Draw places
  // them, the caps and the width around them.
  double h = (width_ % 2) ? 0.5 : 0.0, half = width_ / 2.0;
  double a = (horz ? p1_.x : p1_.y) + h, b = (horz ? p2_.x : p2_.y) - h, across = (horz ? p1_.y : p1_.x) + h;
  if (a == b) return false;  // no length: the stroke draws its own caps
  double lo = std::min(a, b) - half, hi = std::max(a, b) + half, from = across - half, to = across + half;
  // Only a box on whole pixels has the stroke's pixels when filled.
  if (lo != std::floor(lo) || from != std::floor(from) || hi != std::floor(hi) || to != std::floor(to)) return false;
  Rect box = horz ? Rect{int(lo), int(from), int(hi), int(to)} : Rect{int(from), int(lo), int(to), int(hi)};
  box = box.Move(origin).Intersect(clip);
  if (box.IsEmpty()) return true;
  Graphics::SetSource(cr, color_, opacity);
  cairo_rectangle(cr, box.x1, box.y1, box.W(), box.H());
  cairo_fill(cr);
  return true;
}

}  // namespace Views

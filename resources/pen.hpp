// A pen for line art drawn in a unit square scaled to s pixels: the icon
// strips of symbols.cpp and icons.cpp draw with it.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ProgramBitmaps {

struct Pen {
  cairo_t* cr;
  double s;

  // Line width, round caps and joins for a picture of size pixels.
  static void Begin(cairo_t* cr, double size) {
    cairo_set_line_width(cr, std::max(1.5, size * 0.07));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  }

  void M(double x, double y) { cairo_move_to(cr, x * s, y * s); }
  void T(double x, double y) { cairo_line_to(cr, x * s, y * s); }
  void Stroke() { cairo_stroke(cr); }
  void Fill() { cairo_fill(cr); }
  void L(double x1, double y1, double x2, double y2) {
    M(x1, y1);
    T(x2, y2);
    Stroke();
  }
  void Poly(std::initializer_list<double> p, bool close, bool fill = false) {
    auto it = p.begin();
    M(it[0], it[1]);
    for (size_t i = 2; i + 1 < p.size(); i += 2) T(it[i], it[i + 1]);
    if (close) cairo_close_path(cr);
    fill ? Fill() : Stroke();
  }
  // A square-cornered rectangle.
  void Box(double x, double y, double w, double h, bool fill = false) {
    cairo_rectangle(cr, x * s, y * s, w * s, h * s);
    fill ? Fill() : Stroke();
  }
  // A rectangle with corners rounded by 15 % of its shorter side.
  void R(double x, double y, double w, double h, bool fill = false) {
    cairo_new_sub_path(cr);
    double r = std::min(w, h) * 0.15;
    cairo_arc(cr, (x + w - r) * s, (y + r) * s, r * s, -M_PI / 2, 0);
    cairo_arc(cr, (x + w - r) * s, (y + h - r) * s, r * s, 0, M_PI / 2);
    cairo_arc(cr, (x + r) * s, (y + h - r) * s, r * s, M_PI / 2, M_PI);
    cairo_arc(cr, (x + r) * s, (y + r) * s, r * s, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    fill ? Fill() : Stroke();
  }
  void C(double x, double y, double r, bool fill = false) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x * s, y * s, r * s, 0, 2 * M_PI);
    fill ? Fill() : Stroke();
  }
  // Arc from a1 to a2 (radians, clockwise on screen).
  void A(double x, double y, double r, double a1, double a2) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x * s, y * s, r * s, a1, a2);
    Stroke();
  }
  // An open arrow head at (x, y) pointing along angle; spread is the angle of its sides.
  void Head(double x, double y, double angle, double len = 0.2, double spread = 2.5) {
    Poly({x + std::cos(angle + spread) * len, y + std::sin(angle + spread) * len, x, y,
          x + std::cos(angle - spread) * len, y + std::sin(angle - spread) * len},
         false);
  }
  void Arrow(double x1, double y1, double x2, double y2, double len = 0.2, double spread = 2.5) {
    L(x1, y1, x2, y2);
    Head(x2, y2, std::atan2(y2 - y1, x2 - x1), len, spread);
  }
};

}  // namespace ProgramBitmaps

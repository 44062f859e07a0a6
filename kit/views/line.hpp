// A straight line.
#pragma once

#include "kit/views/base.hpp"

namespace Views {

// A straight line between two points (owner coordinates); the bounds follow them.
class Line : public Core::View {
 public:
  void SetPoints(Point p1, Point p2);
  Point Point1() const { return p1_; }
  Point Point2() const { return p2_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  int GetWidth() const { return width_; }
  void SetWidth(int w);
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  void Fit();
  // Fills a level or upright line as the box its stroke covers; false when
  // the line has to be stroked.
  bool FillAsBox(cairo_t* cr, const Rect& clip, Point origin, int opacity);
  Point p1_, p2_;
  Color color_ = Graphics::Black;
  int width_ = 1;
};

}  // namespace Views

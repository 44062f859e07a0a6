// A bitmap frame turned and scaled about a point.
#pragma once

#include "kit/views/bitmap_view.hpp"

namespace Views {

// A frame rotated and scaled about its anchor, placed at a point of the owner.
class WarpImage : public BitmapView {
 public:
  // The anchor point in the frame (default: its centre).
  void SetSourceAnchor(double x, double y);
  // Puts the anchor at (x, y) of the owner, turned by angle degrees
  // (counter-clockwise) and scaled; the bounds follow.
  void RotateAndScale(double x, double y, double angle, double sx, double sy);
  double Angle() const { return angle_; }
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  std::string InspectDetails() const override;

 private:
  void Fit();
  bool anchorSet_ = false;
  double ax_ = 0, ay_ = 0, dx_ = 0, dy_ = 0, angle_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace Views

// A path holding one arc around (0, 0), by default a full circle (end angle
// 360): setting the radius or an angle rebuilds it and tells the views.
#pragma once

#include "kit/graphics/path.hpp"

namespace Graphics {

class ArcPath : public Path {
 public:
  void Init() override;

  void SetRadius(double r);  // both radii
  void SetRadiusX(double r);
  void SetRadiusY(double r);
  void SetStartAngle(double degrees);
  void SetEndAngle(double degrees);
  double RadiusX() const { return rx_; }
  double RadiusY() const { return ry_; }
  double StartAngle() const { return start_; }
  double EndAngle() const { return end_; }

 private:
  void Rebuild();
  double rx_ = 0, ry_ = 0, start_ = 0, end_ = 360;
};

}  // namespace Graphics

/*
 * Keeps one arc in sub-path 0: every setter stores its value and rebuilds, clearing the sub-path,
 * adding the arc unless neither radius is positive, and notifying observers.
 */
#include "kit/graphics/arc_path.hpp"

#include <cmath>

namespace Graphics {

void ArcPath::Init() { Rebuild(); }

void ArcPath::SetRadius(double r) {
  rx_ = ry_ = r;
  Rebuild();
}

void ArcPath::SetRadiusX(double r) {
  rx_ = r;
  Rebuild();
}

void ArcPath::SetRadiusY(double r) {
  ry_ = r;
  Rebuild();
}

void ArcPath::SetStartAngle(double degrees) {
  start_ = degrees;
  Rebuild();
}

void ArcPath::SetEndAngle(double degrees) {
  end_ = degrees;
  Rebuild();
}

void ArcPath::Rebuild() {
  InitSubPath(0);
  if (rx_ > 0 || ry_ > 0) {
    AddArc(0, 0, 0, rx_, ry_, start_, end_);
    if (std::fabs(end_ - start_) >= 360) Close(0);
  }
  Changed();
}

}  // namespace Graphics

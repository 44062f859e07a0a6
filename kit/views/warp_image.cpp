/*
 * Places a bitmap frame rotated and scaled about an anchor point. Both setters store their values
 * and call Fit, which resizes the bounds to the box around the transformed frame. Draw applies the
 * same transform through cairo. Without SetSourceAnchor, the anchor is the frame centre.
 */
#include "kit/views/warp_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Views {

void WarpImage::SetSourceAnchor(double x, double y) {
  ax_ = x;
  ay_ = y;
  anchorSet_ = true;
  Fit();
}

void WarpImage::RotateAndScale(double x, double y, double angle, double sx, double sy) {
  dx_ = x;
  dy_ = y;
  angle_ = angle;
  sx_ = sx;
  sy_ = sy;
  Fit();
}

void WarpImage::Fit() {
  // With no bitmap or an empty one, the bounds stay unchanged until a setter runs again.
  if (!bitmap_ || bitmap_->IsEmpty()) return;
  Point fs = bitmap_->FrameSize();
  double ax = anchorSet_ ? ax_ : fs.x / 2.0, ay = anchorSet_ ? ay_ : fs.y / 2.0;
  // The angle is negated so positive degrees turn counter-clockwise on the y-down surface.
  double r = -angle_ * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
  double xs[4] = {0, double(fs.x), double(fs.x), 0}, ys[4] = {0, 0, double(fs.y), double(fs.y)};
  double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
  for (int i = 0; i < 4; i++) {
    double px = (xs[i] - ax) * sx_, py = (ys[i] - ay) * sy_;
    double qx = dx_ + px * cs - py * sn, qy = dy_ + px * sn + py * cs;
    x1 = std::min(x1, qx);
    y1 = std::min(y1, qy);
    x2 = std::max(x2, qx);
    y2 = std::max(y2, qy);
  }
  Rect b{int(std::floor(x1)) - 1, int(std::floor(y1)) - 1, int(std::ceil(x2)) + 1, int(std::ceil(y2)) + 1};
  // Unchanged bounds still repaint, since the image may have turned within them.
  if (b == bounds_) Invalidate();
  else View::SetBounds(b);
}

void WarpImage::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  if (!bitmap_ || frame_ < 0 || frame_ >= bitmap_->NoOfFrames()) return;
  Point fs = bitmap_->FrameSize();
  double ax = anchorSet_ ? ax_ : fs.x / 2.0, ay = anchorSet_ ? ay_ : fs.y / 2.0;
  cairo_save(cr);
  ClipTo(cr, clip);
  // The frame is drawn at its natural size; rotation and scaling come only from this transform,
  // applied to the frame in reverse order.
  cairo_translate(cr, origin.x + dx_, origin.y + dy_);
  cairo_rotate(cr, -angle_ * M_PI / 180.0);
  cairo_scale(cr, sx_, sy_);
  cairo_translate(cr, -ax, -ay);
  bitmap_->DrawFrame(cr, frame_, 0, 0, fs.x, fs.y, color_, opacity, this);
  cairo_restore(cr);
}

std::string WarpImage::InspectDetails() const {
  char b[64];
  snprintf(b, sizeof b, " angle=%.1f", angle_);
  return BitmapView::InspectDetails() + b;
}

}  // namespace Views

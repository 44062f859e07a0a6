/*
 * Places one bitmap frame inside the view: DestArea works out the target rectangle from the
 * alignment flags, and Draw shifts it into canvas coordinates and draws the frame scaled to it.
 */
#include "kit/views/image.hpp"

#include <algorithm>
#include <cmath>

namespace Views {

void Image::SetAlignment(uint32_t a) {
  if (a == align_) return;
  align_ = a;
  Invalidate();
}

Rect Image::DestArea() {
  // A missing bitmap or an out-of-range frame gives an empty rect, which Draw treats as nothing to
  // show.
  if (!bitmap_ || frame_ < 0 || frame_ >= bitmap_->NoOfFrames()) return {};
  Point fs = bitmap_->FrameSize();
  int W = bounds_.W(), H = bounds_.H();
  double w = fs.x, h = fs.y;
  if (align_ & ImageStretch) {
    w = W;
    h = H;
  } else if (align_ & (ImageScaleToFit | ImageScaleToFill)) {
    // Fit takes the smaller scale and fill the larger: a 100x50 frame in a 200x200 view gives 2
    // (200x100) or 4 (400x200).
    double sx = double(W) / fs.x, sy = double(H) / fs.y;
    double s = (align_ & ImageScaleToFit) ? std::min(sx, sy) : std::max(sx, sy);
    w = std::round(fs.x * s);
    h = std::round(fs.y * s);
  }
  // With no left or right flag the picture is centred, rounded down; when filling, W - w is
  // negative, so the overflow is cut on both sides.
  double x = (align_ & ImageHorzLeft) ? 0 : (align_ & ImageHorzRight) ? W - w : std::floor((W - w) / 2);
  double y = (align_ & ImageVertTop) ? 0 : (align_ & ImageVertBottom) ? H - h : std::floor((H - h) / 2);
  return {int(x), int(y), int(x + w), int(y + h)};
}

void Image::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  Rect d = DestArea();
  if (d.IsEmpty()) return;
  d = d.Move(bounds_.Move(origin).Origin());
  cairo_save(cr);
  ClipTo(cr, clip);
  bitmap_->DrawFrame(cr, frame_, d.x1, d.y1, d.W(), d.H(), color_, opacity, this);
  cairo_restore(cr);
}

}  // namespace Views

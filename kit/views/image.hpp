// A bitmap frame placed, scaled and tinted in the bounds.
#pragma once

#include "kit/views/bitmap_view.hpp"

namespace Views {

// Placement of a picture in an image view.
enum ImageAlign : uint32_t {
  ImageHorzLeft = 1,
  ImageHorzCenter = 2,
  ImageHorzRight = 4,
  ImageVertTop = 16,
  ImageVertCenter = 32,
  ImageVertBottom = 64,
  ImageScaleToFit = 256,   // as large as fits, aspect kept
  ImageScaleToFill = 512,  // fills the view, aspect kept (cut off)
  ImageStretch = 1024,     // fills the view exactly
};

class Image : public BitmapView {
 public:
  void SetAlignment(uint32_t a);
  uint32_t GetAlignment() const { return align_; }
  // Where the frame lands inside the bounds (view coordinates), empty when nothing shows.
  Rect DestArea();
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;

 private:
  uint32_t align_ = ImageHorzCenter | ImageVertCenter;
};

}  // namespace Views

// A rectangular outline.
#pragma once

#include "kit/views/base.hpp"

namespace Views {

// A rectangular outline of Width pixels inside the bounds.
class Border : public Core::View {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  int GetWidth() const { return width_; }
  void SetWidth(int w);
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  Color color_ = Graphics::Black;
  int width_ = 1;
};

}  // namespace Views

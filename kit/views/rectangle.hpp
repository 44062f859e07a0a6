// A filled rectangle in one colour (with alpha).
#pragma once

#include "kit/views/base.hpp"

namespace Views {

class Rectangle : public Core::View {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool Covers(const Rect& area) const override;
  Rect Cover(const Rect& area) const override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  Color color_ = Graphics::Black;
};

}  // namespace Views

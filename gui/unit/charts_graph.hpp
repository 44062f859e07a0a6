// The back of a plot area: a filled rectangle and a grid of one-pixel lines,
// GridDistance apart, starting on the top and left edges.
#pragma once

#include "kit/views/rectangle.hpp"

namespace Charts {

class Graph : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void Draw(cairo_t* cr, const Core::Rect& clip, Core::Point origin, int opacity) override;

  Graphics::Color OnGetBackColor() const { return backColor_; }
  void OnSetBackColor(Graphics::Color c);
  Graphics::Color OnGetHorzGridColor() const { return horzGridColor_; }
  void OnSetHorzGridColor(Graphics::Color c);
  Graphics::Color OnGetVertGridColor() const { return vertGridColor_; }
  void OnSetVertGridColor(Graphics::Color c);
  Core::Point OnGetGridDistance() const { return gridDistance_; }
  // Each coordinate is at least 10.
  void OnSetGridDistance(Core::Point d);

  Core::Ref<Views::Rectangle> Background;

 private:
  Graphics::Color backColor_ = Graphics::Black;
  Graphics::Color horzGridColor_ = Graphics::Hex(0x0C0E6E);
  Graphics::Color vertGridColor_ = Graphics::Hex(0x0C0E6E);
  Core::Point gridDistance_{80, 50};
};

}  // namespace Charts

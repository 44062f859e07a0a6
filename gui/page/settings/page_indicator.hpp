// The page indicator of the two operation settings pages: "Page", "1" and
// "2" with a circular marker behind the current number and a touch area over
// the other one.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Page {

class PageIndicator : public Core::Group {
 public:
  void Init() override;
  // Marks page 1 or 2 and puts the touch area over the other number.
  void SetCurrent(int page);

  // Bounds on a 1090 x 760 page: bottom centre.
  static constexpr Core::Rect kBounds{440, 694, 650, 736};

  Core::Ref<Views::Text> PageText;
  Core::Ref<Views::Image> Marker;
  Core::Ref<Views::Text> One;
  Core::Ref<Views::Text> Two;
  Core::Ref<Core::SimpleTouchHandler> Touch;
};

}  // namespace Page

// The touch-screen test: every press counts (NG sound, red counter); a swipe
// in any direction signals the close slot once the slide has come to rest.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Page {

class TouchTest : public Core::Group, public Core::SlideTarget {
 public:
  void Init() override;

  void OnPress(Core::Object* sender);
  void OnSlide(Core::Object* sender);
  void SlideStart(Core::SlideTouchHandler& h) override;
  void SlideTo(Core::Point) override {}

  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Text> Counter;
  int32_t Count = 0;
  // Set by the opener.
  Core::Slot OnClose;
};

}  // namespace Page

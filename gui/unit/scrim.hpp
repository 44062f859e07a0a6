// The full-screen shade laid under every modal pop-up: it takes every touch
// that falls beside the pop-up. Its three texts stay empty unless a numpad
// shows what is entered and the allowed range.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class Scrim : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Views::Rectangle> Shade;
  Core::Ref<Views::Text> Caption;
  Core::Ref<Views::Text> MinText;
  Core::Ref<Views::Text> MaxText;
  // No action: swallows the touches on the shade.
  Core::Ref<Core::SimpleTouchHandler> Touch;
};

}  // namespace Unit

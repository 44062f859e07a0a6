/*
 * Each Init sets the timing its transition runs with: a duration in milliseconds and, for the
 * slides, a direction; only the fade also sets linear timing.
 */
#include "gui/unit/custom_effects.hpp"

namespace CustomEffects {

void FadeInOutCentered::Init() {
  Duration = 150;
  timing = Effects::Timing::Linear;
}

void ScaleCentered::Init() { Duration = 150; }

void SlideLeftCentered::Init() {
  Duration = 500;
  Direction = Effects::SlideDirection::Left;
}

void SlideRightCentered::Init() {
  Duration = 500;
  Direction = Effects::SlideDirection::Right;
}

void TopDownBoxUp::Init() {
  Duration = 200;
  Direction = Effects::SlideDirection::Up;
}

void TopDownBoxDown::Init() {
  Duration = 100;
  Direction = Effects::SlideDirection::Down;
}

}  // namespace CustomEffects

// Transitions of the screens: durations and directions of the program's look.
#pragma once

#include "kit/effects/effects.hpp"

namespace CustomEffects {

// Fade in and out, centred: 150 ms.
class FadeInOutCentered : public Effects::FadeTransition {
 public:
  void Init() override;
};
// Grows from and shrinks to the centre: 150 ms.
class ScaleCentered : public Effects::ScaleTransition {
 public:
  void Init() override;
};
// Moves left: enters from beyond the right edge, leaves beyond the left: 500 ms.
class SlideLeftCentered : public Effects::SlideTransition {
 public:
  void Init() override;
};
// Moves right: enters from beyond the left edge, leaves beyond the right: 500 ms.
class SlideRightCentered : public Effects::SlideTransition {
 public:
  void Init() override;
};
// Moves up: enters from below the bottom edge, leaves beyond the top: 200 ms.
class TopDownBoxUp : public Effects::SlideTransition {
 public:
  void Init() override;
};
// Moves down: enters from above the top edge, leaves beyond the bottom: 100 ms.
class TopDownBoxDown : public Effects::SlideTransition {
 public:
  void Init() override;
};

}  // namespace CustomEffects

/*
 * Looks up a state's entry in a frames or colours table; Normal and unlisted states take the
 * normal entry. Also clamps a rectangle's size between optional limits, keeping its top-left
 * corner.
 */
#include "kit/widgets/base.hpp"

#include <algorithm>

namespace WidgetSet {

int32_t Pick(const StateFrames& f, WidgetState s) {
  switch (s) {
    case WidgetState::Active: return f.active;
    case WidgetState::Focused: return f.focused;
    case WidgetState::Disabled: return f.disabled;
    default: return f.normal;
  }
}

Color Pick(const StateColors& c, WidgetState s) {
  switch (s) {
    case WidgetState::Active: return c.active;
    case WidgetState::Focused: return c.focused;
    case WidgetState::Disabled: return c.disabled;
    default: return c.normal;
  }
}

Core::Rect ClampSize(const Core::Rect& r, Point mn, Point mx) {
  int w = r.W(), h = r.H();
  if (mn.x > 0) w = std::max(w, mn.x);
  if (mn.y > 0) h = std::max(h, mn.y);
  // The maximum applies last and wins: minimum 50 with maximum 40 gives 40.
  if (mx.x > 0) w = std::min(w, mx.x);
  if (mx.y > 0) h = std::min(h, mx.y);
  return {r.x1, r.y1, r.x1 + w, r.y1 + h};
}

}  // namespace WidgetSet

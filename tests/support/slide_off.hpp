// Presses that slide off a control before they are lifted: pressed 4 px
// inside one edge, lifted `beyond` px outside it ("on": pressed and lifted at
// the centre). Within a finger's jitter of the edge the control acts.
#pragma once

#include <string>
#include <utility>

#include "kit/core/view.hpp"
#include "kit/testing/driver.hpp"

namespace test {

struct SlideOff {
  const char* dir;
  int beyond;
  bool acts;
};

inline constexpr SlideOff kSlidesOff[] = {
    {"on", 0, true},      {"up", 10, true},     {"down", 10, true},   {"left", 10, true},  {"right", 10, true},
    {"up", 20, false},    {"down", 20, false},  {"left", 20, false},  {"right", 20, false}, {"up", 150, false},
    {"down", 150, false}, {"left", 150, false}, {"right", 150, false},
};

// Where the press starts and where it is lifted, for an area r.
inline std::pair<Core::Point, Core::Point> SlideOffPoints(Core::Rect r, const SlideOff& s) {
  const Core::Point c = r.Center();
  const std::string d = s.dir;
  if (d == "up") return {{c.x, r.y1 + 4}, {c.x, r.y1 - s.beyond}};
  if (d == "down") return {{c.x, r.y2 - 5}, {c.x, r.y2 - 1 + s.beyond}};
  if (d == "left") return {{r.x1 + 4, c.y}, {r.x1 - s.beyond, c.y}};
  if (d == "right") return {{r.x2 - 5, c.y}, {r.x2 - 1 + s.beyond, c.y}};
  return {c, c};
}

// A press at `at` that slides to `to` and is held there for ms before it is
// lifted.
inline void HoldSlidTo(Core::TestDriver& driver, Core::Point at, Core::Point to, int64_t ms) {
  driver.Press(at);
  driver.Move(to);
  driver.RunFor(ms);
  driver.Release(to);
}

inline std::string Name(const SlideOff& s) { return std::string(s.dir) + " " + std::to_string(s.beyond); }

// The area of a view on the screen.
inline Core::Rect ScreenArea(const Core::View& v) {
  return v.Owner() ? v.Bounds().Move(v.Owner()->AbsoluteOrigin()) : v.Bounds();
}

}  // namespace test

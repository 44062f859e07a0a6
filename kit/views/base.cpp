/*
 * Implements the two shared helpers: a rectangular cairo clip, and a colour written as eight
 * uppercase hex digits.
 */
#include "kit/views/base.hpp"

#include <cstdio>

namespace Views {

void ClipTo(cairo_t* cr, const Rect& clip) {
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
}

std::string HexColor(uint32_t c) {
  char b[16];
  snprintf(b, sizeof b, "%08X", c);
  return b;
}

}  // namespace Views

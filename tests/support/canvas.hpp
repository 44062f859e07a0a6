// A 1280 x 800 drawing surface for the kit's view tests, with pixel access.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>

namespace test {

struct Canvas {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(s);
  Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  // The pixel (0xAARRGGBB, premultiplied); writable, to mark areas that a redraw must cover.
  uint32_t& Px(int x, int y) {
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    return row[x];
  }
  // Colour within a small tolerance per channel (edges of curves are smoothed).
  bool Near(int x, int y, uint32_t want) {
    uint32_t got = Px(x, y);
    for (int sh = 0; sh < 32; sh += 8)
      if (std::abs(int((got >> sh) & 0xFF) - int((want >> sh) & 0xFF)) > 16) return false;
    return true;
  }
};

}  // namespace test

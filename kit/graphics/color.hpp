// Colours: one 32-bit value, red in the lowest byte, alpha in the highest.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace Graphics {

using Color = uint32_t;

constexpr Color RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
// From the #RRGGBB form written as a number (0xRRGGBB), opaque.
constexpr Color Hex(uint32_t rrggbb, uint8_t a = 255) {
  return RGBA((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF, a);
}
// From 0xAARRGGBB.
constexpr Color FromArgb(uint32_t argb) { return Hex(argb & 0xFFFFFF, argb >> 24); }
constexpr uint8_t Red(Color c) { return c & 0xFF; }
constexpr uint8_t Green(Color c) { return (c >> 8) & 0xFF; }
constexpr uint8_t Blue(Color c) { return (c >> 16) & 0xFF; }
constexpr uint8_t Alpha(Color c) { return c >> 24; }
constexpr Color WithAlpha(Color c, uint8_t a) { return (c & 0xFFFFFF) | (uint32_t(a) << 24); }
// Mixes a into b: t 0 gives a, 255 gives b (each channel).
Color Blend(Color a, Color b, int t);

constexpr Color White = RGBA(255, 255, 255);
constexpr Color Black = RGBA(0, 0, 0);
constexpr Color Transparent = RGBA(0, 0, 0, 0);

// Sets the source of cr to the colour, its alpha scaled by opacity (0..255).
inline void SetSource(cairo_t* cr, Color c, int opacity = 255) {
  cairo_set_source_rgba(cr, Red(c) / 255.0, Green(c) / 255.0, Blue(c) / 255.0, Alpha(c) / 255.0 * opacity / 255.0);
}

}  // namespace Graphics

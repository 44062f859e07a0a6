#include "kit/graphics/engine.hpp"

namespace Graphics {

namespace {
cairo_surface_t* surface = nullptr;
cairo_t* context = nullptr;
}  // namespace

bool InitGfx(int width, int height) {
  DoneGfx();
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    surface = nullptr;
    return false;
  }
  context = cairo_create(surface);
  return true;
}

void DoneGfx() {
  if (context) cairo_destroy(context);
  if (surface) cairo_surface_destroy(surface);
  context = nullptr;
  surface = nullptr;
}

bool IsUp() { return surface != nullptr; }
cairo_t* Context() { return context; }

Bsp::Frame Frame() {
  Bsp::Frame f;
  if (!surface) return f;
  cairo_surface_flush(surface);
  f.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  f.width = cairo_image_surface_get_width(surface);
  f.height = cairo_image_surface_get_height(surface);
  f.stride = cairo_image_surface_get_stride(surface);
  return f;
}

}  // namespace Graphics

#include "kit/graphics/engine.hpp"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace Graphics {

namespace {
cairo_surface_t* surface = nullptr;
cairo_t* context = nullptr;
void* pixels = nullptr;

// The frame's memory, cleared, on huge pages where the kernel has them: the
// first frame then touches a few pages instead of a thousand.
void* NewFrameMemory(size_t bytes) {
  const size_t huge = 2u << 20;
  size_t whole = (bytes + huge - 1) & ~(huge - 1);
  void* p = nullptr;
  if (posix_memalign(&p, huge, whole) != 0) return nullptr;
  madvise(p, whole, MADV_HUGEPAGE);  // ignored where there are none
  memset(p, 0, bytes);
  return p;
}
}  // namespace

bool InitGfx(int width, int height) {
  DoneGfx();
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0 || height <= 0 || !(pixels = NewFrameMemory((size_t)stride * (size_t)height))) return false;
  surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width,
                                                height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    DoneGfx();
    return false;
  }
  context = cairo_create(surface);
  return true;
}

void DoneGfx() {
  if (context) cairo_destroy(context);
  if (surface) {
    cairo_surface_finish(surface);  // nothing of cairo's uses the memory after this
    cairo_surface_destroy(surface);
  }
  free(pixels);
  context = nullptr;
  surface = nullptr;
  pixels = nullptr;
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

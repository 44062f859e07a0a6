#include "gui/application/extern_bitmap.hpp"

#include <limits.h>

#include "kit/core/string.hpp"
#include "native/extbmp.h"

namespace Application {

namespace {

// Premultiplied 0xAARRGGBB to straight alpha, as the kit takes it. Rounded
// up, so that the kit's premultiplying (rounded down) gives the decoder's
// pixel back exactly.
uint32_t Straight(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) {
    uint32_t v = (c * 255 + a - 1) / a;
    return v > 255 ? 255u : v;
  };
  return a << 24 | ch((p >> 16) & 0xFF) << 16 | ch((p >> 8) & 0xFF) << 8 | ch(p & 0xFF);
}

}  // namespace

bool EwLoadExternBitmap(const std::string& name, Resources::LoadedImage& out) {
  std::string path = Core::ToNative(Core::S(name), PATH_MAX);
  if (path.empty()) return false;
  ExtBmp_t bmp{};
  if (ExtBmp_Load(path.c_str(), &bmp) != 0) return false;
  size_t n = (size_t)bmp.width * (size_t)bmp.height;
  out.width = bmp.width;
  out.height = bmp.height;
  out.argb.resize(n);
  for (size_t i = 0; i < n; i++) out.argb[i] = Straight(bmp.pixels[i]);
  ExtBmp_Free(&bmp);
  return n > 0;
}

void InstallImageLoader() { Resources::SetImageLoader(EwLoadExternBitmap); }

}  // namespace Application

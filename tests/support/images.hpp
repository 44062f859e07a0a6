// Picture files written by tests: JPEG and PNG in the layouts the decoders meet.
#pragma once

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace test {

// Writes a JPEG whose every pixel is (r, g, b); grey when components is 1.
// A noisy picture (all samples varying) is mostly scan data.
inline void WriteJpeg(const std::string& path, int w, int h, int components, uint8_t r, uint8_t g = 0,
                      uint8_t b = 0, bool noisy = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row((size_t)w * components);
  for (int x = 0; x < w; x++) {
    if (components == 1) {
      row[x] = r;
    } else {
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
  }
  JSAMPROW p = row.data();
  for (int y = 0; y < h; y++) {
    if (noisy)
      for (size_t i = 0; i < row.size(); i++) row[i] = (uint8_t)((i * 2654435761u + y * 40503u) >> 13);
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(f);
}

// Writes a PNG; pixel(x, y, samples) fills one pixel's samples (as many as the
// colour type has, each up to the bit depth).
struct PngSpec {
  int colorType;
  int bitDepth;
  int interlace = PNG_INTERLACE_NONE;
  std::vector<png_color> palette = {};
  std::vector<uint8_t> trns = {};
};

inline void WritePng(const std::string& path, int w, int h, const PngSpec& s,
                     const std::function<void(int, int, uint16_t*)>& pixel) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, w, h, s.bitDepth, s.colorType, s.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), (int)s.palette.size());
  if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), (int)s.trns.size(), nullptr);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  if (s.bitDepth < 8) png_set_packing(png);
  if (s.bitDepth == 16) png_set_swap(png);  // rows below are little-endian 16-bit
  const int bytesPerSample = s.bitDepth == 16 ? 2 : 1;
  std::vector<uint8_t> row((size_t)w * channels * bytesPerSample);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; pass++) {
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        uint16_t v[4] = {0, 0, 0, 0};
        pixel(x, y, v);
        for (int c = 0; c < channels; c++) {
          if (bytesPerSample == 2) {
            row[(x * channels + c) * 2] = v[c] & 0xFF;
            row[(x * channels + c) * 2 + 1] = v[c] >> 8;
          } else {
            row[x * channels + c] = (uint8_t)v[c];
          }
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  fclose(f);
}

}  // namespace test

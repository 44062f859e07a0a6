// External images: JPEG and PNG files decoded into plain 32-bit bitmaps for the
// GUI kit's external bitmaps.
#pragma once

#include <cstdint>
#include <cstdio>

// The screen a JPEG is scaled down to fit on decoding.
#define EXTBMP_FIT_WIDTH 1280
#define EXTBMP_FIT_HEIGHT 800
// Largest PNG accepted, in either direction.
#define EXTBMP_PNG_MAX 4096

// A decoded picture: width x height pixels, row after row without padding
// (a row is width * 4 bytes). Each pixel is one native-endian word 0xAARRGGBB
// with the colour premultiplied by alpha (cairo's ARGB32); JPEGs are opaque.
struct ExtBmp_t {
  int32_t width;
  int32_t height;
  uint32_t* pixels;  // g_malloc'd; released with ExtBmp_Free
};

// Opens the file, recognises JPEG (FF D8) or PNG (its 8-byte signature) and
// decodes it into out. Returns 0, or -1 with out zeroed when the file cannot be
// opened, is neither, or does not decode (the reason goes to the debug log).
// A PNG wider or higher than 4096 pixels is refused and reported to the GUI as
// "image too large" with its size. GUI thread.
int ExtBmp_Load(const char* path, ExtBmp_t* out);

// Releases the pixels and zeroes the bitmap; a null or empty bitmap is fine.
void ExtBmp_Free(ExtBmp_t* bmp);

// The two decoders, on a file positioned at its start (JPEG) or just after its
// 8 signature bytes (PNG). Return 0, or -1 with out zeroed.
int decomp_jpg(ExtBmp_t* out, FILE* fp);
int decomp_png(ExtBmp_t* out, FILE* fp);

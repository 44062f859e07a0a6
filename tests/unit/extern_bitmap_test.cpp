// The kit's external bitmaps loading through the device layer's decoder:
// size limits, colours, and files that give no picture.
#include <cairo.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/application/extern_bitmap.hpp"
#include "kit/core/string.hpp"
#include "native/ew_driver.h"
#include "native/extbmp.h"
#include "tests/support/images.hpp"
#include "tests/support/support.hpp"

namespace {

void WriteJpeg(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  test::WriteJpeg(path, w, h, 3, r, g, b);
}

// An RGBA PNG whose every pixel is rgba.
void WritePng(const std::string& path, int w, int h, const uint8_t rgba[4]) {
  // The lambda copies only the pointer. It runs inside this call, while the caller's array still
  // exists.
  test::WritePng(path, w, h, {PNG_COLOR_TYPE_RGB_ALPHA, 8}, [rgba](int, int, uint16_t* v) {
    for (int k = 0; k < 4; k++) v[k] = rgba[k];
  });
}

// Pixel (0, 0) of the bitmap's frame as cairo stores it (premultiplied ARGB).
uint32_t FirstPixel(Resources::Bitmap& bmp) {
  // The SOURCE operator copies the frame's pixel as it is instead of blending it over the blank
  // surface, so alpha is kept.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, bmp.FrameSurface(0), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Flush so that cairo has finished writing before the raw data is read. ARGB32 stores each pixel
  // as one native 32-bit word.
  cairo_surface_flush(out);
  uint32_t p = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out));
  cairo_surface_destroy(out);
  return p;
}

class ExternBitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDevice(&dev);
    // The loader is installed before the bitmap is created. TearDown removes it and resets the
    // runtime so that later tests start without it.
    Application::InstallImageLoader();
    bmp = Core::New<Resources::ExternBitmap>();
  }
  void TearDown() override {
    Resources::SetImageLoader(nullptr);
    Core::ResetRuntime();
  }
  // The events the decoder pushed, debug lines left out.
  std::vector<std::string> Events() {
    EwDriver_ProcessData();
    std::vector<std::string> out;
    for (auto& c : dev.calls)
      if (c.rfind("debug ", 0) != 0) out.push_back(c);
    // Clearing makes each call return only the events queued since the previous one.
    dev.calls.clear();
    return out;
  }
  void Show(const std::string& file) { bmp->OnSetName(Core::FromNative((dir / file).c_str())); }
  Core::Point Size() { return bmp->FrameSize(); }

  test::TempDir dir;
  test::RecordingDevice dev;
  Core::Ref<Resources::ExternBitmap> bmp;
};

TEST_F(ExternBitmap, PngUpTo4096PixelsShowsAndBeyondIsRefusedWithItsSize) {
  const uint8_t red[4] = {255, 0, 0, 255};
  WritePng(dir / "wide.png", 4096, 1, red);
  WritePng(dir / "high.png", 1, 4096, red);
  WritePng(dir / "toowide.png", 4097, 1, red);
  WritePng(dir / "toohigh.png", 2, 4097, red);

  Show("wide.png");
  EXPECT_EQ(Size(), (Core::Point{4096, 1}));
  Show("high.png");
  EXPECT_EQ(Size(), (Core::Point{1, 4096}));
  // The frame keeps the decoder's opaque red word.
  EXPECT_EQ(FirstPixel(*bmp), 0xFFFF0000u);
  EXPECT_EQ(Events(), std::vector<std::string>{});

  Show("toowide.png");
  EXPECT_TRUE(bmp->IsEmpty());
  Show("toohigh.png");
  EXPECT_TRUE(bmp->IsEmpty());
  EXPECT_EQ(Events(), (std::vector<std::string>{"image too large 4097 1", "image too large 2 4097"}));
}

TEST_F(ExternBitmap, LargeJpegIsScaledToFitTheScreen) {
  WriteJpeg(dir / "photo.jpg", 4000, 3000, 0, 0, 255);
  WriteJpeg(dir / "screen.jpg", 1280, 800, 0, 0, 255);
  Show("photo.jpg");
  // Same 2/8 scaling as the decoder gives for 4000 x 3000. The blue is checked within a small
  // margin because JPEG is lossy.
  EXPECT_EQ(Size(), (Core::Point{1000, 750}));
  uint32_t p = FirstPixel(*bmp);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_LT((p >> 16) & 0xFF, 8u);
  EXPECT_GT(p & 0xFF, 247u);
  Show("screen.jpg");
  EXPECT_EQ(Size(), (Core::Point{1280, 800}));
  EXPECT_EQ(Events(), std::vector<std::string>{});
}

TEST_F(ExternBitmap, TranslucentPngShowsTheDecodersPixels) {
  // The alphas 128, 1, 254 and 0 test rounding at both ends. The kit's pixel must equal the
  // decoder's own word.
  const uint8_t px[4][4] = {{200, 100, 50, 128}, {255, 255, 255, 1}, {13, 200, 255, 254}, {90, 90, 90, 0}};
  for (auto& rgba : px) {
    WritePng(dir / "alpha.png", 3, 3, rgba);
    ExtBmp_t want{};
    ASSERT_EQ(ExtBmp_Load((dir / "alpha.png").c_str(), &want), 0);
    Show("alpha.png");
    ASSERT_EQ(Size(), (Core::Point{3, 3}));
    EXPECT_EQ(FirstPixel(*bmp), want.pixels[0]) << int(rgba[3]);
    ExtBmp_Free(&want);
    // Drops the picture before the next case overwrites alpha.png.
    bmp->OnSetName(u"");
  }
}

TEST_F(ExternBitmap, FilesWithoutAPictureShowNothing) {
  const uint8_t green[4] = {0, 255, 0, 255};
  WritePng(dir / "good.png", 5, 4, green);
  test::WriteFile(dir / "notes.png", "just some text, not an image\n");
  std::string png = test::ReadFile(dir / "good.png");
  test::WriteFile(dir / "cut.png", png.substr(0, png.size() / 2));

  for (const char* file : {"notes.png", "cut.png", "missing.jpg"}) {
    // A good picture is loaded first each time, so IsEmpty shows that a failed load also cleared
    // what was shown before.
    Show("good.png");
    ASSERT_FALSE(bmp->IsEmpty());
    Show(file);
    EXPECT_TRUE(bmp->IsEmpty()) << file;
  }
  Show("good.png");
  bmp->OnSetName(u"");
  EXPECT_TRUE(bmp->IsEmpty());
  EXPECT_EQ(Events(), std::vector<std::string>{});
}

TEST_F(ExternBitmap, NamesCrossAsEightBitPaths) {
  // A file named with the byte 0xE9 is found from the GUI text "é".
  const uint8_t blue[4] = {0, 0, 255, 255};
  WritePng(dir / "caf\xe9.png", 2, 2, blue);
  // U+00E9 must reach the file system as the single byte 0xE9 to find the file written above.
  bmp->OnSetName(Core::FromNative(dir.path().c_str()) + u"/caf\u00e9.png");
  EXPECT_EQ(Size(), (Core::Point{2, 2}));
}

}  // namespace

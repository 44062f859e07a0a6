/*
 * Checks ExtBmp_Load and ExtBmp_Free against real JPEG and PNG files written by the support
 * helpers. JPEGs too big for the screen are decoded at a smaller scale rather than refused, and
 * the cases imply a 1280 x 800 screen. PNGs of every colour layout come out as premultiplied ARGB
 * words, and above 4096 pixels on either side they are refused with an "image too large" event
 * that carries the size. Broken, missing or null inputs return -1 with no pixels and print a
 * reason on stdout. The fixture routes device calls to a RecordingDevice so that events can be
 * inspected.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "native/ew_driver.h"
#include "native/extbmp.h"
#include "tests/support/images.hpp"
#include "tests/support/support.hpp"

namespace {

using test::PngSpec;
using test::WriteJpeg;
using test::WritePng;

// Pixel callback that writes nothing, for files where only the picture's size matters.
void FillZero(int, int, uint16_t*) {}

class ExtBmp : public ::testing::Test {
 protected:
  // Installs the recorder before any load, so every event the decoder queues is captured.
  void SetUp() override { test::UseDevice(&dev); }
  // Frees the bitmap even when an ASSERT has left a case loop early.
  void TearDown() override { ExtBmp_Free(&bmp); }
  // The "image too large" events delivered so far (debug lines left out).
  std::vector<std::string> TooLarge() {
    // Queued events reach the device only when the driver processes its data, so this runs before
    // scanning.
    EwDriver_ProcessData();
    std::vector<std::string> out;
    for (auto& c : dev.calls)
      if (c.rfind("image too large", 0) == 0) out.push_back(c);
    return out;
  }
  test::TempDir dir;
  test::RecordingDevice dev;
  ExtBmp_t bmp{};
};

// The output sizes round up. For 1281 x 800, full size is one pixel too wide, and 7/8 gives
// 1120.875 x 700, which becomes 1121 x 700. For 12000 x 300, 1/8 is 1500 wide, still too wide, so
// 1/16 gives 750 x 18.75, which becomes 750 x 19.
TEST_F(ExtBmp, JpegIsDecodedAtTheLargestEighthThatFitsTheScreen) {
  struct Case {
    int w, h, ow, oh;
  } cases[] = {
      {1280, 800, 1280, 800},   // fits as it is
      {4000, 3000, 1000, 750},  // 2/8 (3/8 would be 1500 x 1125)
      {2560, 1600, 1280, 800},  // 4/8 exactly
      {1281, 800, 1121, 700},   // one pixel too wide: 7/8
      {1500, 900, 1125, 675},   // 6/8 (eighths, not sixteenths)
      {12000, 300, 750, 19},    // 1/8 is still too wide: 1/8 halved (1/16)
      {20, 10, 20, 10},         // small pictures are never enlarged
  };
  for (const Case& c : cases) {
    WriteJpeg("pic.jpg", c.w, c.h, 1, 77);
    ASSERT_EQ(ExtBmp_Load("pic.jpg", &bmp), 0) << c.w << "x" << c.h;
    EXPECT_EQ(bmp.width, c.ow) << c.w << "x" << c.h;
    EXPECT_EQ(bmp.height, c.oh) << c.w << "x" << c.h;
    // Grey is widened to opaque RGB.
    const uint32_t p = bmp.pixels[(size_t)bmp.width * bmp.height - 1];
    EXPECT_EQ(p >> 24, 0xFFu);
    // JPEG is lossy, so the grey level is allowed to drift by 2.
    EXPECT_NEAR((int)(p >> 16 & 0xFF), 77, 2);
    EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
    ExtBmp_Free(&bmp);
  }
  EXPECT_TRUE(TooLarge().empty()) << "JPEGs are scaled, never reported";
}

TEST_F(ExtBmp, JpegBeyondASixteenthOfTheScreenIsRefused) {
  // Even at 1/16 this is 1562.5 pixels wide, over the screen width. It fails with -1 and, unlike a
  // PNG, queues no event.
  WriteJpeg("wide.jpg", 25000, 16, 1, 10);
  EXPECT_EQ(ExtBmp_Load("wide.jpg", &bmp), -1);
  EXPECT_EQ(bmp.pixels, nullptr);
  EXPECT_TRUE(TooLarge().empty());
}

TEST_F(ExtBmp, JpegColoursLandAsOpaqueArgbWords) {
  WriteJpeg("red.jpg", 64, 48, 3, 200, 40, 90);
  ASSERT_EQ(ExtBmp_Load("red.jpg", &bmp), 0);
  ASSERT_EQ(bmp.width, 64);
  ASSERT_EQ(bmp.height, 48);
  // The picture is one flat colour, so any pixel will do. Index 485 is row 7, column 37 of the
  // 64-wide image.
  const uint32_t p = bmp.pixels[48 * 10 + 5];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR((int)(p >> 16 & 0xFF), 200, 4);
  EXPECT_NEAR((int)(p >> 8 & 0xFF), 40, 4);
  EXPECT_NEAR((int)(p & 0xFF), 90, 4);
}

TEST_F(ExtBmp, PngAlphaIsPremultipliedAndOpaquePixelsStayExact) {
  WritePng("a.png", 2, 1, {PNG_COLOR_TYPE_RGB_ALPHA, 8}, [](int x, int, uint16_t* v) {
    const uint16_t px[2][4] = {{200, 100, 50, 128}, {10, 20, 30, 255}};
    for (int c = 0; c < 4; c++) v[c] = px[x][c];
  });
  ASSERT_EQ(ExtBmp_Load("a.png", &bmp), 0);
  ASSERT_EQ(bmp.width, 2);
  // Each channel is scaled by 128/255 and rounded down: 200 becomes 100 (0x64), 100 becomes 50
  // (0x32), 50 becomes 25 (0x19), with alpha 0x80.
  EXPECT_EQ(bmp.pixels[0], 0x80643219u);  // 200, 100, 50 x 128/255
  EXPECT_EQ(bmp.pixels[1], 0xFF0A141Eu);
}

TEST_F(ExtBmp, EveryPngLayoutBecomesArgb) {
  struct Case {
    const char* name;
    PngSpec layout;
    std::function<void(int, int, uint16_t*)> pixel;
    uint32_t first, last;
  };
  // Sixteen-bit samples keep their high byte, so 0x8080 becomes 0x80. The alpha-0 grey and palette
  // entry 0, made transparent by the transparency list {0}, come out as all zero because the
  // colour is premultiplied.
  const std::vector<Case> cases = {
      {"grey 8", {PNG_COLOR_TYPE_GRAY, 8}, [](int x, int, uint16_t* v) { v[0] = x ? 255 : 17; }, 0xFF111111,
       0xFFFFFFFF},
      {"grey 1", {PNG_COLOR_TYPE_GRAY, 1}, [](int x, int, uint16_t* v) { v[0] = x ? 1 : 0; }, 0xFF000000,
       0xFFFFFFFF},
      {"grey 16", {PNG_COLOR_TYPE_GRAY, 16}, [](int x, int, uint16_t* v) { v[0] = x ? 65535 : 0x8080; },
       0xFF808080, 0xFFFFFFFF},
      {"grey alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
       [](int x, int, uint16_t* v) {
         v[0] = 255;
         v[1] = x ? 255 : 0;
       },
       0x00000000, 0xFFFFFFFF},
      {"rgb 16", {PNG_COLOR_TYPE_RGB, 16},
       [](int, int, uint16_t* v) {
         v[0] = 0xFFFF;
         v[1] = 0x0000;
         v[2] = 0x8080;
       },
       0xFFFF0080, 0xFFFF0080},
      {"palette with transparency",
       {PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, {{255, 0, 0}, {0, 0, 255}}, {0}},
       [](int x, int, uint16_t* v) { v[0] = x ? 1 : 0; }, 0x00000000, 0xFF0000FF},
      {"interlaced rgb", {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7},
       [](int x, int, uint16_t* v) {
         v[0] = x ? 1 : 2;
         v[1] = 3;
         v[2] = 4;
       },
       0xFF020304, 0xFF010304},
  };
  for (const Case& c : cases) {
    // The sizes are odd on purpose. The last pixel, index 44, has x = 8, so each lambda's x ? ...
    // : ... gives its second value.
    WritePng("p.png", 9, 5, c.layout, c.pixel);
    ASSERT_EQ(ExtBmp_Load("p.png", &bmp), 0) << c.name;
    ASSERT_EQ(bmp.width, 9) << c.name;
    ASSERT_EQ(bmp.height, 5) << c.name;
    EXPECT_EQ(bmp.pixels[0], c.first) << c.name;
    EXPECT_EQ(bmp.pixels[9 * 5 - 1], c.last) << c.name;
    ExtBmp_Free(&bmp);
  }
}

TEST_F(ExtBmp, PngUpTo4096IsDecodedAndOneBeyondIsRefusedWithItsSize) {
  WritePng("wide.png", 4096, 8, {PNG_COLOR_TYPE_GRAY, 8}, FillZero);
  ASSERT_EQ(ExtBmp_Load("wide.png", &bmp), 0);
  EXPECT_EQ(bmp.width, 4096);
  ExtBmp_Free(&bmp);
  WritePng("high.png", 8, 4096, {PNG_COLOR_TYPE_GRAY, 8}, FillZero);
  ASSERT_EQ(ExtBmp_Load("high.png", &bmp), 0);
  EXPECT_EQ(bmp.height, 4096);
  ExtBmp_Free(&bmp);
  EXPECT_TRUE(TooLarge().empty());

  WritePng("big.png", 4097, 100, {PNG_COLOR_TYPE_GRAY, 8}, FillZero);
  EXPECT_EQ(ExtBmp_Load("big.png", &bmp), -1);
  EXPECT_EQ(bmp.pixels, nullptr);
  WritePng("tall.png", 100, 4097, {PNG_COLOR_TYPE_GRAY, 8}, FillZero);
  EXPECT_EQ(ExtBmp_Load("tall.png", &bmp), -1);
  // Both refusals are reported, in load order, as width then height.
  EXPECT_EQ(TooLarge(), (std::vector<std::string>{"image too large 4097 100", "image too large 100 4097"}));
}

TEST_F(ExtBmp, BrokenFilesGiveNoBitmapNoEventAndALoggedReason) {
  WriteJpeg("good.jpg", 256, 256, 3, 1, 2, 3, true);
  WritePng("good.png", 64, 64, {PNG_COLOR_TYPE_RGB, 8}, [](int x, int y, uint16_t* v) {
    v[0] = (uint16_t)(x * 7 + y);
    v[1] = (uint16_t)(y * 3);
    v[2] = (uint16_t)(x ^ y);
  });
  const std::string jpg = test::ReadFile("good.jpg"), png = test::ReadFile("good.png");
  std::string badCrc = png;
  // The 8-byte signature, 4-byte length and 4-byte type put IHDR's 13 data bytes at offsets 16 to
  // 28, so byte 29 is the first byte of its CRC.
  badCrc[29] ^= 0x55;  // inside the IHDR chunk: its CRC no longer matches
  std::string badData = png;
  // Fills the middle with 0xA5 and leaves the first 60 bytes and the last 20 intact.
  for (size_t i = 60; i < badData.size() - 20; i++) badData[i] = (char)0xA5;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text file", "just some words, not a picture\n"},
      {"empty file", ""},
      {"one byte", "\xFF"},
      {"jpeg signature only", "\xFF\xD8"},
      {"jpeg cut in half", jpg.substr(0, jpg.size() / 2)},
      {"jpeg header only", jpg.substr(0, 200)},
      {"png signature only", png.substr(0, 8)},
      {"png cut in half", png.substr(0, png.size() / 2)},
      {"png bad crc", badCrc},
      {"png damaged data", badData},
  };
  for (auto& [name, bytes] : cases) {
    test::WriteFile("bad.img", bytes);
    // The decoder prints its reason on stdout, so stdout is captured around each load.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExtBmp_Load("bad.img", &bmp), -1) << name;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bmp.pixels, nullptr) << name;
    EXPECT_EQ(bmp.width, 0) << name;
    EXPECT_NE(log.find("bad.img : no bitmap"), std::string::npos) << name << ": " << log;
    // Only the half JPEG is expected to say "truncated".
    if (name == "jpeg cut in half") {
      EXPECT_NE(log.find("truncated"), std::string::npos) << log;
    }
  }
  EXPECT_EQ(ExtBmp_Load("missing.png", &bmp), -1);
  EXPECT_EQ(ExtBmp_Load(nullptr, &bmp), -1);
  EXPECT_TRUE(TooLarge().empty());
  // The good files still load after all that.
  ASSERT_EQ(ExtBmp_Load("good.jpg", &bmp), 0);
  ExtBmp_Free(&bmp);
  ASSERT_EQ(ExtBmp_Load("good.png", &bmp), 0);
}

TEST_F(ExtBmp, PathsGoThroughTheTestRoot) {
  ASSERT_EQ(g_mkdir_with_parents((dir.path() + "/root/media/sda1").c_str(), 0755), 0);
  WritePng(dir.path() + "/root/media/sda1/p.png", 3, 2, {PNG_COLOR_TYPE_GRAY, 8}, FillZero);
  // Absolute paths are looked up under QTD_ROOT. The variable is removed before the checks so that
  // later tests see normal paths.
  setenv("QTD_ROOT", (dir.path() + "/root").c_str(), 1);
  EXPECT_EQ(ExtBmp_Load("/media/sda1/p.png", &bmp), 0);
  unsetenv("QTD_ROOT");
  EXPECT_EQ(bmp.width, 3);
}

}  // namespace

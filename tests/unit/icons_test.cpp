// Every frame the screens name exists in each common icon strip, shows
// something and differs from its neighbours; the same for the other strips.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/resources/bitmap.hpp"
#include "resources/bitmaps.hpp"
#include "resources/icons.hpp"

namespace {

// The frame drawn alone: its pixels, empty when the strip has no such frame.
std::vector<uint8_t> Pixels(Resources::Bitmap& b, int frame) {
  // A frame with no surface yields an empty vector, which CheckFrames treats as a missing frame.
  if (!b.FrameSurface(frame)) return {};
  auto size = b.FrameSize();
  // A new image surface starts fully transparent, so a frame that draws nothing leaves every byte
  // zero and Blank reports it.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
  cairo_t* cr = cairo_create(s);
  b.DrawFrame(cr, frame, 0, 0, size.x, size.y, Graphics::Black, 255);
  cairo_destroy(cr);
  // The surface is flushed so all drawing has reached memory before its bytes are read.
  cairo_surface_flush(s);
  const uint8_t* d = cairo_image_surface_get_data(s);
  // The copy covers height times stride, so padding bytes at row ends are compared too.
  std::vector<uint8_t> out(d, d + size_t(size.y) * cairo_image_surface_get_stride(s));
  cairo_surface_destroy(s);
  return out;
}

bool Blank(const std::vector<uint8_t>& p) {
  for (uint8_t v : p)
    if (v) return false;
  return true;
}

void CheckFrames(Resources::Bitmap& b, const std::vector<int>& frames) {
  for (int f : frames) {
    SCOPED_TRACE("frame " + std::to_string(f));
    auto p = Pixels(b, f);
    ASSERT_FALSE(p.empty());
    EXPECT_FALSE(Blank(p));
    // Only neighbours inside the strip are compared, so the first and last frames are checked
    // against one side only.
    for (int n : {f - 1, f + 1}) {
      if (n >= 0 && n < b.NoOfFrames()) {
        EXPECT_NE(p, Pixels(b, n)) << "same as frame " << n;
      }
    }
  }
}

TEST(Icons, EveryNamedFrameOfTheCommonStripsExistsAndDiffersFromItsNeighbours) {
  ProgramBitmaps::Register();
  for (int size : Icons::CommonSizes()) {
    SCOPED_TRACE("size " + std::to_string(size));
    auto b = Resources::GetBitmap("BitmapCommonIcons" + std::to_string(size));
    ASSERT_TRUE(b);
    // Strips must hold at least 88 square frames of the listed size.
    EXPECT_GE(b->NoOfFrames(), 88);
    EXPECT_EQ((Core::Point{size, size}), b->FrameSize());
    std::vector<int> named;
    // Only the frame numbers of the meanings are checked here, not the meaning strings.
    for (auto& [f, meaning] : Icons::CommonMeanings(size)) named.push_back(f);
    EXPECT_GE(named.size(), 50u);
    CheckFrames(*b, named);
    EXPECT_EQ(nullptr, b->FrameSurface(255)) << "frame 255 shows no icon";
  }
  // Frame 8 is "+" at 30 pixels and "Start" at 40.
  EXPECT_EQ("plus", Icons::CommonMeanings(30).at(8));
  EXPECT_EQ("Start", Icons::CommonMeanings(40).at(8));
}

TEST(Icons, LampLedAndOtherStripsHaveTheirFrames) {
  ProgramBitmaps::Register();
  for (const auto& s : Icons::OtherStrips()) {
    SCOPED_TRACE(s.name);
    auto b = Resources::GetBitmap(s.name);
    ASSERT_TRUE(b);
    EXPECT_EQ(int(s.frames.size()), b->NoOfFrames());
    EXPECT_EQ((Core::Point{s.width, s.height}), b->FrameSize());
    std::vector<int> all;
    // For these strips every frame is checked, not just named ones.
    for (int f = 0; f < b->NoOfFrames(); f++) all.push_back(f);
    CheckFrames(*b, all);
  }
}

TEST(Icons, TheBrowserMenuStripHasTheStorageFrame) {
  ProgramBitmaps::Register();
  auto b = Resources::GetBitmap("BitmapBrowserMenu40");
  ASSERT_TRUE(b);
  EXPECT_EQ(12, b->NoOfFrames());
  // Only frame 11, the last of the 12, is checked.
  CheckFrames(*b, {11});
}

}  // namespace

// Image views: placement and scaling, tint, nine-slice frames, rotation,
// strokes and external pictures.
#include <gtest/gtest.h>

#include "kit/views/views.hpp"
#include "resources/bitmaps.hpp"
#include "tests/support/canvas.hpp"

using namespace Core;

namespace {

using test::Canvas;

class KitImages : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramBitmaps::Register();
    root = New<Root>();
    root->background = Graphics::Black;
  }
  void TearDown() override {
    Resources::SetImageLoader(nullptr);
    ResetRuntime();
  }
  void Redraw() {
    ProcessSignals();
    root->InvalidateAll();
    root->Update(canvas.cr);
  }
  Ref<Root> root;
  Canvas canvas;
};

TEST_F(KitImages, ScaleToFitKeepsTheAspectAndTints) {
  auto img = New<Views::Image>();
  img->SetBitmap(Resources::GetBitmap("BitmapCircle30"));
  img->SetBounds({100, 100, 220, 160});
  img->SetColor(Graphics::Hex(0xFF0000));
  root->Add(img);
  // Natural size, centred.
  EXPECT_EQ(img->DestArea(), (Core::Rect{45, 15, 75, 45}));
  img->SetAlignment(Views::ImageScaleToFit | Views::ImageHorzCenter | Views::ImageVertCenter);
  EXPECT_EQ(img->DestArea(), (Core::Rect{30, 0, 90, 60}));
  img->SetAlignment(Views::ImageScaleToFit | Views::ImageHorzLeft | Views::ImageVertTop);
  EXPECT_EQ(img->DestArea(), (Core::Rect{0, 0, 60, 60}));
  img->SetAlignment(Views::ImageStretch);
  EXPECT_EQ(img->DestArea(), (Core::Rect{0, 0, 120, 60}));
  img->SetAlignment(Views::ImageScaleToFit | Views::ImageHorzRight | Views::ImageVertCenter);
  Redraw();
  EXPECT_EQ(canvas.Px(100 + 90, 130), 0xFFFF0000u);  // centre of the scaled circle, red
  EXPECT_EQ(canvas.Px(100 + 20, 130), 0xFF000000u);  // left of it, background
  img->SetColor(Graphics::Hex(0x0000FF));
  Redraw();
  EXPECT_EQ(canvas.Px(190, 130), 0xFF0000FFu);
  // A frame number outside the strip shows nothing.
  img->SetFrameNumber(3);
  EXPECT_TRUE(img->DestArea().IsEmpty());
}

TEST_F(KitImages, FrameStretchesAndKeepsCorners) {
  auto f = New<Views::Frame>();
  f->SetBitmap(Resources::GetBitmap("BitmapRoundRect"));
  f->SetColor(Graphics::Hex(0x00FF00));
  f->SetBounds({100, 100, 500, 200});
  root->Add(f);
  Redraw();
  EXPECT_EQ(canvas.Px(300, 150), 0xFF00FF00u);  // middle
  EXPECT_EQ(canvas.Px(100, 100), 0xFF000000u);  // rounded corner left out
  EXPECT_EQ(canvas.Px(499, 150), 0xFF00FF00u);  // edge
  EXPECT_EQ(canvas.Px(500, 150), 0xFF000000u);
}

TEST_F(KitImages, WarpImageTurnsAboutThePoint) {
  auto bmp = New<Resources::Bitmap>();
  // A 40 x 10 bar, anchored at its left end.
  Resources::MakeStrip(*bmp, 40, 10, 1, true, [](cairo_t* cr, int, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  auto w = New<Views::WarpImage>();
  w->SetBitmap(bmp);
  w->SetColor(Graphics::White);
  root->Add(w);
  w->SetSourceAnchor(0, 5);
  w->RotateAndScale(300, 300, 0, 1, 1);
  Redraw();
  EXPECT_EQ(canvas.Px(330, 300), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Px(300, 270), 0xFF000000u);
  w->RotateAndScale(300, 300, 90, 1, 1);  // counter-clockwise: the bar points up
  Redraw();
  EXPECT_EQ(canvas.Px(300, 270), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Px(330, 300), 0xFF000000u);
  EXPECT_TRUE(w->Bounds().Contains({300, 262}));
}

TEST_F(KitImages, StrokePathFollowsItsPath) {
  auto path = New<Graphics::Path>();
  path->Begin(0, 0, 0);
  path->AddLine(0, 100, 0);
  path->AddArc(1, 50, 50, 40, 40, 0, 360);
  auto sp = New<Views::StrokePath>();
  sp->SetBounds({100, 100, 300, 300});
  sp->SetPath(path);
  sp->SetColor(Graphics::Hex(0xFFFF00));
  sp->SetWidth(4);
  root->Add(sp);
  Redraw();
  EXPECT_EQ(canvas.Px(150, 101), 0xFFFFFF00u);  // line along the top
  EXPECT_TRUE(canvas.Near(190, 150, 0xFFFFFF00u));  // arc at angle 0: (50 + 40, 50)
  EXPECT_EQ(canvas.Px(150, 150), 0xFF000000u);  // centre empty
  auto b = path->Bounds(1);
  EXPECT_NEAR(b.x1, 10, 0.01);
  EXPECT_NEAR(b.y2, 90, 0.01);
  // A changed path redraws the view at the next pass.
  root->Update(canvas.cr);
  path->InitSubPath(1);
  path->Changed();
  EXPECT_FALSE(root->DoesNeedUpdate());
  ProcessSignals();
  EXPECT_TRUE(root->DoesNeedUpdate());
}

TEST_F(KitImages, ExternalBitmapLoadsByNameForEveryView) {
  std::vector<std::string> loaded;
  Resources::SetImageLoader([&](const std::string& path, Resources::LoadedImage& out) {
    loaded.push_back(path);
    if (path != "./files/image/a.png") return false;
    out.width = 4;
    out.height = 2;
    out.argb.assign(8, 0xFF00FF00);
    return true;
  });
  auto ext = New<Resources::ExternBitmap>();
  auto a = New<Views::Image>();
  auto b = New<Views::Image>();
  for (auto& v : {a, b}) {
    v->SetBitmap(ext);
    v->SetAlignment(Views::ImageStretch);
    root->Add(v);
  }
  a->SetBounds({0, 0, 40, 20});
  b->SetBounds({100, 0, 140, 20});
  Redraw();
  EXPECT_EQ(canvas.Px(10, 10), 0xFF000000u);  // nothing yet

  ext->OnSetName(S("./files/image/a.png"));
  EXPECT_EQ(ext->FrameSize(), (Point{4, 2}));
  root->Update(canvas.cr);
  ProcessSignals();  // the views hear of the new content
  EXPECT_TRUE(root->DoesNeedUpdate());
  Redraw();
  EXPECT_EQ(canvas.Px(10, 10), 0xFF00FF00u);
  EXPECT_EQ(canvas.Px(110, 10), 0xFF00FF00u);

  ext->OnSetName(S(""));  // a null name shows nothing
  EXPECT_TRUE(ext->IsEmpty());
  Redraw();
  EXPECT_EQ(canvas.Px(110, 10), 0xFF000000u);
  ext->OnSetName(S("./files/image/missing.png"));
  EXPECT_TRUE(ext->IsEmpty());
  EXPECT_EQ(loaded, (std::vector<std::string>{"./files/image/a.png", "./files/image/missing.png"}));
  Resources::SetImageLoader(nullptr);
  ext->OnSetName(S("./files/image/a.png"));
  EXPECT_TRUE(ext->IsEmpty());
}

// A picture scaled into a view is kept per place and size: painted again (in
// whole or in part, at another place, at less opacity) it has the pixels of
// the frame scaled there with the smoothing filter, and a new content of the
// same size replaces it.
TEST_F(KitImages, AScaledPictureKeptHasThePixelsOfTheFrameScaledThere) {
  // 200 x 128 pixels of fine detail, so that every sampling error shows.
  auto picture = [](uint32_t seed) {
    Resources::LoadedImage img;
    img.width = 200;
    img.height = 128;
    for (int i = 0; i < img.width * img.height; i++) {
      seed = seed * 1103515245u + 12345u;
      img.argb.push_back(0xFF000000u | (seed >> 8 & 0xFFFFFFu));
    }
    return img;
  };
  Resources::LoadedImage shown = picture(1);
  Resources::SetImageLoader([&](const std::string&, Resources::LoadedImage& out) {
    out = shown;
    return true;
  });
  auto ext = New<Resources::ExternBitmap>();
  ext->OnSetName(S("./files/image/a.png"));
  auto img = New<Views::Image>();
  img->SetBitmap(ext);
  img->SetAlignment(Views::ImageScaleToFit | Views::ImageHorzCenter | Views::ImageVertCenter);
  root->Add(img);
  // The frame scaled into the view's place, painted directly over black.
  auto expected = [&](const Core::Rect& bounds, int opacity) {
    Canvas want;
    cairo_set_source_rgb(want.cr, 0, 0, 0);
    cairo_paint(want.cr);
    Core::Rect d = img->DestArea().Move(bounds.Origin());
    cairo_translate(want.cr, d.x1, d.y1);
    cairo_scale(want.cr, double(d.W()) / 200, double(d.H()) / 128);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(ext->FrameSurface(0));
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    cairo_rectangle(want.cr, 0, 0, 200, 128);
    cairo_clip(want.cr);
    cairo_set_source(want.cr, p);
    cairo_paint_with_alpha(want.cr, opacity / 255.0);
    cairo_pattern_destroy(p);
    std::vector<uint32_t> px;
    for (int y = bounds.y1; y < bounds.y2; y++)
      for (int x = bounds.x1; x < bounds.x2; x++) px.push_back(want.Px(x, y));
    return px;
  };
  auto painted = [&](const Core::Rect& bounds) {
    std::vector<uint32_t> px;
    for (int y = bounds.y1; y < bounds.y2; y++)
      for (int x = bounds.x1; x < bounds.x2; x++) px.push_back(canvas.Px(x, y));
    return px;
  };
  struct Case {
    Core::Rect bounds;
    int opacity;
  } cases[] = {
      {{140, 290, 749, 680}, 255},  // shrunk to about 0.6
      {{15, 0, 1265, 800}, 255},    // enlarged 1.25 times, the whole screen high
      {{301, 17, 384, 90}, 255},    // shrunk to 0.4, at odd places
      {{301, 17, 384, 90}, 128},    // the same, half transparent
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bounds.x1 << "," << c.bounds.y1 << " opacity " << c.opacity);
    img->SetBounds(c.bounds);
    img->SetOpacity(c.opacity);
    Redraw();
    auto want = expected(c.bounds, c.opacity);
    EXPECT_TRUE(painted(c.bounds) == want) << "whole";
    // A part of it redrawn over a marked canvas.
    for (int y = c.bounds.y1; y < c.bounds.y2; y++)
      for (int x = c.bounds.x1; x < c.bounds.x2; x++) canvas.Px(x, y) = 0xFF123456u;
    cairo_surface_mark_dirty(canvas.s);
    root->InvalidateChildArea({c.bounds.x1, c.bounds.y1, c.bounds.x2, c.bounds.y1 + 37});
    root->InvalidateChildArea({c.bounds.x1 + 11, c.bounds.y1 + 37, c.bounds.x2, c.bounds.y2});
    root->InvalidateChildArea({c.bounds.x1, c.bounds.y1 + 37, c.bounds.x1 + 11, c.bounds.y2});
    root->Update(canvas.cr);
    EXPECT_TRUE(painted(c.bounds) == want) << "in parts";
  }
  // Another picture of the same size in the same place shows itself.
  img->SetBounds(cases[0].bounds);
  img->SetOpacity(255);
  Redraw();
  shown = picture(2);
  ext->Reload();
  Redraw();
  EXPECT_TRUE(painted(cases[0].bounds) == expected(cases[0].bounds, 255));
}

// What is kept of a frame for the views that paint it (stretched frames,
// pictures scaled into place) goes when the last of those views goes; a view
// that paints it again after that has the same pixels.
TEST_F(KitImages, AKeptPictureGoesWithTheLastViewThatPaintedIt) {
  auto round = Resources::GetBitmap("BitmapRoundRect");
  auto circle = Resources::GetBitmap("BitmapCircle30");
  auto frame = [&](const Core::Rect& bounds) {
    auto f = New<Views::Frame>();
    f->SetBitmap(round);
    f->SetColor(Graphics::Hex(0x00FF00));
    f->SetBounds(bounds);
    root->Add(f);
    return Ref<View>(f);
  };
  auto image = [&](const Core::Rect& bounds) {
    auto img = New<Views::Image>();
    img->SetBitmap(circle);
    img->SetAlignment(Views::ImageStretch);
    img->SetBounds(bounds);
    root->Add(img);
    return Ref<View>(img);
  };
  const size_t rounds = round->KeptCount(), circles = circle->KeptCount();
  // Two frames of one size share a stretched frame; a third has its own.
  std::vector<Ref<View>> views = {frame({100, 100, 500, 200}), frame({100, 300, 500, 400}),
                                  frame({600, 100, 700, 500}), image({800, 100, 900, 250})};
  auto pixels = [&] {
    std::vector<uint32_t> px;
    for (int y = 0; y < 800; y++)
      for (int x = 0; x < 1280; x++) px.push_back(canvas.Px(x, y));
    return px;
  };
  Redraw();
  const std::vector<uint32_t> first = pixels();
  struct Step {
    size_t gone;
    size_t rounds, circles;
  } steps[] = {{0, 2, 1}, {2, 1, 1}, {3, 1, 0}, {1, 0, 0}};
  for (auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "view " << s.gone << " gone");
    root->Remove(views[s.gone]);
    views[s.gone].reset();
    ProcessSignals();
    EXPECT_EQ(rounds + s.rounds, round->KeptCount());
    EXPECT_EQ(circles + s.circles, circle->KeptCount());
  }
  // Made again, the same pixels.
  views = {frame({100, 100, 500, 200}), frame({100, 300, 500, 400}), frame({600, 100, 700, 500}),
           image({800, 100, 900, 250})};
  Redraw();
  EXPECT_TRUE(pixels() == first);
  EXPECT_EQ(rounds + 2, round->KeptCount());
  EXPECT_EQ(circles + 1, circle->KeptCount());
}

TEST_F(KitImages, NamedResources) {
  auto icons = Resources::GetBitmap("BitmapCommonIcons40");
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->FrameSize(), (Point{40, 40}));
  EXPECT_GE(icons->NoOfFrames(), 64);
  EXPECT_TRUE(icons->IsMask());
  EXPECT_EQ(Resources::GetBitmap("BitmapCommonIcons40"), icons);  // one object per name
  EXPECT_EQ(Resources::GetBitmap("NoSuchBitmap"), nullptr);
  EXPECT_EQ(Resources::FontN25()->Height(), 25);
  EXPECT_EQ(Resources::FontE100()->Height(), 100);
  EXPECT_NE(Resources::FontS30()->File(), Resources::FontN30()->File());
  EXPECT_NE(Resources::FontE30()->File(), Resources::FontN30()->File());
  EXPECT_EQ(Resources::GetFont("NoSuchFont"), Resources::FontN25());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST_F(KitImages, AMissingBitmapOrFontIsAnErrorLoggedOncePerName) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Resources::GetBitmap("BitmapNotMadeByAnyone"), nullptr);
  auto icon = Views::PutImage(*root, {0, 0, 40, 40}, "Icon", "BitmapNotMadeByAnyone", 3);
  EXPECT_EQ(icon->GetBitmap(), nullptr);
  EXPECT_EQ(Resources::GetFont("FontNotThere"), Resources::FontN25());
  EXPECT_EQ(Resources::GetFont("FontNotThere"), Resources::FontN25());
  EXPECT_NE(Resources::GetBitmap("BitmapRoundRect"), nullptr);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(log, "error: no bitmap named \"BitmapNotMadeByAnyone\""), 1u) << log;
  EXPECT_EQ(Count(log, "error: no font named \"FontNotThere\""), 1u) << log;
  EXPECT_EQ(Count(log, "error:"), 2u) << log;
}

}  // namespace

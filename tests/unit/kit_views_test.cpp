// Views: invalidation and redraw of changed areas, layout, restacking, view states.
#include <gtest/gtest.h>

#include <functional>

#include "kit/core/examine.hpp"
#include "kit/views/views.hpp"
#include "resources/bitmaps.hpp"
#include "tests/support/canvas.hpp"

using namespace Core;

namespace {

using test::Canvas;

// Creates a rectangle view with bounds given in g's own coordinates and the given colour, and adds
// it to g. It returns the view so a case can change it later; several callers ignore the return
// value.
Ref<Views::Rectangle> Rect_(const Ref<Group>& g, Core::Rect r, uint32_t color) {
  auto v = New<Views::Rectangle>();
  v->SetBounds(r);
  v->SetColor(color);
  g->Add(v);
  return v;
}

// SetUp registers the program bitmaps before making the root, which the inspection test needs to
// look up a bitmap by name. TearDown resets the runtime so no view or queued signal carries over
// into the next test.
class KitViews : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramBitmaps::Register();
    root = New<Root>();
  }
  void TearDown() override { ResetRuntime(); }
  // Draws every pending area onto the canvas and clears them. Tests call it between steps so that
  // DirtyAreas then holds only what the next change adds.
  void Clean() { root->Update(canvas.cr); }
  Ref<Root> root;
  Canvas canvas;
};

TEST_F(KitViews, InvalidationCoversExactlyTheChangedAreas) {
  auto panel = New<Group>();
  panel->SetBounds({200, 100, 600, 400});
  root->Add(panel);
  auto text = New<Views::Text>();
  text->SetBounds({10, 20, 110, 60});
  panel->Add(text);
  auto far = Rect_(root, {900, 600, 1000, 700}, Graphics::Hex(0x00FF00));
  Clean();
  EXPECT_FALSE(root->DoesNeedUpdate());

  text->SetString("42");
  // The text's bounds are relative to the panel, so 10,20..110,60 in a panel at 200,100 becomes
  // 210,120..310,160 on the root.
  ASSERT_EQ(root->DirtyAreas().size(), 1u);
  EXPECT_EQ(root->DirtyAreas()[0], (Core::Rect{210, 120, 310, 160}));
  far->SetColor(Graphics::Hex(0xFF0000));
  // The far rectangle's area does not touch the text's, so it is kept as a second entry instead of
  // being merged.
  ASSERT_EQ(root->DirtyAreas().size(), 2u);
  EXPECT_EQ(root->DirtyAreas()[1], (Core::Rect{900, 600, 1000, 700}));
  Clean();

  // Moving: the old and the new place; overlapping areas are merged.
  text->SetBounds({10, 50, 110, 90});
  // The old place is 210,120..310,160 and the new one 210,150..310,190. They overlap, so the
  // result is one area spanning their union, 210,120..310,190.
  ASSERT_EQ(root->DirtyAreas().size(), 1u);
  EXPECT_EQ(root->DirtyAreas()[0], (Core::Rect{210, 120, 310, 190}));
  Clean();

  // A child sticking out of its group is clipped to the group.
  text->SetBounds({350, 280, 450, 330});
  Clean();
  // The text now lies at 550,380..650,430 on the root. The panel ends at 600,400, so the dirty
  // area is cut to 550,380..600,400.
  text->SetString("7");
  ASSERT_EQ(root->DirtyAreas().size(), 1u);
  EXPECT_EQ(root->DirtyAreas()[0], (Core::Rect{550, 380, 600, 400}));
  Clean();

  // Nothing inside a hidden group asks for a redraw; hiding it does.
  panel->SetVisible(false);
  // Hiding invalidates the whole panel, because everything it covered must now show what lies
  // beneath.
  ASSERT_EQ(root->DirtyAreas().size(), 1u);
  EXPECT_EQ(root->DirtyAreas()[0], (Core::Rect{200, 100, 600, 400}));
  Clean();
  text->SetString("8");
  EXPECT_FALSE(root->DoesNeedUpdate());
  // An unchanged value does not invalidate.
  far->SetColor(Graphics::Hex(0xFF0000));
  EXPECT_FALSE(root->DoesNeedUpdate());
}

TEST_F(KitViews, RedrawRepaintsOnlyTheChangedAreas) {
  auto a = Rect_(root, {0, 0, 100, 100}, Graphics::Hex(0xFF0000));
  auto b = Rect_(root, {200, 0, 300, 100}, Graphics::Hex(0x0000FF));
  Clean();
  EXPECT_EQ(canvas.Px(50, 50), 0xFFFF0000u);
  EXPECT_EQ(canvas.Px(250, 50), 0xFF0000FFu);
  // Scribble over both; only the changed one is repainted.
  canvas.Px(50, 50) = 0xFF123456;
  canvas.Px(250, 50) = 0xFF123456;
  // Marking the surface dirty after writing its pixels directly makes cairo drop any cached state
  // before the next draw. Without it the scribble might not be seen as the current content.
  cairo_surface_mark_dirty(canvas.s);
  b->SetColor(Graphics::Hex(0x00FF00));
  // Update returns the areas it repainted. Only b changed, so there is one area, and a's pixel
  // still holds the scribble.
  auto areas = root->Update(canvas.cr);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(canvas.Px(50, 50), 0xFF123456u);
  EXPECT_EQ(canvas.Px(250, 50), 0xFF00FF00u);
  EXPECT_FALSE(root->DoesNeedUpdate());
}

TEST_F(KitViews, GroupOpacityAndOrder) {
  auto lower = Rect_(root, {0, 0, 100, 100}, Graphics::Hex(0xFF0000));
  auto upper = Rect_(root, {0, 0, 100, 100}, Graphics::Hex(0x0000FF));
  Clean();
  // Views added later are drawn on top, so upper's blue shows where both overlap.
  EXPECT_EQ(canvas.Px(10, 10), 0xFF0000FFu);
  root->RestackTop(lower);
  // RestackTop moves lower to the last index, which is drawn last; with two children that index is
  // 1.
  EXPECT_EQ(root->IndexOf(lower.get()), 1);
  Clean();
  EXPECT_EQ(canvas.Px(10, 10), 0xFFFF0000u);
  // A relative restack by -1 moves lower one step towards the bottom, back to index 0.
  root->Restack(lower, -1);
  EXPECT_EQ(root->IndexOf(lower.get()), 0);
  auto g = New<Group>();
  g->SetBounds({0, 0, 100, 100});
  root->Add(g);
  Rect_(g, {0, 0, 100, 100}, Graphics::Hex(0xFFFFFF));
  // At opacity 0 the group's white rectangle leaves no trace, so the pixel stays at upper's blue.
  g->SetOpacity(0);
  Clean();
  EXPECT_EQ(canvas.Px(10, 10), 0xFF0000FFu);
  root->Remove(upper);
  EXPECT_EQ(upper->Owner(), nullptr);
  // Everything was clean beforehand, so the single dirty area comes from removing upper.
  EXPECT_EQ(root->DirtyAreas().size(), 1u);
}

// A group that records each size its layout hook receives and each view-state word passed to its
// state hook, so tests can count how often and with what each hook runs.
class Panel : public Group {
 public:
  Ref<Views::Rectangle> fill = New<Views::Rectangle>();
  Ref<Views::Rectangle> right = New<Views::Rectangle>();
  std::vector<Point> layouts;
  std::vector<uint32_t> states;
  // Fill is aligned to all four edges, so it stretches with the group; right is tied to the right
  // and top edges, so it keeps its width and its distance from the right edge. Growing from 100x50
  // to 200x80 takes fill to 0,0..200,80 and right from 80..100 to 180..200.
  void Init() override {
    fill->Layout = AlignToLeft | AlignToRight | AlignToTop | AlignToBottom;
    right->Layout = AlignToRight | AlignToTop;
    Add(fill);
    Add(right);
  }
  void UpdateLayout(Point size) override { layouts.push_back(size); }
  void UpdateViewState(uint32_t s) override { states.push_back(s); }
};

// A view that counts where it is drawn and fills it.
// Pixels that differ between two canvases.
int DifferingPixels(Canvas& a, Canvas& b) {
  // Flushing both surfaces makes all pending drawing reach memory before the raw data is read. The
  // loop then compares 1280 * 800 words, read as 32-bit pixels.
  cairo_surface_flush(a.s);
  cairo_surface_flush(b.s);
  auto* pa = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a.s));
  auto* pb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b.s));
  int n = 0;
  for (int i = 0; i < 1280 * 800; i++) n += pa[i] != pb[i];
  return n;
}

class Probe : public View {
 public:
  // The clip's area is added to drawn, so drawn counts the pixels the view was asked to paint over
  // all its draws. The blue fill gives the picture something to compare.
  void Draw(cairo_t* cr, const Core::Rect& clip, Point, int) override {
    drawn += clip.W() * clip.H();
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
    cairo_fill(cr);
  }
  long drawn = 0;
};

// What an opaque view hides is not drawn: the picture is that of drawing
// everything, and the view beneath draws only what still shows.
TEST_F(KitViews, WhatAnOpaqueViewHidesIsNotDrawn) {
  // red is opaque; half is green at alpha 128, so it cannot hide anything beneath it.
  const uint32_t red = Graphics::Hex(0xFF0000), half = Graphics::Hex(0x00FF00, 128);
  // The probe lies at 50,50..150,150 of its group; covers go above it there.
  auto opaqueGroup = [&](const Ref<Group>& g, int opacity, double scale) {
    auto inner = New<Group>();
    inner->SetBounds({40, 40, 160, 160});
    Rect_(inner, {0, 0, 120, 120}, red);
    inner->SetOpacity(opacity);
    inner->SetRenderScale(scale);
    g->Add(inner);
  };
  // The expected counts follow the covered band. A cover over rows 50..80 across the full width
  // leaves 100 x 70 = 7000 pixels. One from column 130 onwards leaves 80 x 100 = 8000. A cover
  // over the middle only still leaves the whole 10000 drawn.
  struct Case {
    const char* what;
    std::function<void(const Ref<Group>& g)> cover;
    long drawn;  // pixels of the probe (100 x 100) drawn
  } cases[] = {
      {"nothing over it", [](const Ref<Group>&) {}, 10000},
      {"an opaque rectangle over all of it", [&](const Ref<Group>& g) { Rect_(g, {50, 50, 150, 150}, red); }, 0},
      {"over its upper 30 rows", [&](const Ref<Group>& g) { Rect_(g, {45, 50, 155, 80}, red); }, 7000},
      {"over its right 20 columns", [&](const Ref<Group>& g) { Rect_(g, {130, 0, 200, 200}, red); }, 8000},
      {"over its middle only", [&](const Ref<Group>& g) { Rect_(g, {70, 70, 130, 130}, red); }, 10000},
      {"a translucent rectangle", [&](const Ref<Group>& g) { Rect_(g, {50, 50, 150, 150}, half); }, 10000},
      {"an opaque rectangle at half opacity",
       [&](const Ref<Group>& g) { Rect_(g, {50, 50, 150, 150}, red)->SetOpacity(128); }, 10000},
      {"a group with an opaque background", [&](const Ref<Group>& g) { opaqueGroup(g, 255, 1.0); }, 0},
      {"that group at half opacity", [&](const Ref<Group>& g) { opaqueGroup(g, 128, 1.0); }, 10000},
      {"that group scaled", [&](const Ref<Group>& g) { opaqueGroup(g, 255, 0.5); }, 10000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh runtime and root, so the probe's count and the views of earlier cases
    // do not carry over.
    ResetRuntime();
    root = New<Root>();
    auto box = New<Group>();
    box->SetBounds({300, 200, 500, 400});
    root->Add(box);
    auto probe = New<Probe>();
    probe->SetBounds({50, 50, 150, 150});
    box->Add(probe);
    c.cover(box);
    // Invalidating everything before the update makes the probe's count depend only on what its
    // covers hide.
    root->InvalidateAll();
    root->Update(canvas.cr);
    EXPECT_EQ(c.drawn, probe->drawn);
    // The same picture as with everything drawn.
    Canvas all;
    // The reference picture is painted by hand: a 0x202020 grey ground, then the probe's blue
    // square at its screen place 350,250. After that, every cover is drawn in full on top.
    cairo_set_source_rgb(all.cr, 0x20 / 255.0, 0x20 / 255.0, 0x20 / 255.0);
    cairo_paint(all.cr);
    cairo_set_source_rgb(all.cr, 0, 0, 1);
    cairo_rectangle(all.cr, 350, 250, 100, 100);
    cairo_fill(all.cr);
    for (auto& v : box->Children())
      if (v != probe) v->Draw(all.cr, v->Bounds().Move({300, 200}).Intersect({300, 200, 500, 400}), {300, 200}, v->Opacity());
    int differ = 0;
    // Only the box's area is compared, since nothing else on the screen differs between the two
    // pictures.
    for (int y = 200; y < 400; y++)
      for (int x = 300; x < 500; x++) differ += canvas.Px(x, y) != all.Px(x, y);
    EXPECT_EQ(0, differ);
  }
}

TEST_F(KitViews, LayoutHookAndViewStateHook) {
  auto p = New<Panel>();
  p->SetBounds({0, 0, 100, 50});
  p->fill->SetBounds({0, 0, 100, 50});
  p->right->SetBounds({80, 0, 100, 20});
  root->Add(p);
  // Earlier calls to the hook, made while the panel was being set up and added, are dropped so
  // only the resize below is counted.
  p->layouts.clear();
  p->SetBounds({10, 10, 210, 90});
  EXPECT_EQ(p->fill->Bounds(), (Core::Rect{0, 0, 200, 80}));
  EXPECT_EQ(p->right->Bounds(), (Core::Rect{180, 0, 200, 20}));
  ASSERT_EQ(p->layouts.size(), 1u);
  EXPECT_EQ(p->layouts[0], (Point{200, 80}));
  // A move without a size change runs no layout.
  p->SetBounds({20, 20, 220, 100});
  EXPECT_EQ(p->layouts.size(), 1u);

  p->SetSelected(true);
  // SetSelected has already queued a view-state update. Asking again does not queue a second one,
  // and nothing runs until signals are processed.
  p->InvalidateViewState();  // asked twice, run once
  EXPECT_TRUE(p->states.empty());
  ProcessSignals();
  ASSERT_EQ(p->states.size(), 1u);
  EXPECT_TRUE(p->states[0] & StateSelected);
  p->SetEnabled(false);
  // The disabled state reaches the hook through the redraw, without an explicit ProcessSignals.
  root->Update(canvas.cr);  // a redraw runs pending view states first
  ASSERT_EQ(p->states.size(), 2u);
  EXPECT_FALSE(p->states[1] & StateEnabled);
}

TEST_F(KitViews, InspectionFindsViewsAndDumpsTheTree) {
  auto panel = New<Group>();
  panel->Name = "panel";
  panel->SetBounds({0, 0, 400, 300});
  root->Add(panel);
  auto t = New<Views::Text>();
  t->SetBounds({0, 0, 200, 40});
  // The string is stored with a doubled percent sign and shown with a single one. The lookups
  // below match either form, and TextOf returns the shown form.
  t->SetString("Load 100 %%");
  t->SetColor(Graphics::Hex(0x313131));
  panel->Add(t);
  auto img = New<Views::Image>();
  img->SetBitmap(Resources::GetBitmap("BitmapCommonIcons30"));
  img->SetFrameNumber(21);
  img->SetBounds({0, 50, 30, 80});
  panel->Add(img);

  EXPECT_EQ(FindByName(root, "panel"), panel);
  EXPECT_EQ(FindByClass(root, "Views::Text").size(), 1u);
  EXPECT_EQ(FindByClass(root, "Image").size(), 1u);
  EXPECT_EQ(FindFirstByText(root, "Load 100 %"), t);   // as shown
  EXPECT_EQ(FindFirstByText(root, "Load 100 %%"), t);  // as stored
  EXPECT_EQ(TextOf(*t), "Load 100 %");
  EXPECT_EQ(FrameOf(*img), 21);
  EXPECT_EQ(ColorOf(*t), Graphics::Hex(0x313131));
  // Once the panel is hidden, FindFirstByText and ShownTexts skip the text, but FindByText still
  // finds it.
  panel->SetVisible(false);
  EXPECT_EQ(FindFirstByText(root, "Load 100 %"), nullptr);
  EXPECT_EQ(FindByText(root, "Load 100 %").size(), 1u);
  EXPECT_TRUE(ShownTexts(root).empty());

  // The dump gives the class, the quoted name, the bounds and a hidden flag for each view.
  // Children are indented four spaces, texts appear in their stored form, and images show their
  // bitmap and frame.
  std::string dump = DumpTree(root);
  EXPECT_NE(dump.find("Core::Group 'panel' (0,0)-(400,300) hidden"), std::string::npos) << dump;
  EXPECT_NE(dump.find("    Views::Text (0,0)-(200,40) \"Load 100 %%\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("bitmap=BitmapCommonIcons30 frame=21"), std::string::npos) << dump;
}

// A panel that sets its size in its constructor before its parts exist, and
// lays them out in its layout hook.
class Tile : public Group {
 public:
  // The size is set before title and back exist. The test expects the layout hook to run only
  // once, after construction, when both parts are there.
  Tile() {
    SetBounds({0, 0, 300, 100});
    title = Views::PutText(*this, {}, "Title", "Torque", Resources::FontN25(), Graphics::Black);
    back = Views::PutRect(*this, {}, "Back", Graphics::White);
    // Moving back to the bottom of the stack draws it beneath the title.
    RestackBottom(back);
  }
  // The title is inset by 10 px at each side and is 40 px high, and back fills the group. A size
  // of 400x60 gives title 10,0..390,40 and back 0,0..400,60.
  void UpdateLayout(Point size) override {
    sizes.push_back(size);
    title->SetBounds({10, 0, size.x - 10, 40});
    back->SetBounds({0, 0, size.x, size.y});
  }
  Ref<Views::Text> title;
  Ref<Views::Rectangle> back;
  std::vector<Point> sizes;
};

TEST_F(KitViews, LayoutHookWaitsUntilTheGroupIsBuilt) {
  // The bounds 100,100..400,200 keep the 300x100 size from the constructor, so the hook has one
  // recorded size.
  auto panel = Put<Tile>(root, {100, 100, 400, 200}, "Panel");
  EXPECT_EQ(panel->sizes, (std::vector<Point>{{300, 100}}));  // once, with its parts there
  EXPECT_EQ(panel->title->Bounds(), (Rect{10, 0, 290, 40}));
  // Changing the size to 400x60 on a built group calls the hook right away.
  panel->SetBounds({100, 100, 500, 160});  // built: the hook runs at once
  EXPECT_EQ(panel->sizes.back(), (Point{400, 60}));
  EXPECT_EQ(panel->back->Bounds(), (Rect{0, 0, 400, 60}));
  // Every part is found by its name, and the dump shows it.
  EXPECT_EQ(FindByName(root, "Title"), panel->title);
  EXPECT_EQ(FindByName(root, "Back"), panel->back);
  std::string dump = DumpTree(root);
  EXPECT_NE(dump.find("'Panel' (100,100)-(500,160)"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Views::Text 'Title' (10,0)-(390,40)"), std::string::npos) << dump;
}

}  // namespace

// While a pop-up shows, the picture beneath it is kept: every change beneath
// it (or of the background) shows as if all were drawn, and a change of the
// pop-up alone draws nothing beneath it again. The pop-up is a dialog of the
// root, or of a whole-screen page that is itself the root's dialog.
TEST_F(KitViews, ThePictureBeneathAPopupIsKeptAndFollowsEveryChangeBeneath) {
  // Two trees are built alike and compared pixel by pixel. The kept tree shows its scrim and
  // pop-up as dialogs, while the plain tree adds them as ordinary children and draws everything.
  struct Tree {
    bool dialogs, nested;
    Ref<Root> root = New<Root>();
    Ref<Group> page = New<Group>(), scrim = New<Group>(), popup = New<Group>(), second = New<Group>();
    Ref<Views::Text> label = New<Views::Text>(), hint = New<Views::Text>();
    Ref<Views::Rectangle> bar, box;
    Ref<Probe> probe = New<Probe>();
    Canvas canvas;
    // With dialogs the root keeps the picture beneath; the plain tree draws all.
    Tree(bool d, bool n) : dialogs(d), nested(n) {
      bar = Rect_(root, {0, 0, 1280, 40}, Graphics::Hex(0x313131));
      page->SetBounds({0, 0, 1280, 800});
      // Only the nested tree with dialogs presents the page as the root's dialog; every other tree
      // adds it as a plain child.
      if (nested && dialogs) root->PresentDialog(page);
      else root->Add(page);
      Rect_(page, {0, 40, 1280, 800}, Graphics::Hex(0xEDEDED));
      label->SetBounds({100, 100, 500, 160});
      label->SetString("Beneath");
      page->Add(label);
      box = Rect_(page, {900, 100, 1000, 200}, Graphics::Hex(0x0085D2));
      probe->SetBounds({600, 500, 700, 600});
      page->Add(probe);
      scrim->SetBounds({0, 0, 1280, 800});
      // The scrim is a full-screen black at alpha 128, so everything beneath it still shows
      // through, dimmed.
      Rect_(scrim, {0, 0, 1280, 800}, Graphics::Hex(0x000000, 128));
      // The pop-up has no face of its own: what is beneath shows around its text.
      popup->SetBounds({0, 0, 300, 150});
      hint->SetBounds({0, 0, 300, 150});
      hint->SetColor(Graphics::White);
      hint->SetString("On top");
      popup->Add(hint);
      second->SetBounds({0, 0, 200, 100});
      Rect_(second, {0, 0, 200, 100}, Graphics::Hex(0xFF0000));
      Show(scrim);
      Show(popup);
      // At 560,480 the 300x150 pop-up spans 560..860 by 480..630 and so covers the whole probe at
      // 600..700 by 500..600.
      popup->SetPosition({560, 480});  // over the probe
      root->Update(canvas.cr);
    }
    // In the nested tree the page hosts the scrim and pop-ups; otherwise the root does.
    Group& Host() { return nested ? *page : *root; }
    void Show(const Ref<Group>& g) { dialogs ? Host().PresentDialog(g) : Host().Add(g); }
    void Hide(const Ref<Group>& g) { dialogs ? Host().DismissDialog(g) : Host().Remove(g); }
  };
  struct Change {
    const char* what;
    std::function<void(Tree&)> make;
    // The box moved to 620,520..720,620 overlaps the probe, so the probe is drawn again. The
    // second pop-up at 540,420 reaches down to y 520, over the probe's top rows, so showing or
    // dismissing it redraws the probe too.
    bool probeAgain;  // whether the probe beneath the pop-up has to be drawn again
  } changes[] = {
      {"the pop-up's text", [](Tree& t) { t.hint->SetString("Changed on top"); }, false},
      {"the pop-up moves", [](Tree& t) { t.popup->SetPosition({420, 440}); }, false},
      {"a text beneath", [](Tree& t) { t.label->SetString("Changed beneath"); }, false},
      {"a view beneath hidden", [](Tree& t) { t.box->SetVisible(false); }, false},
      {"a view beneath shown and moved", [](Tree& t) {
         t.box->SetVisible(true);
         t.box->SetBounds({620, 520, 720, 620});
       }, true},
      {"a view added beneath", [](Tree& t) { Rect_(t.page, {100, 600, 300, 700}, Graphics::Hex(0x30B219)); }, false},
      {"a view of the root beneath", [](Tree& t) { t.bar->SetColor(Graphics::Hex(0x0068FA)); }, false},
      {"the background", [](Tree& t) {
         t.root->background = Graphics::Hex(0x808000);
         t.root->InvalidateAll();
       }, true},
      {"the probe itself", [](Tree& t) { t.probe->Invalidate(); }, true},
      {"a pop-up over the pop-up", [](Tree& t) {
         t.Show(t.second);
         t.second->SetPosition({540, 420});
       }, true},
      {"that pop-up's colour", [](Tree& t) {
         // The second pop-up's only child is the red rectangle added in the constructor, so the
         // cast to a rectangle holds.
         std::static_pointer_cast<Views::Rectangle>(t.second->Children()[0])->SetColor(Graphics::Hex(0x00FF00));
       }, false},
      {"that pop-up dismissed", [](Tree& t) { t.Hide(t.second); }, true},
      {"a group beneath at half opacity", [](Tree& t) { t.page->SetOpacity(128); }, true},
      {"the scrim dismissed", [](Tree& t) {
         t.page->SetOpacity(255);
         t.Hide(t.scrim);
       }, true},
  };
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "a pop-up of a page" : "a pop-up of the root");
    Tree kept(true, nested), plain(false, nested);
    // Both trees are brought up to date before comparing, so each change is drawn in both before
    // the pixels are counted.
    auto differ = [&] {
      kept.root->Update(kept.canvas.cr);
      plain.root->Update(plain.canvas.cr);
      return DifferingPixels(kept.canvas, plain.canvas);
    };
    ASSERT_EQ(0, differ());
    long drawn = kept.probe->drawn;
    for (auto& c : changes) {
      SCOPED_TRACE(c.what);
      c.make(kept);
      c.make(plain);
      EXPECT_EQ(0, differ());
      // For a change that does not touch the probe, its count in the kept tree must stay the same,
      // because the picture beneath the pop-up was kept.
      if (!c.probeAgain) {
        EXPECT_EQ(drawn, kept.probe->drawn);
      }
      // The baseline moves on after every change, so each case is judged only by its own redraw.
      drawn = kept.probe->drawn;
    }
    // And after a redraw of everything.
    kept.root->InvalidateAll();
    plain.root->InvalidateAll();
    EXPECT_EQ(0, differ());
  }
}

// Level and upright lines are filled as boxes: the pixels of the stroke with
// square caps they stand for, at every width, either way round, clipped.
TEST_F(KitViews, LevelAndUprightLinesHaveTheirStrokesPixels) {
  // The cases cover both directions, a one-pixel and a zero-length line, clips that cut the line,
  // and one slanted line that keeps butt caps.
  struct Case {
    Point a, b;
    Core::Rect clip;
  } cases[] = {
      {{100, 100}, {300, 100}, {0, 0, 1280, 800}},  {{300, 100}, {100, 100}, {0, 0, 1280, 800}},
      {{100, 100}, {100, 300}, {0, 0, 1280, 800}},  {{100, 300}, {100, 100}, {0, 0, 1280, 800}},
      {{100, 100}, {101, 100}, {0, 0, 1280, 800}},  {{100, 100}, {100, 100}, {0, 0, 1280, 800}},
      {{100, 100}, {300, 100}, {150, 99, 200, 101}}, {{100, 100}, {100, 300}, {90, 150, 120, 160}},
      {{100, 100}, {300, 140}, {0, 0, 1280, 800}},
  };
  Canvas drawn, stroked;
  for (auto& c : cases)
    for (int width = 1; width <= 4; width++) {
      SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y << " width "
                                      << width);
      auto line = New<Views::Line>();
      line->SetPoints(c.a, c.b);
      line->SetWidth(width);
      line->SetColor(Graphics::Hex(0x0085D2, 200));
      // Both canvases are cleared to transparent with their clip reset, since the reference canvas
      // was clipped in the previous round.
      for (auto* cv : {&drawn, &stroked}) {
        cairo_reset_clip(cv->cr);
        cairo_set_operator(cv->cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cv->cr);
        cairo_set_operator(cv->cr, CAIRO_OPERATOR_OVER);
      }
      // The line is drawn with origin 10,20; its clip is its bounds moved there and cut to the
      // case's clip.
      line->Draw(drawn.cr, line->Bounds().Move({10, 20}).Intersect(c.clip), {10, 20}, 255);
      // The stroke as drawn before: pen on pixel centres for odd widths.
      cairo_t* cr = stroked.cr;
      cairo_rectangle(cr, c.clip.x1, c.clip.y1, c.clip.W(), c.clip.H());
      cairo_clip(cr);
      cairo_rectangle(cr, line->Bounds().x1 + 10, line->Bounds().y1 + 20, line->Bounds().W(), line->Bounds().H());
      cairo_clip(cr);
      Graphics::SetSource(cr, Graphics::Hex(0x0085D2, 200));
      cairo_set_line_width(cr, width);
      // An odd width puts the pen on pixel centres. Width 1 on row 100 at origin 20 strokes y
      // 120.5, which fills exactly row 120.
      double h = width % 2 ? 0.5 : 0;
      bool horz = c.a.y == c.b.y, vert = c.a.x == c.b.x;
      // Square caps extend a level or upright line by half its width at each end. For a forward
      // level line of width 1 from x 110 to 310, x1 + 0.5 and x2 - 0.5 plus the caps cover columns
      // 110..310.
      cairo_set_line_cap(cr, horz || vert ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
      double x1 = c.a.x + 10, y1 = c.a.y + 20, x2 = c.b.x + 10, y2 = c.b.y + 20;
      if (horz) {
        y1 += h, y2 += h, x1 += h, x2 -= h;
      } else if (vert) {
        x1 += h, x2 += h, y1 += h, y2 -= h;
      }
      cairo_move_to(cr, x1, y1);
      cairo_line_to(cr, x2, y2);
      cairo_stroke(cr);
      EXPECT_EQ(0, DifferingPixels(drawn, stroked));
    }
}

// A text keeps its glyphs between redraws: after any change it draws what a
// new text in the same state draws.
TEST_F(KitViews, ATextDrawsAsANewOneAfterEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Views::Text&)> change;
  } cases[] = {
      {"nothing", [](Views::Text&) {}},
      {"its string", [](Views::Text& t) { t.SetString("Front door left upper hinge bolt"); }},
      {"its font", [](Views::Text& t) { t.SetFont(Resources::FontE30()); }},
      {"its colour", [](Views::Text& t) { t.SetColor(Graphics::Hex(0xB80000)); }},
      {"its alignment", [](Views::Text& t) { t.SetAlignment(Views::AlignHorzRight | Views::AlignVertTop); }},
      {"its place", [](Views::Text& t) { t.SetBounds({130, 150, 530, 250}); }},
      {"its size (wrapped)", [](Views::Text& t) { t.SetBounds({100, 100, 260, 300}); }},
      {"wrapping", [](Views::Text& t) { t.SetWrapText(true); }},
      {"the ellipsis", [](Views::Text& t) {
         t.SetBounds({100, 100, 200, 200});
         t.SetEllipsis(true);
       }},
  };
  // Every text starts with the same string and with wrapping off, so only the change under test
  // sets it apart.
  auto make = [](Core::Rect r) {
    auto t = New<Views::Text>();
    t->SetBounds(r);
    t->SetWrapText(false);
    t->SetString("Tightening torque 12.34 N.m");
    return t;
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRuntime();
    root = New<Root>();
    auto text = make({100, 100, 500, 200});
    // Only the resize case turns wrapping on, so that changing the size also changes how the
    // string wraps.
    text->SetWrapText(c.what == std::string("its size (wrapped)"));
    root->Add(text);
    // The first draw lets the text keep its glyphs, so the change below has to refresh them.
    root->Update(canvas.cr);  // its glyphs kept
    c.change(*text);
    root->InvalidateAll();
    root->Update(canvas.cr);
    // The fresh text copies every setting of the changed one. Any difference in the pixels must
    // then come from glyphs kept out of date.
    auto fresh = make(text->Bounds());
    fresh->SetString(text->GetString());
    fresh->SetFont(text->GetFont());
    fresh->SetColor(text->GetColor());
    fresh->SetAlignment(text->GetAlignment());
    fresh->SetWrapText(text->GetWrapText());
    fresh->SetEllipsis(text->GetEllipsis());
    Canvas other;
    auto second = New<Root>();
    second->Add(fresh);
    second->Update(other.cr);
    EXPECT_EQ(0, DifferingPixels(canvas, other));
  }
}

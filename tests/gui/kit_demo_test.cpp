// Demo pictures of the kit for people to look at: every view kind, written
// as PNG files into the build folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "gui/unit/orange_widgets.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "kit/views/views.hpp"
#include "resources/bitmaps.hpp"

using namespace Core;
using Graphics::Hex;

namespace {

// Puts a grey FontN19 text view named "Label" into g and returns it; unless an alignment is given,
// the text sits at the top left of r.
Ref<Views::Text> Label(const Ref<Group>& g, Core::Rect r, const char* s, uint32_t align = Views::AlignHorzLeft | Views::AlignVertTop) {
  return Views::PutText(*g, r, "Label", s, Resources::FontN19(), Hex(0x606060), align);
}

// Returns the size in bytes, or -1 when stat fails, so a later EXPECT_GT against a positive floor
// also fails when the file was never written.
off_t FileSize(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? st.st_size : -1;
}

// Lays out one or more views of each kind on a bare root in labelled rows and saves two PNGs. Only
// saving and the file sizes are checked, not the pixels.
TEST(KitDemo, EveryViewKind) {
  // Runs before the first GetBitmap and font lookup below, which fetch resources by name.
  ProgramBitmaps::Register();
  auto root = New<Root>();
  root->background = Hex(0xEDEDED);

  // Row 1: rectangles, border, lines.
  Label(root, {20, 10, 400, 35}, "Rectangle, Border, Line");
  Put<Views::Rectangle>(root, {20, 40, 120, 110})->SetColor(Hex(0x0085D2));
  // Overlaps the first rectangle over the square 70..120 by 70..110, so the two colours meet in
  // the picture.
  Put<Views::Rectangle>(root, {70, 70, 170, 140})->SetColor(Hex(0xF15A24, 0x80));
  auto border = Put<Views::Border>(root, {190, 40, 300, 140});
  border->SetColor(Hex(0x313131));
  border->SetWidth(3);
  for (int i = 0; i < 5; i++) {
    auto l = New<Views::Line>();
    // Line i runs from (320, 40+25i) to (460, 40+30i); for i = 4 that is (320, 140) to (460, 160).
    // So each line slopes a little more than the one before, and its width grows from 1 to 5.
    l->SetPoints({320, 40 + i * 25}, {460, 40 + i * 25 + i * 5});
    l->SetColor(Hex(0x313131, 255 - i * 40));
    l->SetWidth(1 + i);
    root->Add(l);
  }

  // Texts: alignments, wrapping, ellipsis, specials.
  Label(root, {500, 10, 1260, 35}, "Text: alignments, wrap, ellipsis, specials");
  // One alignment per box. Box i spans x 500+250i to 740+250i, so the three boxes are 240 px wide
  // with 10 px gaps.
  const uint32_t aligns[] = {Views::AlignHorzLeft | Views::AlignVertTop, Views::AlignHorzCenter | Views::AlignVertCenter,
                             Views::AlignHorzRight | Views::AlignVertBottom};
  for (int i = 0; i < 3; i++) {
    Put<Views::Rectangle>(root, {500 + i * 250, 40, 740 + i * 250, 110})->SetColor(Graphics::White);
    auto t = Put<Views::Text>(root, {500 + i * 250, 40, 740 + i * 250, 110});
    t->SetFont(Resources::FontN25());
    t->SetColor(Hex(0x313131));
    t->SetAlignment(aligns[i]);
    t->SetString(i == 0 ? "Top left" : i == 1 ? "Centred" : "Bottom right");
  }
  Put<Views::Rectangle>(root, {500, 120, 740, 230})->SetColor(Graphics::White);
  auto wrap = Put<Views::Text>(root, {500, 120, 740, 230});
  wrap->SetFont(Resources::FontN22());
  wrap->SetColor(Hex(0x313131));
  wrap->SetWrapText(true);
  wrap->SetString("Wrapped at blanks, at a^mark and at a hyphen~ation mark.");
  Put<Views::Rectangle>(root, {750, 120, 990, 160})->SetColor(Graphics::White);
  auto ell = Put<Views::Text>(root, {750, 120, 990, 160});
  ell->SetFont(Resources::FontN25());
  ell->SetColor(Hex(0x313131));
  ell->SetEllipsis(true);
  ell->SetString("An ellipsis ends a long line");
  Put<Views::Rectangle>(root, {750, 170, 990, 230})->SetColor(Graphics::White);
  auto specials = Put<Views::Text>(root, {750, 170, 990, 230});
  specials->SetFont(Resources::FontN22());
  specials->SetColor(Hex(0xB80000));
  // In the keypad test a typed "%" is kept as "%%" and shown as one "%", so this string shows the
  // kept forms as they draw.
  specials->SetString("100 %% ( 0 %~ 9 ) %^\nsecond line");
  auto logo = Put<Views::Text>(root, {1000, 120, 1260, 230});
  logo->SetFont(Resources::FontLogo3());
  logo->SetColor(Hex(0x0085D2));
  logo->SetString("Logo face");

  // Attributed text.
  Label(root, {20, 160, 400, 185}, "AttrText");
  Put<Views::Rectangle>(root, {20, 190, 480, 330})->SetColor(Graphics::White);
  auto attr = Put<Views::AttrText>(root, {20, 190, 480, 330});
  attr->SetAttrFont(0, Resources::FontE60());
  attr->SetAttrFont(1, Resources::FontE30());
  attr->SetAttrColor(0, Hex(0x007D23));
  attr->SetAttrColor(1, Hex(0xE20000));
  attr->SetAttrColor(2, Hex(0x313131));
  // The {fntN} and {clrN} tags pick the fonts and colours set at those indices just above. Colour
  // 2 returns the text to dark grey after each coloured part.
  attr->SetString(Core::S("{parc}{fnt0}{clr0}12.50{clr2} / 20.00{fnt1}  Nm{parl}{fnt1}{clr1}E12 : {clr2}left paragraph"));

  // Fonts.
  Label(root, {500, 240, 1260, 265}, "Fonts N / E / S");
  const char* fonts[] = {"FontN19", "FontN25", "FontN30", "FontE25", "FontE30", "FontS25", "FontS30", "FontS40"};
  int x = 500;
  for (const char* f : fonts) {
    auto t = Put<Views::Text>(root, {x, 270, x + 95, 320});
    t->SetFont(Resources::GetFont(f));
    t->SetColor(Hex(0x313131));
    // Adding 4 skips the leading "Font", so the columns read "N19", "N25" and so on. Eight columns
    // of 95 px end exactly at x = 500 + 8 × 95 = 1260.
    t->SetString(f + 4);
    x += 95;
  }

  // Images: icon strips with frames and tints, scaled to fit.
  Label(root, {20, 340, 600, 365}, "Image: icon strip frames, tints, scale to fit");
  auto icons = Resources::GetBitmap("BitmapCommonIcons40");
  const uint32_t tints[] = {Hex(0x313131), Hex(0xB80000), Hex(0x0085D2), Hex(0x008A00)};
  for (int i = 0; i < 24; i++) {
    // Draws 24 cells of 44 px, in two rows of 12 at a 48 px pitch. For example, i = 13 is column 1
    // of row 1, which gives {68, 418, 112, 462}. The tint cycles through the four colours.
    auto img = Put<Views::Image>(root, {20 + (i % 12) * 48, 370 + (i / 12) * 48, 64 + (i % 12) * 48, 414 + (i / 12) * 48});
    img->SetBitmap(icons);
    img->SetFrameNumber(i);
    img->SetColor(tints[i % 4]);
  }
  auto admin = Resources::GetBitmap("BitmapAdminIcons100");
  for (int i = 0; i < 4; i++) {
    // The backgrounds come out as 0x000080, 0x300080, 0x600080 and 0x900080, so each of the four
    // cells differs in its top colour byte.
    Put<Views::Rectangle>(root, {600 + i * 90, 370, 680 + i * 90, 460})->SetColor(Hex(0x000080 + i * 0x300000));
    auto img = Put<Views::Image>(root, {600 + i * 90, 370, 680 + i * 90, 460});
    img->SetBitmap(admin);
    img->SetFrameNumber(i);
    img->SetAlignment(Views::ImageScaleToFit | Views::ImageHorzCenter | Views::ImageVertCenter);
  }
  // External picture through the loader: a generated gradient.
  Resources::SetImageLoader([](const std::string&, Resources::LoadedImage& out) {
    out.width = 64;
    out.height = 48;
    out.argb.resize(64 * 48);
    for (int y = 0; y < 48; y++)
      for (int i = 0; i < 64; i++) out.argb[y * 64 + i] = 0xFF000000u | (i * 4 << 16) | (y * 5 << 8) | 0x80;
    return true;
  });
  auto ext = New<Resources::ExternBitmap>();
  ext->OnSetName(Core::S("demo.png"));
  auto pic = Put<Views::Image>(root, {970, 370, 1260, 460});
  pic->SetBitmap(ext);
  pic->SetAlignment(Views::ImageScaleToFit | Views::ImageHorzCenter | Views::ImageVertCenter);

  // Frames.
  Label(root, {20, 480, 600, 505}, "Frame: nine slices, tinted");
  auto rr = Resources::GetBitmap("BitmapRoundRect");
  auto f1 = Put<Views::Frame>(root, {20, 510, 220, 600});
  f1->SetBitmap(rr);
  f1->SetColor(Hex(0xFA6800));
  auto f2 = Put<Views::Frame>(root, {240, 510, 340, 600});
  f2->SetBitmap(rr);
  f2->SetColor(Hex(0x73166F));
  auto f3 = Put<Views::Frame>(root, {360, 510, 560, 600});
  f3->SetBitmap(Resources::GetBitmap("BitmapRoundBorder"));
  f3->SetColor(Hex(0x0085D2));
  auto f4 = Put<Views::Frame>(root, {20, 610, 560, 650});
  f4->SetBitmap(Resources::GetBitmap("BitmapRoundRectTop"));
  f4->SetColor(Hex(0xDDDDDD));

  // Rotated images.
  Label(root, {600, 480, 900, 505}, "WarpImage: turned about a point");
  auto prog = Resources::GetBitmap("BitmapProgress");
  for (int i = 0; i < 4; i++) {
    auto w = New<Views::WarpImage>();
    w->SetBitmap(i % 2 ? icons : prog);
    w->SetFrameNumber(i % 2 ? 0 : 0);
    w->SetColor(Hex(0x0085D2));
    root->Add(w);
    // The third argument rises 0, 30, 60, 90 across the four images, whose centres are 80 px apart
    // on y = 560.
    w->RotateAndScale(640 + i * 80, 560, i * 30, 1, 1);
  }

  // Stroked paths.
  Label(root, {950, 480, 1260, 505}, "StrokePath: arcs, lines, caps");
  auto path = New<Graphics::Path>();
  path->AddArc(0, 60, 60, 50, 50, 90, -180);
  path->Begin(1, 0, 140);
  // Adds 31 points at x = 0, 10, …, 300 with y = 140 − 30·sin(i/3). The first point is (0, 140),
  // and the curve stays within ±30 px of y = 140.
  for (int i = 0; i <= 30; i++) path->AddLine(1, i * 10, 140 - 30 * std::sin(i / 3.0));
  auto sp = Put<Views::StrokePath>(root, {950, 510, 1260, 690});
  sp->SetPath(path);
  sp->SetColor(Hex(0xF15A24));
  sp->SetWidth(8);
  sp->SetCaps(Views::CapStyle::Round, Views::CapStyle::Round);
  sp->SetJoin(Views::JoinStyle::Round);

  // Opacity of a group, and a custom drawing (a graph of 1-pixel lines).
  class Graph : public View {
    // bounds_ is moved by origin into drawing coordinates. Both strokes below therefore follow the
    // view wherever its parents place it.
    void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override {
      Core::Rect r = bounds_.Move(origin);
      cairo_save(cr);
      cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
      // The clip is bracketed by cairo_save and cairo_restore, so it does not limit whatever is
      // drawn after this view.
      cairo_clip(cr);
      Graphics::SetSource(cr, Hex(0x313131), opacity / 2);
      cairo_set_line_width(cr, 1);
      // Grid lines fall every 40 px. The +0.5 centres each 1 px line on a pixel column, so cairo
      // does not smear it across two columns.
      for (int gx = r.x1; gx < r.x2; gx += 40) {
        cairo_move_to(cr, gx + 0.5, r.y1);
        cairo_line_to(cr, gx + 0.5, r.y2);
      }
      // Strokes the grid before the source changes, because a stroke uses the source current at
      // the time of the stroke.
      cairo_stroke(cr);
      Graphics::SetSource(cr, Hex(0x008A00), opacity);
      // With no current point after the stroke, cairo treats the first line_to as a move_to. The
      // wave then has an amplitude of 30 px around the vertical middle and repeats about every 94
      // px (2π × 15).
      for (int i = 0; i < r.W(); i++) cairo_line_to(cr, r.x1 + i + 0.5, r.y1 + r.H() / 2 + 30 * std::sin(i / 15.0));
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  };
  Label(root, {20, 670, 600, 695}, "Custom drawing; a group at half opacity");
  Put<Graph>(root, {20, 700, 400, 790});
  auto half = Put<Group>(root, {420, 700, 900, 790});
  // Child bounds are relative to the group: {0, 0, 480, 90} fills the group's 480 by 90 area
  // exactly.
  half->SetOpacity(128);
  Put<Views::Rectangle>(half, {0, 0, 480, 90})->SetColor(Hex(0x0085D2));
  auto ht = Put<Views::Text>(half, {0, 0, 480, 90});
  ht->SetFont(Resources::FontE30());
  ht->SetColor(Graphics::White);
  ht->SetString("Opacity 128");

  ProcessSignals();
  std::string path1 = std::string(QTD_BINARY_DIR) + "/kit_demo_views.png";
  ASSERT_TRUE(SaveRootPng(root, path1));
  // A size floor, so that a near-empty picture or a missing file (-1) fails.
  EXPECT_GT(FileSize(path1), 20000);
  std::string path2 = std::string(QTD_BINARY_DIR) + "/kit_demo_attrtext.png";
  ASSERT_TRUE(SaveViewPng(attr, path2));
  EXPECT_GT(FileSize(path2), 1000);
  // Removes the generating loader so that later tests do not get the gradient for every external
  // picture.
  Resources::SetImageLoader(nullptr);
  ResetRuntime();
}

// Set stores the value and notifies under "V", the same key the outlets below use. In each column
// the check box and the switch share one BoolProp.
class BoolProp : public Object {
 public:
  bool v = false;
  bool Get() { return v; }
  void Set(bool x) {
    v = x;
    NotifyObservers(this, "V");
  }
};
// Starts at 1, so the radio button with selector 1 ("50 %") matches at the start.
class IntProp : public Object {
 public:
  int32_t v = 1;
  int32_t Get() { return v; }
  void Set(int32_t x) {
    v = x;
    NotifyObservers(this, "V");
  }
};

// Uses a TestDriver, so touches and timed animation can run before the screenshot.
TEST(KitDemo, WidgetSetInItsStates) {
  TestDriver drv;
  auto root = drv.root();
  root->background = Hex(0xEDEDED);
  Label(root, {20, 10, 600, 35}, "Push buttons: at rest, pressed, disabled (small and medium look)");
  std::vector<Ref<WidgetSet::PushButton>> push;
  for (int i = 0; i < 3; i++) {
    auto b = Put<WidgetSet::PushButton>(root, {20 + i * 140, 40, 140 + i * 140, 85});
    b->SetAppearance(Auto<OrangeWidgets::PushButton_Small>());
    b->SetLabel(i == 0 ? "OK" : i == 1 ? "Pressed" : "Disabled");
    push.push_back(b);
  }
  push[2]->SetEnabled(false);
  auto medium = Put<WidgetSet::PushButton>(root, {440, 40, 620, 85});
  medium->SetAppearance(Auto<OrangeWidgets::PushButton_Medium>());
  medium->SetLabel("Medium");

  Label(root, {20, 100, 600, 125}, "Check boxes and switches: off, on, disabled");
  std::vector<Ref<BoolProp>> props;
  const char* names[] = {"   Off", "   On", "   Disabled"};
  for (int i = 0; i < 3; i++) {
    auto p = New<BoolProp>();
    // Assigned directly, before any outlet is attached, so no observer needs to hear of it.
    p->v = i == 1;
    props.push_back(p);
    auto c = Put<WidgetSet::ToggleButton>(root, {20 + i * 200, 130, 210 + i * 200, 180});
    // Both branches are cast to ButtonConfig because the two operands of ?: must have one common
    // type.
    c->SetAppearance(i == 2 ? std::static_pointer_cast<WidgetSet::ButtonConfig>(Auto<OrangeWidgets::CheckBox35>())
                            : std::static_pointer_cast<WidgetSet::ButtonConfig>(Auto<OrangeWidgets::CheckBox>()));
    c->SetLabel(names[i]);
    c->SetOutlet(MakeOutlet<bool>(p, "V", &BoolProp::Get, &BoolProp::Set));
    if (i == 2) c->SetEnabled(false);
    auto sw = Put<WidgetSet::ToggleButton>(root, {20 + i * 200, 190, 210 + i * 200, 240});
    sw->SetAppearance(Auto<OrangeWidgets::Switch40>());
    sw->SetLabel(i == 0 ? "Off" : i == 1 ? "On" : "Dis.");
    sw->SetOutlet(MakeOutlet<bool>(p, "V", &BoolProp::Get, &BoolProp::Set));
    if (i == 2) sw->SetEnabled(false);
  }

  Label(root, {20, 255, 600, 280}, "Radio buttons sharing one outlet; the last disabled");
  auto sel = New<IntProp>();
  for (int i = 0; i < 4; i++) {
    auto r = Put<WidgetSet::RadioButton>(root, {20 + i * 150, 285, 165 + i * 150, 325});
    r->SetAppearance(Auto<OrangeWidgets::RadioButton35>());
    r->SetLabel(("   " + std::to_string(25 * (i + 1)) + " %%").c_str());
    r->SetSelector(i);
    r->SetOutlet(MakeOutlet<int32_t>(sel, "V", &IntProp::Get, &IntProp::Set));
    if (i == 3) r->SetEnabled(false);
  }

  Label(root, {20, 345, 600, 370}, "Value bar, sliders, gauge");
  auto bar = Put<WidgetSet::HorizontalValueBar>(root, {20, 380, 260, 401});
  bar->SetAppearance(Auto<OrangeWidgets::HorizontalValueBar_Medium>());
  bar->SetRange(0, 100);
  bar->SetCurrentValue(65);
  auto hs = Put<WidgetSet::HorizontalSlider>(root, {20, 420, 300, 460});
  hs->SetRange(0, 100);
  hs->SetCurrentValue(30);
  auto vs = Put<WidgetSet::VerticalSlider>(root, {330, 380, 370, 560});
  vs->SetRange(0, 100);
  vs->SetCurrentValue(70);
  auto gauge = Put<WidgetSet::Gauge>(root, {420, 380, 580, 540});
  gauge->SetAppearance(Auto<OrangeWidgets::Gauge_Medium>());
  gauge->SetRange(0, 100);
  gauge->SetCurrentValue(62);
  auto gt = Put<Views::Text>(root, {420, 545, 580, 580});
  gt->SetFont(Resources::FontE30());
  gt->SetColor(Hex(0x313131));
  gt->SetString("62 %%");

  // A list with a selected row, its slide handler and scroll bar.
  Label(root, {660, 10, 1260, 35}, "Vertical list with selection and scroll bar");
  class Row : public Group {
   public:
    Ref<Views::Rectangle> back = New<Views::Rectangle>();
    Ref<Views::Text> text = New<Views::Text>();
    void Init() override {
      Add(back);
      Add(text);
      text->SetFont(Resources::FontN25());
      text->SetColor(Hex(0x313131));
      text->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
      text->SetPadding(10);
    }
    // The background stops one pixel short of the row's height, which leaves a 1 px gap of the
    // list's backdrop between rows.
    void UpdateLayout(Point s) override {
      back->SetBounds({0, 0, s.x, s.y - 1});
      text->SetBounds({0, 0, s.x, s.y});
    }
    // Only the selected state changes anything here: a selected row (item 4 below) gets a tinted
    // background, and every other row stays white.
    void UpdateViewState(uint32_t st) override {
      back->SetColor(st & StateSelected ? Hex(0x0085D2, 100) : Graphics::White);
    }
  };
  auto list = Put<VerticalList>(root, {660, 40, 1230, 520});
  list->SetItemHeight(60);
  list->SetItemClass<Row>();
  list->OnLoadItem = Slot::Function([&](Object*) {
    std::static_pointer_cast<Row>(list->CurrentView)->text->SetString(Core::S("Job " + std::to_string(list->CurrentItem + 1)));
  });
  // 40 rows of 60 px make 2400 px of content behind a 480 px window, which is enough for the
  // scroll bar's thumb to be small.
  list->SetNoOfItems(40);
  auto slide = Put<SlideTouchHandler>(root, list->Bounds());
  // The snap step equals the item height, so a drag settles on whole rows.
  slide->SnapNext = {0, 60};
  list->SetSlideHandler(slide);
  auto sb = Put<WidgetSet::VerticalScrollbar>(root, {1234, 40, 1260, 520});
  sb->SetAppearance(WidgetSet::ScrollbarSmall());
  WidgetSet::CoupleScrollbar(list, sb);
  list->SetSelectedItem(4);
  // Drags 120 px upward, from y 400 to y 280. The expected offset of −120 is exactly two 60 px
  // rows.
  drv.Drag({900, 400}, {900, 280}, 6, 120);
  drv.RunUntilIdle();
  EXPECT_EQ(list->ScrollOffset(), -120);

  drv.RunFor(900);  // the gauge swings to its value
  // The button is held down while the PNG is saved, so its pressed face is the one in the picture.
  // It is released only afterwards.
  drv.Press(TestDriver::CenterOf(*push[1]));
  std::string path = std::string(QTD_BINARY_DIR) + "/kit_demo_widgets.png";
  ASSERT_TRUE(drv.SavePng(path));
  drv.Release(TestDriver::CenterOf(*push[1]));
  EXPECT_GT(FileSize(path), 20000);
  EXPECT_EQ(push[1]->FaceFrame(), 2);
  ResetRuntime();
}

}  // namespace

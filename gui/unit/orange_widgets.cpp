/*
 * Draws the orange widget bitmaps with cairo and configures the looks that use them: buttons,
 * check boxes, switches, radio buttons, the value bar and the gauge. RegisterBitmaps registers
 * each drawing function once. Every Init calls it, directly or through a helper, before GetBitmap
 * looks the name up. Each helper fills a ButtonConfig with a face, its frame numbers per state, a
 * layout, a font and colours. The m-prefixed looks differ only in using Palette::Panel as the
 * caption colour.
 */
#include "gui/unit/orange_widgets.hpp"

#include <cmath>

#include "kit/graphics/draw.hpp"
#include "resources/palette.hpp"

namespace OrangeWidgets {

using Graphics::RoundRectPath;
using Graphics::SetSource;

namespace {

// Button faces: 0 disabled, 1 focused ring, 2 at rest, 3 pressed.
void ButtonFace(Resources::Bitmap& b) {
  // Four 40×45 frames, each a rounded rect inset 1 pixel with radius 8. Only frame 3 is filled
  // orange, and frame 1 has the 3-wide ring.
  Resources::MakeStrip(b, 40, 45, 4, false, [](cairo_t* cr, int f, double w, double h) {
    RoundRectPath(cr, 1, 1, w - 2, h - 2, 8);
    SetSource(cr, f == 0 ? Palette::FaceDisabled : f == 3 ? Palette::Orange : Palette::FaceLight);
    cairo_fill_preserve(cr);
    SetSource(cr, f == 0 ? Palette::FaceDisabled : Palette::Orange);
    cairo_set_line_width(cr, f == 1 ? 3 : 2);
    cairo_stroke(cr);
  });
  // The 12-pixel nine-slice keeps the corners unstretched when the Stretch layout widens the face.
  b.NineSlice = {12, 12, 12, 12};
}

// Check boxes: 0 off disabled, 1 on disabled, 2 off, 3 on, 4 off focused,
// 5 on focused, 6 off pressed, 7 on pressed.
void CheckFace(Resources::Bitmap& b, int size) {
  Resources::MakeStrip(b, size, size, 8, false, [size](cairo_t* cr, int f, double, double) {
    // Odd frames are on, frames 0 and 1 are disabled, and 6 and 7 are pressed. A pressed box fills
    // orange even when off.
    bool on = f % 2 == 1, disabled = f < 2, pressed = f >= 6;
    // The margin is 15% per side, so a 40-pixel face draws a 28-pixel square at 6.
    double m = size * 0.15, s = size - 2 * m;
    RoundRectPath(cr, m, m, s, s, size * 0.12);
    SetSource(cr, disabled ? Palette::FaceGrey : on || pressed ? Palette::Orange : Palette::White);
    cairo_fill_preserve(cr);
    SetSource(cr, disabled ? Palette::OutlineDisabled : Palette::Orange);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The white tick runs through three points scaled to the square.
    if (on) {
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      cairo_set_line_width(cr, size * 0.09);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, m + s * 0.2, m + s * 0.52);
      cairo_line_to(cr, m + s * 0.42, m + s * 0.74);
      cairo_line_to(cr, m + s * 0.8, m + s * 0.3);
      cairo_stroke(cr);
    }
  });
}

// Switches: 0 off disabled, 1 on disabled, 2 off, 3 on, 6 off pressed, 7 on pressed.
void SwitchFace(Resources::Bitmap& b, int h) {
  // Twice as wide as high, so the 45 switch is 90×45.
  int w = h * 2;
  Resources::MakeStrip(b, w, h, 8, false, [w, h](cairo_t* cr, int f, double, double) {
    bool on = f % 2 == 1, disabled = f < 2, pressed = f >= 6;
    // The track is a pill 2r high, 0.76 of h. The knob is a circle of radius r - 3 at the track's
    // left or right end.
    double r = h * 0.38;
    RoundRectPath(cr, 2, h / 2.0 - r, w - 4, 2 * r, r);
    SetSource(cr, disabled ? Palette::FaceGrey : on ? Palette::Orange : Palette::SwitchOff);
    cairo_fill(cr);
    // For example, h 40 gives r 15.2 and puts the knob's centre at 17.2 when off and at 62.8 when
    // on, in an 80-wide frame.
    double cx = on ? w - 2 - r : 2 + r;
    cairo_arc(cr, cx, h / 2.0, r - 3, 0, 2 * M_PI);
    SetSource(cr, pressed ? Palette::PressedKnob : Palette::White);
    cairo_fill(cr);
  });
}

// Radius of the circle of a radio face of this size.
double RadioRadius(int size) { return size * 0.36; }

// Radio buttons: 0 off disabled, 1 on disabled, 2 off, 5 on, 6 off pressed.
void RadioFace(Resources::Bitmap& b, int size) {
  // Only frames 1 and 5 get the inner dot, 0.55 of the radius.
  Resources::MakeStrip(b, size, size, 7, false, [size](cairo_t* cr, int f, double, double) {
    bool on = f == 1 || f == 5, disabled = f < 2, pressed = f == 6;
    double c = size / 2.0, r = RadioRadius(size);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    SetSource(cr, disabled ? Palette::FaceGrey : pressed ? Palette::PressedDot : Palette::White);
    cairo_fill_preserve(cr);
    SetSource(cr, disabled ? Palette::OutlineDisabled : Palette::Orange);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (on) {
      cairo_arc(cr, c, c, r * 0.55, 0, 2 * M_PI);
      SetSource(cr, disabled ? Palette::OutlineDisabled : Palette::Orange);
      cairo_fill(cr);
    }
  });
}

}  // namespace

void RegisterBitmaps() {
  // Widgets of the same look all call this, so the names are registered once only.
  static bool done = false;
  if (done) return;
  done = true;
  // Both button sizes share one 40-wide drawing; their widths come from MinSize in Push.
  Resources::RegisterBitmap("OrangeWidgetsOrangeButtonSmall", ButtonFace);
  Resources::RegisterBitmap("OrangeWidgetsOrangeButtonMedium", ButtonFace);
  Resources::RegisterBitmap("OrangeWidgetsOrangeCheckBox", [](Resources::Bitmap& b) { CheckFace(b, 40); });
  Resources::RegisterBitmap("OrangeWidgetsOrangeCheckBox35", [](Resources::Bitmap& b) { CheckFace(b, 35); });
  Resources::RegisterBitmap("OrangeWidgetsOrangeSwitch", [](Resources::Bitmap& b) { SwitchFace(b, 45); });
  Resources::RegisterBitmap("OrangeWidgetsOrangeSwitch40", [](Resources::Bitmap& b) { SwitchFace(b, 40); });
  Resources::RegisterBitmap("OrangeWidgetsOrangeRadioButton40", [](Resources::Bitmap& b) { RadioFace(b, 40); });
  Resources::RegisterBitmap("OrangeWidgetsOrangeRadioButton35", [](Resources::Bitmap& b) { RadioFace(b, 35); });
  Resources::RegisterBitmap("OrangeWidgetsOrangeHorzSliderTrackMedium", [](Resources::Bitmap& b) {
    // 0: the part right of the value, 1: the part left of it.
    Resources::MakeStrip(b, 30, 21, 2, false, [](cairo_t* cr, int f, double w, double h) {
      // The track pill is 3 pixels in from top and bottom, with fully rounded ends.
      RoundRectPath(cr, 1, 3, w - 2, h - 6, (h - 6) / 2);
      SetSource(cr, f == 1 ? Palette::Orange : Palette::TrackGrey);
      cairo_fill(cr);
    });
    b.NineSlice = {10, 8, 10, 8};
  });
  Resources::RegisterBitmap("OrangeWidgetsOrangeRotaryKnobMedium", [](Resources::Bitmap& b) {
    Resources::MakeStrip(b, 120, 120, 1, true, [](cairo_t* cr, int, double w, double) {
      double c = w / 2;
      cairo_set_line_width(cr, 2);
      // An outer circle of radius 52 with 40 ticks 9 degrees apart. Every fifth tick starts at 42
      // instead of 46, so it is longer.
      cairo_arc(cr, c, c, 52, 0, 2 * M_PI);
      cairo_stroke(cr);
      for (int i = 0; i < 40; i++) {
        double a = i * M_PI / 20, r1 = i % 5 ? 46 : 42;
        cairo_move_to(cr, c + std::cos(a) * r1, c + std::sin(a) * r1);
        cairo_line_to(cr, c + std::cos(a) * 50, c + std::sin(a) * 50);
      }
      cairo_stroke(cr);
    });
  });
}

namespace {
void Push(WidgetSet::ButtonConfig& c, const char* face, int width) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  // On and off use the same frames, so a push button looks the same in either state.
  c.FacesOff = {3, 2, 0, 2};
  c.FacesOn = c.FacesOff;
  c.Layout = WidgetSet::FaceLayout::Stretch;
  c.LabelFont = Resources::FontN25();
  c.LabelColor = {Palette::White, Palette::Ink, Palette::White, Palette::Ink};
  c.IconTint = {Palette::White, Palette::IconGrey, Palette::White, Palette::IconGrey};
  // Fixed size: 120 or 180 wide, 45 high.
  c.MinSize = c.MaxSize = {width, 45};
}

void Check(WidgetSet::ButtonConfig& c, const char* face, Graphics::Color caption) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  // The lists take matching frames from CheckFace's strip: 1 and 0 are its disabled on and off, 7
  // and 6 its pressed ones.
  c.FacesOn = {7, 5, 1, 5};
  c.FacesOff = {6, 4, 0, 2};
  c.Layout = WidgetSet::FaceLayout::Left;
  c.LabelFont = Resources::FontN25();
  c.LabelColor = {caption, caption, caption, caption};
  c.LabelAlignment = Views::AlignHorzLeft | Views::AlignVertCenter;
  // The label and icon start 50 pixels in, past the face drawn at the left.
  c.LabelMarginLeft = 50;
  c.IconMarginLeft = 50;
}

void SwitchLook(WidgetSet::ButtonConfig& c, const char* face, Graphics::Color caption) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  // The switch lists reuse the plain frames 3 and 2 where the check box lists use the focused
  // frames 5 and 4.
  c.FacesOn = {7, 3, 1, 3};
  c.FacesOff = {6, 2, 0, 2};
  c.Layout = WidgetSet::FaceLayout::Right;
  c.LabelFont = Resources::FontN25();
  c.LabelColor = {caption, caption, caption, caption};
  c.LabelAlignment = Views::AlignHorzRight | Views::AlignVertCenter;
  // The face sits at the right, so the label ends 100 pixels before the right edge.
  c.LabelMarginRight = 100;
  c.IconTint = {Palette::SwitchIcon, Palette::SwitchIcon, Palette::SwitchIconDisabled, Palette::SwitchIcon};
  c.IconMarginRight = 75;
}

// The label's first visible character a short, fixed step after the circle,
// whatever blanks the label begins with, so that it reads as this circle's.
void Radio(WidgetSet::ButtonConfig& c, const char* face, int size, Graphics::Color caption) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  c.FacesOn = {5, 5, 1, 5};
  c.FacesOff = {6, 2, 0, 2};
  c.Layout = WidgetSet::FaceLayout::Left;
  c.LabelFont = Resources::FontN23();
  c.LabelColor = {caption, caption, caption, caption};
  c.LabelAlignment = Views::AlignHorzLeft | Views::AlignVertCenter;
  // The label starts at the circle's right edge plus kRadioLabelGap. For size 35 that is 17.5 +
  // 12.6 = 30.1, cut to 30, plus the gap.
  c.LabelMarginLeft = int32_t(size / 2.0 + RadioRadius(size)) + kRadioLabelGap;
  c.LabelBlanksHang = true;
}
}  // namespace

void PushButton_Small::Init() { Push(*this, "OrangeWidgetsOrangeButtonSmall", 120); }
void PushButton_Medium::Init() { Push(*this, "OrangeWidgetsOrangeButtonMedium", 180); }
void CheckBox::Init() { Check(*this, "OrangeWidgetsOrangeCheckBox", Palette::Ink); }
void CheckBox35::Init() { Check(*this, "OrangeWidgetsOrangeCheckBox35", Palette::Ink); }
void Switch::Init() { SwitchLook(*this, "OrangeWidgetsOrangeSwitch", Palette::Ink); }
void Switch40::Init() { SwitchLook(*this, "OrangeWidgetsOrangeSwitch40", Palette::Ink); }
void RadioButton40::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton40", 40, Palette::Ink); }
void RadioButton35::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton35", 35, Palette::Ink); }
void mCheckBox35::Init() { Check(*this, "OrangeWidgetsOrangeCheckBox35", Palette::Panel); }
void mSwitch40::Init() { SwitchLook(*this, "OrangeWidgetsOrangeSwitch40", Palette::Panel); }
void mRadioButton40::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton40", 40, Palette::Panel); }
void mRadioButton35::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton35", 35, Palette::Panel); }

void HorizontalValueBar_Medium::Init() {
  RegisterBitmaps();
  Track = Resources::GetBitmap("OrangeWidgetsOrangeHorzSliderTrackMedium");
  // The part left of the value takes frame 1 (orange) and the part right of it takes frame 0
  // (grey).
  TrackLeftFrame = 1;
  TrackRightFrame = 0;
  // The bar does not swing when its value changes.
  SwingDuration = 0;
  MinSize = MaxSize = {240, 21};
}

void Gauge_Medium::Init() {
  RegisterBitmaps();
  Scale = Resources::GetBitmap("OrangeWidgetsOrangeRotaryKnobMedium");
  // The needle angles span a full 360 degrees, from 90 down to -270.
  NeedleMinAngle = 90;
  NeedleMaxAngle = -270;
  TrackLeftColor = Palette::Orange;
  TrackThickness = 8;
  // A track radius of 65 lies outside the scale's 52-pixel circle in the 120-pixel face.
  TrackRadius = 65;
  TrackRoundedStart = TrackRoundedEnd = true;
  // Value changes swing with a duration of 800 and no elastic overshoot.
  SwingDuration = 800;
  SwingElastic = false;
  MinSize = {120, 120};
}

}  // namespace OrangeWidgets

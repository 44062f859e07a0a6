#include "gui/unit/orange_widgets.hpp"

#include <cmath>

namespace OrangeWidgets {

using Graphics::Hex;

namespace {

const uint32_t kOrange = 0xF15A24, kDark = 0x313131, kGrey = 0xC8C8C8, kLight = 0xF4F4F4;

void Rgb(cairo_t* cr, uint32_t c, double a = 1) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Button faces: 0 disabled, 1 focused ring, 2 at rest, 3 pressed.
void ButtonFace(Resources::Bitmap& b) {
  Resources::MakeStrip(b, 40, 45, 4, false, [](cairo_t* cr, int f, double w, double h) {
    RoundRect(cr, 1, 1, w - 2, h - 2, 8);
    Rgb(cr, f == 0 ? kGrey : f == 3 ? kOrange : kLight);
    cairo_fill_preserve(cr);
    Rgb(cr, f == 0 ? 0xB0B0B0 : kOrange);
    cairo_set_line_width(cr, f == 1 ? 3 : 2);
    cairo_stroke(cr);
  });
  b.NineSlice = {12, 12, 12, 12};
}

// Check boxes: 0 off disabled, 1 on disabled, 2 off, 3 on, 4 off focused,
// 5 on focused, 6 off pressed, 7 on pressed.
void CheckFace(Resources::Bitmap& b, int size) {
  Resources::MakeStrip(b, size, size, 8, false, [size](cairo_t* cr, int f, double, double) {
    bool on = f % 2 == 1, disabled = f < 2, pressed = f >= 6;
    double m = size * 0.15, s = size - 2 * m;
    RoundRect(cr, m, m, s, s, size * 0.12);
    Rgb(cr, disabled ? kGrey : on || pressed ? kOrange : 0xFFFFFF);
    cairo_fill_preserve(cr);
    Rgb(cr, disabled ? 0xA0A0A0 : kOrange);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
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
  int w = h * 2;
  Resources::MakeStrip(b, w, h, 8, false, [w, h](cairo_t* cr, int f, double, double) {
    bool on = f % 2 == 1, disabled = f < 2, pressed = f >= 6;
    double r = h * 0.38;
    RoundRect(cr, 2, h / 2.0 - r, w - 4, 2 * r, r);
    Rgb(cr, disabled ? kGrey : on ? kOrange : 0x9A9A9A);
    cairo_fill(cr);
    double cx = on ? w - 2 - r : 2 + r;
    cairo_arc(cr, cx, h / 2.0, r - 3, 0, 2 * M_PI);
    Rgb(cr, pressed ? 0xFFE0D0 : 0xFFFFFF);
    cairo_fill(cr);
  });
}

// Radio buttons: 0 off disabled, 1 on disabled, 2 off, 5 on, 6 off pressed.
void RadioFace(Resources::Bitmap& b, int size) {
  Resources::MakeStrip(b, size, size, 7, false, [size](cairo_t* cr, int f, double, double) {
    bool on = f == 1 || f == 5, disabled = f < 2, pressed = f == 6;
    double c = size / 2.0, r = size * 0.36;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    Rgb(cr, disabled ? kGrey : pressed ? 0xFBD0C0 : 0xFFFFFF);
    cairo_fill_preserve(cr);
    Rgb(cr, disabled ? 0xA0A0A0 : kOrange);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (on) {
      cairo_arc(cr, c, c, r * 0.55, 0, 2 * M_PI);
      Rgb(cr, disabled ? 0xA0A0A0 : kOrange);
      cairo_fill(cr);
    }
  });
}

}  // namespace

void RegisterBitmaps() {
  static bool done = false;
  if (done) return;
  done = true;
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
      RoundRect(cr, 1, 3, w - 2, h - 6, (h - 6) / 2);
      Rgb(cr, f == 1 ? kOrange : 0xD6D6D6);
      cairo_fill(cr);
    });
    b.NineSlice = {10, 8, 10, 8};
  });
  Resources::RegisterBitmap("OrangeWidgetsOrangeRotaryKnobMedium", [](Resources::Bitmap& b) {
    Resources::MakeStrip(b, 120, 120, 1, true, [](cairo_t* cr, int, double w, double) {
      double c = w / 2;
      cairo_set_line_width(cr, 2);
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
  c.FacesOff = {3, 2, 0, 2};
  c.FacesOn = c.FacesOff;
  c.Layout = WidgetSet::FaceLayout::Stretch;
  c.LabelFont = Resources::FontN25();
  c.LabelColor = {Graphics::White, Hex(kDark), Graphics::White, Hex(kDark)};
  c.IconTint = {Graphics::White, Hex(0x808080), Graphics::White, Hex(0x808080)};
  c.MinSize = c.MaxSize = {width, 45};
}

void Check(WidgetSet::ButtonConfig& c, const char* face, Graphics::Color caption) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  c.FacesOn = {7, 5, 1, 5};
  c.FacesOff = {6, 4, 0, 2};
  c.Layout = WidgetSet::FaceLayout::Left;
  c.LabelFont = Resources::FontN25();
  c.LabelColor = {caption, caption, caption, caption};
  c.LabelAlignment = Views::AlignHorzLeft | Views::AlignVertCenter;
  c.LabelMarginLeft = 50;
  c.IconMarginLeft = 50;
}

void SwitchLook(WidgetSet::ButtonConfig& c, const char* face, Graphics::Color caption) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  c.FacesOn = {7, 3, 1, 3};
  c.FacesOff = {6, 2, 0, 2};
  c.Layout = WidgetSet::FaceLayout::Right;
  c.LabelFont = Resources::FontN25();
  c.LabelColor = {caption, caption, caption, caption};
  c.LabelAlignment = Views::AlignHorzRight | Views::AlignVertCenter;
  c.LabelMarginRight = 100;
  Graphics::Color tint = Hex(0x6C6E70);
  c.IconTint = {tint, tint, Hex(0xA8ABAB, 0xAA), tint};
  c.IconMarginRight = 75;
}

void Radio(WidgetSet::ButtonConfig& c, const char* face, Graphics::Color caption) {
  RegisterBitmaps();
  c.Face = Resources::GetBitmap(face);
  c.FacesOn = {5, 5, 1, 5};
  c.FacesOff = {6, 2, 0, 2};
  c.Layout = WidgetSet::FaceLayout::Left;
  c.LabelFont = Resources::FontN23();
  c.LabelColor = {caption, caption, caption, caption};
  c.LabelAlignment = Views::AlignHorzLeft | Views::AlignVertCenter;
  c.LabelMarginLeft = 50;
}
}  // namespace

void PushButton_Small::Init() { Push(*this, "OrangeWidgetsOrangeButtonSmall", 120); }
void PushButton_Medium::Init() { Push(*this, "OrangeWidgetsOrangeButtonMedium", 180); }
void CheckBox::Init() { Check(*this, "OrangeWidgetsOrangeCheckBox", Hex(kDark)); }
void CheckBox35::Init() { Check(*this, "OrangeWidgetsOrangeCheckBox35", Hex(kDark)); }
void Switch::Init() { SwitchLook(*this, "OrangeWidgetsOrangeSwitch", Hex(kDark)); }
void Switch40::Init() { SwitchLook(*this, "OrangeWidgetsOrangeSwitch40", Hex(kDark)); }
void RadioButton40::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton40", Hex(kDark)); }
void RadioButton35::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton35", Hex(kDark)); }
void mCheckBox35::Init() { Check(*this, "OrangeWidgetsOrangeCheckBox35", Hex(0xEDEDED)); }
void mSwitch40::Init() { SwitchLook(*this, "OrangeWidgetsOrangeSwitch40", Hex(0xEDEDED)); }
void mRadioButton40::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton40", Hex(0xEDEDED)); }
void mRadioButton35::Init() { Radio(*this, "OrangeWidgetsOrangeRadioButton35", Hex(0xEDEDED)); }

void HorizontalValueBar_Medium::Init() {
  RegisterBitmaps();
  Track = Resources::GetBitmap("OrangeWidgetsOrangeHorzSliderTrackMedium");
  TrackLeftFrame = 1;
  TrackRightFrame = 0;
  SwingDuration = 0;
  MinSize = MaxSize = {240, 21};
}

void Gauge_Medium::Init() {
  RegisterBitmaps();
  Scale = Resources::GetBitmap("OrangeWidgetsOrangeRotaryKnobMedium");
  NeedleMinAngle = 90;
  NeedleMaxAngle = -270;
  TrackLeftColor = Hex(kOrange);
  TrackThickness = 8;
  TrackRadius = 65;
  TrackRoundedStart = TrackRoundedEnd = true;
  SwingDuration = 800;
  SwingElastic = false;
  MinSize = {120, 120};
}

}  // namespace OrangeWidgets

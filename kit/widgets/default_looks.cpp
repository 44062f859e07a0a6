/*
 * Builds the kit's default looks on first use and returns the same shared instance on every later
 * call, each held in a function-local static. The button looks share one five-frame face strip.
 * The check box copies the push button's look and the radio button copies the check box's. The
 * value bar and slider reuse the face strip as their track, and the slider adds a drawn disc as
 * its thumb, while the gauge and scroll bar looks are plain default-constructed configs.
 */
#include "kit/widgets/default_looks.hpp"

#include <cmath>

#include "kit/graphics/draw.hpp"

namespace WidgetSet {

namespace {

// Draws the face strip once: five 30 by 30 frames, each a rounded rectangle filled with its own
// colour and outlined in mid grey.
Ref<Resources::Bitmap> KitFace() {
  static Ref<Resources::Bitmap> b = [] {
    auto bmp = Core::New<Resources::Bitmap>();
    bmp->Name = "WidgetSetFace";
    // Frames: 0 disabled, 1 normal, 2 pressed, 3 on, 4 on pressed.
    const uint32_t fills[] = {0xFFD0D0D0, 0xFFF4F4F4, 0xFFB0B0B0, 0xFF0085D2, 0xFF005C91};
    Resources::MakeStrip(*bmp, 30, 30, 5, false, [&](cairo_t* cr, int f, double w, double h) {
      // Inset by one pixel so the one-pixel outline stays inside the frame.
      Graphics::RoundRectPath(cr, 1, 1, w - 2, h - 2, 7);
      Graphics::SetSource(cr, Graphics::FromArgb(fills[f]));
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 1);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    // Ten-pixel slices keep the rounded corners unscaled when the face is stretched to a button's
    // size.
    bmp->NineSlice = {10, 10, 10, 10};
    return bmp;
  }();
  return b;
}

// The slider's thumb: a disc of 30 pixels, drawn in the thumb colour.
Ref<Resources::Bitmap> KitThumb() {
  static Ref<Resources::Bitmap> b = [] {
    auto bmp = Core::New<Resources::Bitmap>();
    bmp->Name = "WidgetSetThumb";
    Resources::MakeStrip(*bmp, 30, 30, 1, true, [](cairo_t* cr, int, double w, double) {
      cairo_arc(cr, w / 2, w / 2, w / 2, 0, 2 * M_PI);
      cairo_fill(cr);
    });
    return bmp;
  }();
  return b;
}

}  // namespace

Ref<PushButtonConfig> DefaultPushButton() {
  static Ref<PushButtonConfig> c = [] {
    auto c = Core::New<PushButtonConfig>();
    c->Face = KitFace();
    // Off faces use frames 2, 1 and 0 of the strip and on faces use 4, 3 and 0, so a disabled
    // button looks the same whether it is on or off.
    c->FacesOff = {2, 1, 0, 1};
    c->FacesOn = {4, 3, 0, 3};
    c->LabelFont = Resources::FontN25();
    c->LabelColor = {Graphics::White, Graphics::Hex(0x313131), Graphics::Hex(0x909090), Graphics::Hex(0x313131)};
    // Icons are tinted with the same per-state colours as the label.
    c->IconTint = c->LabelColor;
    return c;
  }();
  return c;
}

// The faces, caption font and colours that the button looks share.
template <class To, class From>
void CopyButtonLook(To& c, const From& d) {
  // Margins, alignment, face layout and size limits are not copied, so the copy keeps its class
  // defaults for those.
  c.Face = d.Face;
  c.FacesOff = d.FacesOff;
  c.FacesOn = d.FacesOn;
  c.LabelFont = d.LabelFont;
  c.LabelColor = d.LabelColor;
  c.IconTint = d.IconTint;
}

Ref<ToggleButtonConfig> DefaultCheckBox() {
  static Ref<ToggleButtonConfig> c = [] {
    auto c = Core::New<ToggleButtonConfig>();
    auto d = DefaultPushButton();
    CopyButtonLook(*c, *d);
    return c;
  }();
  return c;
}

Ref<RadioButtonConfig> DefaultRadioButton() {
  static Ref<RadioButtonConfig> c = [] {
    auto c = Core::New<RadioButtonConfig>();
    // Built from the check box look, so the first call here also builds the check box and push
    // button looks.
    auto d = DefaultCheckBox();
    CopyButtonLook(*c, *d);
    return c;
  }();
  return c;
}

Ref<ValueBarConfig> DefaultValueBar() {
  static Ref<ValueBarConfig> c = [] {
    auto c = Core::New<ValueBarConfig>();
    c->Track = KitFace();
    // The filled part up to the value uses frame 3 and the rest uses frame 1.
    c->TrackLeftFrame = 3;
    c->TrackRightFrame = 1;
    return c;
  }();
  return c;
}

Ref<SliderConfig> DefaultSlider() {
  static Ref<SliderConfig> c = [] {
    auto c = Core::New<SliderConfig>();
    c->Track = KitFace();
    c->TrackLeftFrame = 3;
    c->TrackRightFrame = 1;
    c->Thumb = KitThumb();
    return c;
  }();
  return c;
}

Ref<GaugeConfig> DefaultGauge() {
  // The gauge and scroll bar looks are just their config classes' member defaults.
  static Ref<GaugeConfig> c = Core::New<GaugeConfig>();
  return c;
}

Ref<ScrollbarConfig> ScrollbarSmall() {
  static Ref<ScrollbarConfig> c = Core::New<ScrollbarConfig>();
  return c;
}

}  // namespace WidgetSet

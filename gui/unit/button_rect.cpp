/*
 * Builds a rounded button from a touch handler, a face, a border, a caption and an icon. Each
 * OnSet method stores its property and passes it to the matching view, and UpdateLayout places
 * icon and caption by whether a bitmap is set and by IconAbove. A press darkens the face. A
 * release restores BgColor and, only when the finger lifted over the button, plays the tap sound
 * if TapSound is set and signals OnRelease.
 */
#include "gui/unit/button_rect.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void ButtonRect::Init() {
  auto self = SelfAs<ButtonRect>();
  LabelFont = Resources::FontN23();
  BgColor = Palette::TileGrey;
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->OnPress = Core::Slot(self, &ButtonRect::TouchOnPress);
  Touch->OnRelease = Core::Slot(self, &ButtonRect::TouchOnRelease);
  Face = Views::PutFrame(*this, {}, "Face", "BitmapRoundRect", BgColor);
  Border = Views::PutFrame(*this, {}, "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
  Caption = Views::PutText(*this, {}, "Caption", Label, LabelFont, Palette::Ink);
  Icon = Views::PutImage(*this, {}, "Icon", Bitmap, 0, IconColor);
  SetBounds({0, 0, 200, 100});
}

void ButtonRect::UpdateLayout(Core::Point size) {
  int32_t w = size.x, h = size.y;
  Face->SetBounds({0, 0, w, h});
  Border->SetBounds({0, 0, w, h});
  Core::Rect caption{0, 0, w, h};
  uint32_t align = Views::AlignHorzCenter | Views::AlignVertCenter;
  // Icon on top half, caption below: for h = 100 the icon spans y 10 to 55 and the caption 50 to
  // 90, so the two overlap by 5 pixels.
  if (Bitmap && IconAbove) {
    Icon->SetBounds({10, 10, w - 10, h / 2 + 5});
    caption = {10, h / 2, w - 10, h - 10};
  } else if (Bitmap) {
    // Icon in a fixed column from x 10 to 60; the caption starts at x 60 and is left-aligned
    // instead of centred.
    Icon->SetBounds({10, 10, 60, h - 10});
    caption = {60, 0, w, h};
    align = Views::AlignHorzLeft | Views::AlignVertCenter;
  }
  // LabelOffset shifts the whole caption box in every layout case; the icon does not move.
  Caption->SetBounds({caption.x1 + LabelOffset.x, caption.y1 + LabelOffset.y, caption.x2 + LabelOffset.x,
                      caption.y2 + LabelOffset.y});
  Caption->SetAlignment(align);
  Touch->SetBounds({0, 0, w, h});
}

void ButtonRect::OnSetLabel(const Core::String& label) {
  Label = label;
  Caption->SetString(label);
}

void ButtonRect::OnSetLabelOffset(Core::Point offset) {
  LabelOffset = offset;
  // Lays out again at the current size so the new offset shows at once.
  UpdateLayout(Bounds().Size());
}

void ButtonRect::OnSetBitmap(const Core::Ref<Resources::Bitmap>& bitmap) {
  Bitmap = bitmap;
  Icon->SetBitmap(bitmap);
}

void ButtonRect::OnSetFrameNo(int32_t frame) {
  FrameNo = frame;
  Icon->SetFrameNumber(frame);
}

void ButtonRect::OnSetIconColor(Graphics::Color color) {
  IconColor = color;
  Icon->SetColor(color);
}

void ButtonRect::OnSetBgColor(Graphics::Color color) {
  BgColor = color;
  Face->SetColor(color);
}

void ButtonRect::OnSetLabelFont(const Core::Ref<Resources::Font>& font) {
  LabelFont = font;
  Caption->SetFont(font);
}

void ButtonRect::OnSetButtonBorder(bool on) {
  ButtonBorder = on;
  // With the border off, the pressed colour still goes to the face, which is hidden, so a press
  // shows no change.
  Face->SetVisible(on);
  Border->SetVisible(on);
}

void ButtonRect::TouchOnPress(Core::Object*) { Face->SetColor(Palette::BorderGrey); }

void ButtonRect::TouchOnRelease(Core::Object*) {
  Face->SetColor(BgColor);
  // A release away from the button only restores the colour: no sound and no signal.
  if (!Touch->ReleasedOver()) return;
  if (TapSound) Application::Device()->SoundTap();
  Core::signal(OnRelease, this);
}

}  // namespace Unit

/*
 * Lays out the colour picker: two swatches, then for red, green and blue a caption, a vertical
 * slider and a numeric box. Each control is bound by an outlet to getter and setter members. A
 * slider writes through OnSetRed and the like into SetComponent, which updates the box text and
 * one byte of the "New" swatch. A typed box goes through SetComponentStr, which also notifies the
 * slider's property so the slider follows. OnSetCurrentColor seeds both swatches and all three
 * components at once.
 */
#include "gui/unit/rgb.hpp"

#include "kit/views/put.hpp"
#include "kit/widgets/default_looks.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
// Index c is red, green and blue in that order, which matches the 8*c byte shift in SetComponent.
// kNames serve as caption text, view name and outlet property name.
const char* const kNames[3] = {"Red", "Green", "Blue"};
const char* const kStrNames[3] = {"RedStr", "GreenStr", "BlueStr"};
constexpr Graphics::Color kCaptionColors[3] = {Palette::Red, Graphics::Hex(0x00A000), Graphics::Hex(0x0000FF)};
}  // namespace

void RGB::Init() {
  auto self = SelfAs<RGB>();
  SetBounds({0, 0, 760, 560});
  Background = Views::PutFrame(*this, {0, 0, 760, 560}, "Frame", "BitmapRoundRect", Palette::Panel);
  Title = Views::PutText(*this, {}, "Title", "", Resources::FontE26(), Palette::Ink);
  Message = Views::PutText(*this, {}, "Message", "", Resources::FontN25(), Palette::Ink);
  // The swatches at the left.
  Views::PutText(*this, {40, 30, 240, 70}, "NewCaption", "New", Resources::FontN25(), Palette::Ink);
  // Both swatches start in CurrentColor, black until OnSetCurrentColor is called.
  NewSwatch = Views::PutRect(*this, {40, 70, 240, 210}, "NewSwatch", CurrentColor);
  Views::PutText(*this, {40, 230, 240, 270}, "CurrentCaption", "Current", Resources::FontN25(), Palette::Ink);
  CurrentSwatch = Views::PutRect(*this, {40, 270, 240, 410}, "CurrentSwatch", CurrentColor);
  // A slider and a box per component.
  using Get = int32_t (RGB::*)() const;
  using Set = void (RGB::*)(int32_t);
  using GetStr = Core::String (RGB::*)() const;
  using SetStr = void (RGB::*)(Core::String);
  // These member-pointer tables are indexed by component, so one loop wires each slider and box
  // pair.
  const Get gets[3] = {&RGB::OnGetRed, &RGB::OnGetGreen, &RGB::OnGetBlue};
  const Set sets[3] = {&RGB::OnSetRed, &RGB::OnSetGreen, &RGB::OnSetBlue};
  const GetStr getStrs[3] = {&RGB::OnGetRedStr, &RGB::OnGetGreenStr, &RGB::OnGetBlueStr};
  const SetStr setStrs[3] = {&RGB::OnSetRedStr, &RGB::OnSetGreenStr, &RGB::OnSetBlueStr};
  // The kit's slider look, with the knob kept whole at either end.
  auto base = WidgetSet::DefaultSlider();
  auto look = Core::New<WidgetSet::SliderConfig>();
  look->Track = base->Track;
  look->Thumb = base->Thumb;
  look->TrackLeftFrame = base->TrackLeftFrame;
  look->TrackRightFrame = base->TrackRightFrame;
  look->ThumbFrames = base->ThumbFrames;
  look->TrackThickness = base->TrackThickness;
  // Without a thumb bitmap the travel inset keeps its default.
  if (look->Thumb) look->TravelInset = look->Thumb->FrameSize().y / 2;
  for (int c = 0; c < 3; c++) {
    // Columns start at x = 300, 450 and 600, each 120 wide, with the slider in the middle 40
    // pixels.
    int32_t x = 300 + c * 150;
    Views::PutText(*this, {x, 30, x + 120, 70}, kNames[c], kNames[c], Resources::FontE25(), kCaptionColors[c]);
    auto s = Core::Put<WidgetSet::VerticalSlider>(*this, {x + 40, 80, x + 80, 380}, kNames[c]);
    s->SetAppearance(look);
    s->SetRange(0, 255);
    s->SetOutlet(Core::MakeOutlet<int32_t>(self, kNames[c], gets[c], sets[c]));
    Sliders[c] = s;
    auto b = Core::Put<TextBoxRound>(*this, {x, 395, x + 120, 450}, kStrNames[c]);
    // The box accepts numbers from 0 to 255 only, the same range as its slider. It starts at "0",
    // matching the default string members.
    b->OnSetNumeric(true);
    b->Min = 0;
    b->Max = 255;
    b->Caption = Core::S(kNames[c]);
    b->OnSetString(u"0");
    b->OnSetOutlet(Core::MakeOutlet<Core::String>(self, kStrNames[c], getStrs[c], setStrs[c]));
    b->CenterText();
    Boxes[c] = b;
  }
  CancelButton = Button({230, 480, 350, 525}, "Cancel", "CancelButton");
  OkButton = Button({410, 480, 530, 525}, "OK", "OkButton");
}

void RGB::OnSetCurrentColor(Graphics::Color color) {
  CurrentColor = color;
  CurrentSwatch->SetColor(color);
  NewSwatch->SetColor(color);
  // Both swatches already hold the colour, so SetComponent rewrites each byte with the same value.
  // The notify then makes each slider re-read its component.
  for (int c = 0; c < 3; c++) {
    const uint8_t v = c == 0 ? Graphics::Red(color) : c == 1 ? Graphics::Green(color) : Graphics::Blue(color);
    SetComponent(c, v);
    Core::NotifyObservers(this, kNames[c]);
  }
}

void RGB::SetComponent(int c, int32_t value) {
  Component(c) = value;
  Boxes[c]->OnSetString(Core::FromInt(value));
  const int shift = 8 * c;
  Graphics::Color color = NewSwatch->GetColor();
  // Only bits 8c..8c+7 change. For example, green 200 clears bits 8..15 and ORs in 0xC800, leaving
  // the other bytes, alpha included, untouched.
  NewSwatch->SetColor((color & ~(0xFFu << shift)) | (uint32_t(value & 0xFF) << shift));
}

void RGB::SetComponentStr(int c, const Core::String& text) {
  // The text is kept exactly as typed, while the component takes its parsed value.
  ComponentStr(c) = text;
  SetComponent(c, int32_t(Core::ParseInt(text, 0)));
  // The slider's property name is notified, not the box's; SetComponent has already rewritten the
  // box.
  Core::NotifyObservers(this, kNames[c]);
}

void RGB::OnSetSource(const Core::String& text) {
  if (Source != text) Source = text;
}

}  // namespace Unit

/*
 * Builds the full-screen page for placing the screws of one fastening step: a black backdrop, the
 * step's preview picture with a touch handler over it, and the position tuner panel, which starts
 * on the right half. OnSetNoScrews creates one circle and one number per screw from the step's
 * fastening data, either at the recorded place or parked off the screen. The tuner's screw bar
 * picks the slot that touches, drags and arrow buttons move. Circles, Numbers and the colour
 * arrays are indexed by 0-based slot, while the bar counts from 1. OK asks the tuner to save and
 * then signals OnClose; Cancel only signals.
 */
#include "gui/page/job/screw_position.hpp"

#include <cstdio>

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "kit/views/put.hpp"

namespace Page {

namespace {
// Parked circles sit in a 60-pixel square at (-1000, -1000), well outside the 1280 x 800 screen,
// drawn with a stroke 5 wide.
constexpr int32_t kParked = -1000, kParkedSide = 60, kParkedWidth = 5;
// Height in pixels of the panel that stays visible when it is folded.
constexpr int32_t kFoldedShown = 70;
}  // namespace

void ScrewPosition::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<ScrewPosition>();
  auto dev = Application::Device();
  Black = Views::PutRect(*this, {0, 0, 1280, 800}, "Black", Graphics::Black);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "Touch");
  Touch->OnRelease = Core::Slot(self, &ScrewPosition::TouchHandler);
  Touch->OnDrag = Core::Slot(self, &ScrewPosition::OnDrag);
  // The picture is centred and scaled to fit the whole screen.
  Picture = Views::PutImage(*this, {0, 0, 1280, 800}, "Picture", Bitmap::BitmapFasteningStepPreview(), 0,
                            Graphics::White, Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  // The tuner takes the right half (x 640 to 1280) until PlacePanel moves it.
  Tuner = Core::Put<Unit::PosTunner>(*this, {640, 0, 1280, 800}, "Tuner");
  auto touch = Core::Slot(self, &ScrewPosition::TouchHandler);
  // The side and fold buttons share TouchHandler, which tells them apart by sender.
  for (auto& b : {Tuner->SideLeftButton, Tuner->SideRightButton, Tuner->FoldButton}) b->OnRelease = touch;
  auto fine = Core::Slot(self, &ScrewPosition::CircleMoveFinely);
  for (auto& b : {Tuner->UpButton, Tuner->DownButton, Tuner->LeftButton, Tuner->RightButton}) b->OnRelease = fine;
  auto buttons = Core::Slot(self, &ScrewPosition::ButtonOnRelease);
  Tuner->OkButton->OnRelease = buttons;
  Tuner->CancelButton->OnRelease = buttons;
  // The colours of new screws, as last chosen.
  const auto& colors = Core::Auto<Unit::ScrewColors>()->Colors;
  // Swatch k and its label start from colour k of the shared ScrewColors record; OnSetNoScrews
  // uses those three as the default, OK and NG colours of parked screws.
  for (int k = 0; k < 3; k++) {
    Tuner->Swatches[(size_t)k]->SetColor(colors[(size_t)k]);
    Tuner->SwatchLabels[(size_t)k]->SetString(Unit::PosTunner::ColorLabel(colors[(size_t)k]));
  }
}

void ScrewPosition::UpdateLayout(Core::Point) {
  // Nothing is laid out until Init has created the picture; after that the touch area follows the
  // picture's bounds.
  if (!Picture) return;
  Picture->SetBounds({0, 0, 1280, 800});
  Touch->SetBounds(Picture->Bounds());
}

void ScrewPosition::OnSetNoScrews(int32_t n) {
  NoScrews = n;
  auto data = Application::Device()->GetFastenData(StepIdx);
  auto& bar = *Tuner->ScrewBar;
  // With no screws the bar is set to 0..0 and no circles are built, which makes SelectedSlot
  // return -1; the tuner is still restacked on top.
  if (n <= 0) {
    bar.Value = bar.Min = bar.Max = 0;
    bar.UpdateViewState(0);
    RestackTop(Tuner);
    return;
  }
  // A damaged step may claim more screws than there are places.
  int32_t count = std::min<int32_t>(n, kSlots);
  // Pos, Arcs, Circles, Numbers and the colour arrays are all indexed by i, so they are filled
  // only up to count.
  for (int i = 0; i < count; i++) {
    const auto& rec = *data->Pos[(size_t)i];
    auto arc = Core::New<Graphics::ArcPath>();
    auto circle = Core::New<Views::StrokePath>();
    auto number = Core::New<Views::Text>();
    int32_t radius, width;
    Core::Rect square;
    Unit::Color colors[3];
    if (rec.Enabled) {
      radius = rec.Radius;
      width = rec.Width;
      // The bounding square's half side is the radius plus the stroke width: radius 20 and width 4
      // at (300, 200) give {276, 176, 324, 224}.
      int32_t half = radius + width;
      square = {rec.X - half, rec.Y - half, rec.X + half, rec.Y + half};
      colors[0] = rec.Color1;
      colors[1] = rec.Color2;
      colors[2] = rec.Color3;
    } else {
      // Not placed yet: parked off the screen.
      radius = Tuner->CircleSize;
      width = kParkedWidth;
      square = {kParked, kParked, kParked + kParkedSide, kParked + kParkedSide};
      // Parked screws take the tuner's current swatch colours.
      for (int k = 0; k < 3; k++) colors[k] = Tuner->Swatches[(size_t)k]->GetColor();
    }
    arc->SetRadius(radius);
    circle->SetPath(arc);
    circle->SetWidth(width);
    circle->SetBounds(square);
    // The offset puts the arc's centre in the middle of the square.
    circle->SetOffset({square.W() / 2, square.H() / 2});
    circle->SetColor(colors[0]);
    number->SetString(Core::FromInt(i + 1));
    number->SetColor(colors[0]);
    number->SetBounds(square);
    // Falls back to FontS25 when NumberFont has no font for this radius.
    number->SetFont(Unit::PosTunner::NumberFont(radius) ? Unit::PosTunner::NumberFont(radius) : Resources::FontS25());
    Arcs[(size_t)i] = arc;
    Circles[(size_t)i] = circle;
    Numbers[(size_t)i] = number;
    DefaultColors[(size_t)i] = colors[0];
    OkColors[(size_t)i] = colors[1];
    NgColors[(size_t)i] = colors[2];
    // The circles and numbers are added after the tuner, so RestackTop is needed to bring the
    // panel back above them.
    Add(circle);
    Add(number);
  }
  // The bar selects screws 1..count and starts on 1; the value 1 is also passed through the bar's
  // outlet.
  bar.Min = 1;
  bar.Max = count;
  bar.Value = 1;
  bar.UpdateViewState(0);
  bar.Outlet.Set(1);
  RestackTop(Tuner);
}

int ScrewPosition::SelectedSlot() const {
  // Converts the 1-based bar value to a slot; a bar value of 0 gives -1, and so does a slot that
  // has no circle or number.
  int slot = Tuner->ScrewBar->Value - 1;
  if (slot < 0 || slot >= kSlots || !Circles[(size_t)slot] || !Numbers[(size_t)slot]) return -1;
  return slot;
}

void ScrewPosition::PlaceSelected(Core::Point p) {
  int slot = SelectedSlot();
  if (slot < 0) return;
  auto& circle = Circles[(size_t)slot];
  Core::Rect b = circle->Bounds();
  // Keeps the circle's size and centres it on p: a 48 x 48 circle placed at (500, 300) becomes
  // {476, 276, 524, 324}.
  Core::Rect square{p.x - b.W() / 2, p.y - b.H() / 2, p.x - b.W() / 2 + b.W(), p.y - b.H() / 2 + b.H()};
  circle->SetBounds(square);
  Numbers[(size_t)slot]->SetBounds(square);
}

void ScrewPosition::PlacePanel(bool left, bool folded) {
  left_ = left;
  folded_ = folded;
  // Folded, only the row of the side and fold buttons stays on the screen.
  int32_t y = folded ? 800 - kFoldedShown - (Tuner->FoldButton->Bounds().y1 - 10) : 0;
  int32_t x = left ? 0 : 640;
  Tuner->SetBounds({x, y, x + 640, y + 800});
  Tuner->SideLeftButton->SetVisible(!left);
  Tuner->SideRightButton->SetVisible(left);
  Tuner->SideCaption->SetString(left ? u"Move the screen to the Right" : u"Move the screen to the left");
  Tuner->FoldButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), folded ? 22 : 21);
}

void ScrewPosition::TouchHandler(Core::Object* sender) {
  auto dev = Application::Device();
  // A release on the picture moves the selected circle to the touch point; the side buttons keep
  // the fold state, and the fold button keeps the side.
  if (sender == Touch.get()) {
    dev->SoundTap();
    PlaceSelected(Touch->CurrentPos);
  } else if (sender == Tuner->SideLeftButton.get()) {
    dev->SoundTap();
    PlacePanel(true, folded_);
  } else if (sender == Tuner->SideRightButton.get()) {
    dev->SoundTap();
    PlacePanel(false, folded_);
  } else if (sender == Tuner->FoldButton.get()) {
    dev->SoundTap();
    PlacePanel(left_, !folded_);
  } else {
    std::printf("Page::ScrewPosition.TouchHandler(line.68) : Unknown sender\n");
  }
}

// While dragging, the selected circle follows the finger.
void ScrewPosition::OnDrag(Core::Object*) { PlaceSelected(Touch->CurrentPos); }

void ScrewPosition::CircleMoveFinely(Core::Object* sender) {
  // The tap sounds even when no slot is selected.
  Application::Device()->SoundTap();
  int slot = SelectedSlot();
  if (slot < 0) return;
  Core::Point d;
  if (sender == Tuner->UpButton.get()) d = {0, -1};
  else if (sender == Tuner->DownButton.get()) d = {0, 1};
  else if (sender == Tuner->LeftButton.get()) d = {-1, 0};
  else if (sender == Tuner->RightButton.get()) d = {1, 0};
  auto& circle = *Circles[(size_t)slot];
  auto& number = *Numbers[(size_t)slot];
  // The circle and its number move together, so the number stays centred.
  circle.SetBounds(circle.Bounds().Move(d));
  number.SetBounds(number.Bounds().Move(d));
}

void ScrewPosition::ButtonOnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  // Only OK saves; both buttons close the screen.
  if (sender == Tuner->OkButton.get()) Tuner->Save();
  Core::signal(OnClose, this);
}

}  // namespace Page

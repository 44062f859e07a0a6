/*
 * Builds the work-image panel and drives its screw circles. DrawCircleAll reads the device's
 * fastening data for the step that StepOutlet gives and lays out that many circles, all hidden.
 * OnSetCdx, NextScrew and PrevScrew then move the current index Cdx, and each repaints circles
 * through PaintCircle in one of the three colours every circle keeps, while BlinkTimer toggles the
 * current circle's stroke. A tap on the picture writes false into the owner's full-screen mode
 * through FullScreenOutlet. Once EnableWipes has run, left and right wipes signal the owner's
 * OnLeft and OnRight slots.
 */
#include "gui/page/operation/operation_image_view.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

// The number's font by the circle's radius; null above 100 (the font stays).
Core::Ref<Resources::Font> NumberFont(int32_t r) {
  // The thresholds are inclusive: a radius of 20 gets FontS25, 21 to 40 gets FontS30, and so on. A
  // radius of 101 or more returns null, and DrawCircleAll then keeps whatever font the number
  // already had.
  if (r <= 20) return Resources::FontS25();
  if (r <= 40) return Resources::FontS30();
  if (r <= 60) return Resources::FontS40();
  if (r <= 80) return Resources::FontS50();
  if (r <= 100) return Resources::FontS60();
  return nullptr;
}

}  // namespace

void OperationImageView::Init() {
  auto self = SelfAs<OperationImageView>();
  // Children are put with empty bounds here; UpdateLayout later gives each of them the view's size
  // or the middle band.
  Background = Views::PutRect(*this, {}, "Background", Palette::Screen);
  Picture = Views::PutImage(*this, {}, "Picture", Bitmap::BitmapOperImageView(), 0, Palette::White,
                            Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  // Beneath the picture's tap: a touch that turns into a wipe is handed down.
  Wipe = Core::Put<Core::WipeTouchHandler>(*this, {}, "Wipe");
  // Only horizontal wipes are recognised, and WipeProc maps each direction to its own slot.
  Wipe->Directions = Core::WipeLeft | Core::WipeRight;
  Wipe->WipeThreshold = 64;  // 5 % of the width
  Wipe->OnWipe = Core::Slot(self, &OperationImageView::WipeProc);
  // The wipe handler stays disabled until EnableWipes switches it on.
  Wipe->SetEnabled(false);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "Touch");
  // This fires on every release, so TouchProc checks ReleasedOver itself.
  Touch->OnRelease = Core::Slot(self, &OperationImageView::TouchProc);
  for (int32_t k = 0; k < kCircles; k++) {
    auto& c = Circles[(size_t)k];
    c.Arc = Core::New<Graphics::ArcPath>();
    c.Arc->SetRadius(25);
    c.Arc->SetEndAngle(360);
    // Each circle starts parked off screen in a 60-pixel box. The radius of 25 plus the width of 5
    // reach exactly to the offset of 30, so the ring sits centred in the box until DrawCircleAll
    // sets the real box, radius, offset and width.
    c.Stroke = Core::Put<Views::StrokePath>(*this, {-1000, -1000, -940, -940}, "Circle" + std::to_string(k + 1));
    c.Stroke->SetPath(c.Arc);
    c.Stroke->SetOffset({30, 30});
    c.Stroke->SetWidth(5);
    c.Stroke->SetColor(Palette::Yellow);
    c.Stroke->SetVisible(false);
    // The number text is set to 1 through 99 only here; DrawCircleAll changes its box, colour and
    // font but never its text.
    c.Number = Views::PutText(*this, {-1000, -1000, -940, -940}, "Number" + std::to_string(k + 1), Core::FromInt(k + 1),
                              Resources::FontS30(), Palette::Yellow);
    c.Number->SetVisible(false);
    // These default colours last until DrawCircleAll copies the step's three colours; PaintCircle
    // picks its colour from this array.
    c.Colors = {Palette::Yellow, Palette::Yellow, Palette::Yellow};
  }
  ResultBand = Views::PutRect(*this, {}, "ResultBand", Palette::Transparent);
  ResultText = Views::PutText(*this, {}, "ResultText", "", Resources::FontE100(), Palette::White);
  ResultBand->SetVisible(false);
  ResultText->SetVisible(false);
  // The timer first triggers after kBlinkFirstMs (100 ms) and then every kBlinkMs (500 ms). It is
  // created off, and in this file only OnSetCdx enables it.
  BlinkTimer = Core::New<Core::Timer>();
  BlinkTimer->SetBegin(kBlinkFirstMs);
  BlinkTimer->SetPeriod(kBlinkMs);
  BlinkTimer->OnTrigger = Core::Slot(self, &OperationImageView::BlinkTimerProc);
  SetBounds({0, 0, 1280, 800});
}

void OperationImageView::UpdateLayout(Core::Point size) {
  Background->SetBounds({0, 0, size.x, size.y});
  Picture->SetBounds({0, 0, size.x, size.y});
  // The tap area copies the picture's bounds, so it must be set after the picture.
  Touch->SetBounds(Picture->Bounds());
  Wipe->SetBounds({0, 0, size.x, size.y});
  int32_t mid = size.y / 2;
  // This is a 160-pixel band centred on the height: for an 800-pixel view, mid is 400 and the band
  // spans 320 to 480.
  ResultBand->SetBounds({0, mid - 80, size.x, mid + 80});
  ResultText->SetBounds(ResultBand->Bounds());
}

void OperationImageView::DrawCircleAll() {
  // The step number is read from the owner through StepOutlet, so that outlet must be set before
  // this is called.
  auto data = Application::Device()->GetFastenData(StepOutlet.Get());
  // Screws is clamped to 0..99 so that no circle beyond kCircles is touched. A negative count lays
  // out nothing and hides every circle.
  int32_t n = std::clamp(data->Screws, 0, kCircles);
  for (int32_t k = 0; k < n; k++) {
    auto& c = Circles[(size_t)k];
    const auto& p = *data->Pos[(size_t)k];
    int32_t r = p.Radius, w = p.Width;
    c.Arc->SetRadius(r);
    c.Arc->SetEndAngle(360);
    // The box reaches the outer edge of the stroke. For X 200, Y 150, r 40 and w 5 it is
    // {155,105,245,195}, and the offset r + w = 45 puts the arc's centre at the box's centre.
    Core::Rect box{p.X - r - w, p.Y - r - w, p.X + r + w, p.Y + r + w};
    c.Stroke->SetBounds(box);
    c.Stroke->SetOffset({r + w, r + w});
    c.Stroke->SetColor(p.Color1);
    c.Stroke->SetWidth(w);
    // The circles are laid out hidden; they are shown only through OnSetCdx, NextScrew and
    // PaintCircle.
    c.Stroke->SetVisible(false);
    c.Number->SetBounds(box);
    c.Number->SetColor(p.Color1);
    if (auto f = NumberFont(r)) c.Number->SetFont(f);
    c.Number->SetVisible(false);
    c.Colors = {p.Color1, p.Color2, p.Color3};
  }
  // Circles beyond this step's count are hidden so that a previous step's circles do not stay on
  // screen.
  for (int32_t k = n; k < kCircles; k++) {
    Circles[(size_t)k].Stroke->SetVisible(false);
    Circles[(size_t)k].Number->SetVisible(false);
  }
}

void OperationImageView::PaintCircle(int32_t k, int32_t colour, bool shown) {
  // Colour numbers are 1-based, so colour 1 reads Colors[0]. A bad index or colour changes
  // nothing.
  if (k < 0 || k >= kCircles || colour < 1 || colour > 3) return;
  auto& c = Circles[(size_t)k];
  c.Stroke->SetColor(c.Colors[(size_t)colour - 1]);
  c.Number->SetColor(c.Colors[(size_t)colour - 1]);
  c.Stroke->SetVisible(shown);
  c.Number->SetVisible(shown);
}

void OperationImageView::OnSetCdx(int32_t k) {
  if (k < 0 || k >= kCircles) return;
  Cdx = k;
  PaintCircle(k, 1, true);
  // The timer is switched off and on again so that its timing starts over for the new current
  // circle.
  BlinkTimer->SetEnabled(false);
  BlinkTimer->SetEnabled(true);
}

void OperationImageView::NextScrew() {
  // Colour 3 stays shown as the mark of a finished screw. At circle 98 there is no next circle, so
  // blinking stops and Cdx stays where it is.
  PaintCircle(Cdx, 3, true);
  if (Cdx + 1 < kCircles) OnSetCdx(Cdx + 1);
  else BlinkTimer->SetEnabled(false);
}

void OperationImageView::PrevScrew() {
  // The current circle goes back to colour 1 and is hidden, and OnSetCdx shows the previous one.
  // At circle 0 blinking stops and Cdx stays 0.
  PaintCircle(Cdx, 1, false);
  if (Cdx - 1 >= 0) OnSetCdx(Cdx - 1);
  else BlinkTimer->SetEnabled(false);
}

void OperationImageView::ClearCircle() {
  // The timer is stopped first so that a later trigger cannot show the current stroke again after
  // everything is hidden.
  BlinkTimer->SetEnabled(false);
  for (auto& c : Circles) {
    c.Stroke->SetVisible(false);
    c.Number->SetVisible(false);
  }
}

bool OperationImageView::CircleShown(int32_t k) const {
  // This reads the stroke's visibility, which the blink toggles, so the current circle can read
  // false between blinks.
  return k >= 0 && k < kCircles && Circles[(size_t)k].Stroke->Visible();
}

void OperationImageView::OnSetPrintStepResult(int32_t value) {
  PrintStepResult = value;
  // Only -1 hides anything here; any other value is just stored.
  if (value == -1) {
    ResultBand->SetVisible(false);
    ResultText->SetVisible(false);
  }
}

void OperationImageView::BlinkTimerProc(Core::Object*) {
  // Only the stroke blinks; the number stays shown while the ring flashes.
  if (Cdx < 0 || Cdx >= kCircles) return;
  auto& s = *Circles[(size_t)Cdx].Stroke;
  s.SetVisible(!s.Visible());
}

void OperationImageView::TouchProc(Core::Object*) {
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a wipe
  Application::Device()->SoundTap();
  // Writing false here reaches OperationWithJob::OnSetFullScreenMode, which hides this view.
  FullScreenOutlet.Set(false);
}

void OperationImageView::EnableWipes(const Core::Slot& onRight, const Core::Slot& onLeft) {
  OnRight = onRight;
  OnLeft = onLeft;
  Wipe->SetEnabled(true);
  // A wipe that starts as a tap on the picture is still a wipe.
  Touch->RetargetCondition = Core::WipeLeft | Core::WipeRight;
}

void OperationImageView::WipeProc(Core::Object*) {
  // OperationWithJob connects a right wipe to BackSlot and a left wipe to SkipSlot, and both of
  // those still ask for confirmation.
  if (Wipe->Direction == Core::WipeRight) Core::signal(OnRight, this);
  if (Wipe->Direction == Core::WipeLeft) Core::signal(OnLeft, this);
}

}  // namespace Page

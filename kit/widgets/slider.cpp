/*
 * Implements horizontal and vertical sliders that a drag sets in whole steps. The touch handler
 * covers the slider. A press signals OnStart and then treats the press point as a drag. Each drag
 * maps the touch position to a value with ValueAt, stores it, writes it to the outlet and signals
 * OnChange, and a release signals OnEnd. Drawing maps the value back to a pixel with the same
 * inset and splits the track at the thumb.
 */
#include "kit/widgets/slider.hpp"

#include <algorithm>
#include <cmath>

#include "kit/widgets/default_looks.hpp"

namespace WidgetSet {

// ---------------------------------------------------------------- sliders

void Slider::Init() {
  touch_ = Core::New<Core::SimpleTouchHandler>();
  Add(touch_);
  auto self = Core::RefOf(this);
  touch_->OnPress = Core::Slot(self, &Slider::OnPress);
  touch_->OnDrag = Core::Slot(self, &Slider::OnDrag);
  touch_->OnRelease = Core::Slot(self, &Slider::OnRelease);
}

void Slider::SetAppearance(const Ref<SliderConfig>& cfg) {
  cfg_ = cfg;
  Invalidate();
}

void Slider::UpdateLayout(Point size) { touch_->SetBounds({0, 0, size.x, size.y}); }

void Slider::SetRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = max;
  // Re-clamps the stored value into the new range.
  SetCurrentValue(value_);
  Invalidate();
}

void Slider::SetCurrentValue(int32_t v) {
  // Either order of the limits is accepted.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == value_) return;
  value_ = v;
  Invalidate();
}

void Slider::SetOutlet(const Core::Outlet<int32_t>& o) {
  ObserveOutlet(this, outlet_, o, &Slider::OnOutletChanged);
  outlet_ = o;
  OnOutletChanged(nullptr);
}

void Slider::OnOutletChanged(Core::Object*) {
  if (!outlet_.IsNull()) SetCurrentValue(outlet_.Get());
}

int32_t Slider::ValueAt(Point p) const {
  // p is in the slider's own coordinates (its touch handler's owner).
  int32_t in = Inset(), len = std::max(1, (vertical_ ? bounds_.H() : bounds_.W()) - 2 * in);
  // Vertical sliders put the maximum at the top.
  double t = vertical_ ? 1.0 - double(p.y - in) / len : double(p.x - in) / len;
  t = std::clamp(t, 0.0, 1.0);
  // Example: width 200 and inset 10 give len 180. Then x 100 gives t 0.5, and a range of 0 to 100
  // with step 10 gives lround(5) × 10 = 50. Steps count from min_.
  int32_t v = min_ + int32_t(std::lround(t * (max_ - min_) / step_)) * step_;
  return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

int32_t Slider::Inset() const {
  const SliderConfig& c = cfg_ ? *cfg_ : *DefaultSlider();
  // Capped at half the length, so the travel never becomes negative.
  return std::clamp(c.TravelInset, 0, (vertical_ ? bounds_.H() : bounds_.W()) / 2);
}

void Slider::OnPress(Core::Object*) {
  Core::signal(OnStart, this);
  // A press jumps the value to the touched point at once.
  OnDrag(nullptr);
}

void Slider::OnDrag(Core::Object*) {
  int32_t v = ValueAt(touch_->CurrentPos);
  // OnChange fires only when the value actually changes.
  if (v == value_) return;
  SetCurrentValue(v);
  outlet_.Set(value_);
  Core::signal(OnChange, this);
}

void Slider::OnRelease(Core::Object*) { Core::signal(OnEnd, this); }

void Slider::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const SliderConfig& c = cfg_ ? *cfg_ : *DefaultSlider();
  Core::Rect r = bounds_.Move(origin);
  double t = max_ == min_ ? 0 : double(value_ - min_) / (max_ - min_);
  int th = c.TrackThickness;
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  Core::Rect track = vertical_ ? Core::Rect{r.Center().x - th / 2, r.y1, r.Center().x - th / 2 + th, r.y2}
                               : Core::Rect{r.x1, r.Center().y - th / 2, r.x2, r.Center().y - th / 2 + th};
  int32_t in = Inset();
  int32_t pos = vertical_ ? r.y2 - in - int32_t(std::lround(t * (r.H() - 2 * in)))
                          : r.x1 + in + int32_t(std::lround(t * (r.W() - 2 * in)));
  if (c.Track) {
    // Each part clips the whole nine-slice track, drawn in its own frame, to one side of the
    // thumb, so the two frames meet exactly at the thumb.
    for (int part = 0; part < 2; part++) {
      Core::Rect a = vertical_ ? (part == 0 ? Core::Rect{track.x1, pos, track.x2, track.y2}
                                            : Core::Rect{track.x1, track.y1, track.x2, pos})
                               : (part == 0 ? Core::Rect{track.x1, track.y1, pos, track.y2}
                                            : Core::Rect{pos, track.y1, track.x2, track.y2});
      if (a.IsEmpty()) continue;
      cairo_save(cr);
      cairo_rectangle(cr, a.x1, a.y1, a.W(), a.H());
      cairo_clip(cr);
      c.Track->DrawNineSlice(cr, part == 0 ? c.TrackLeftFrame : c.TrackRightFrame, track, Graphics::White, opacity, this);
      cairo_restore(cr);
    }
  }
  if (c.Thumb && !c.Thumb->IsEmpty()) {
    Point fs = c.Thumb->FrameSize();
    double cx = vertical_ ? r.Center().x : pos, cy = vertical_ ? pos : r.Center().y;
    // The thumb frame follows the state: disabled, held down or normal.
    WidgetState s = !enabled_ ? WidgetState::Disabled : touch_->Down ? WidgetState::Active : WidgetState::Normal;
    c.Thumb->DrawFrame(cr, Pick(c.ThumbFrames, s), cx - fs.x / 2.0, cy - fs.y / 2.0, fs.x, fs.y,
                       Graphics::Hex(0x0085D2), opacity);
  }
  cairo_restore(cr);
}

}  // namespace WidgetSet

/*
 * Draws a round gauge whose needle and coloured track arc follow a value, easing the needle toward
 * each new value. SetCurrentValue stores the target in value_ and starts an Int32Effect from the
 * value now shown. The effect's OnAnimate drives OnSwing, which moves shown_ and invalidates, and
 * Draw derives the needle angle from shown_ alone. An outlet, when set, is observed and fed
 * through SetCurrentValue.
 */
#include "kit/widgets/gauge.hpp"

#include <algorithm>
#include <cmath>

#include "kit/widgets/default_looks.hpp"

namespace WidgetSet {

// ---------------------------------------------------------------- gauge

void Gauge::Init() {
  swing_ = Core::New<Effects::Int32Effect>();
  swing_->timing = Effects::Timing::EaseOut;
  // Bound to a shared pointer to the gauge, so every animation step lands in OnSwing.
  swing_->OnAnimate = Core::Slot(Core::RefOf(this), &Gauge::OnSwing);
}

void Gauge::SetAppearance(const Ref<GaugeConfig>& cfg) {
  cfg_ = cfg;
  SetBounds(bounds_);
  Invalidate();
}

void Gauge::SetBounds(const Core::Rect& r) {
  // Only a minimum size applies; the empty maximum leaves the gauge free to grow.
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  Group::SetBounds(ClampSize(r, c.MinSize, {}));
}

void Gauge::SetRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = max;
  // The value is not re-clamped here; NeedleAngle clamps the fraction, so an out-of-range value
  // pins the needle at an end.
  Invalidate();
}

void Gauge::SetCurrentValue(int32_t v) {
  if (v == value_) return;
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  value_ = v;
  // The running swing is stopped first, so a new value arriving mid-swing restarts from the
  // needle's current shown_ rather than jumping.
  swing_->SetEnabled(false);
  // A zero or negative duration skips the animation and shows the value at once.
  if (c.SwingDuration <= 0) {
    shown_ = v;
    Invalidate();
    return;
  }
  swing_->Value1 = shown_;
  swing_->Value2 = v;
  swing_->CycleDuration = c.SwingDuration;
  swing_->timing = c.SwingElastic ? Effects::Timing::EaseInOut : Effects::Timing::EaseOut;
  swing_->SetEnabled(true);
}

void Gauge::OnSwing(Core::Object*) {
  shown_ = swing_->Value;
  Invalidate();
}

void Gauge::SetOutlet(const Core::Outlet<int32_t>& o) {
  ObserveOutlet(this, outlet_, o, &Gauge::OnOutletChanged);
  outlet_ = o;
  OnOutletChanged(nullptr);
}

void Gauge::OnOutletChanged(Core::Object*) {
  if (!outlet_.IsNull()) SetCurrentValue(outlet_.Get());
}

double Gauge::NeedleAngle() const {
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  // Example with the default angles: a range of 0 to 100 and shown 25 give t 0.25, and 90 + (-360
  // × 0.25) = 0 degrees, pointing right. Equal limits give t 0, the start angle.
  double t = max_ == min_ ? 0 : std::clamp(double(shown_ - min_) / (max_ - min_), 0.0, 1.0);
  return c.NeedleMinAngle + (c.NeedleMaxAngle - c.NeedleMinAngle) * t;
}

void Gauge::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  Core::Rect r = bounds_.Move(origin);
  double cx = r.x1 + r.W() / 2.0, cy = r.y1 + r.H() / 2.0;
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  if (c.Scale && !c.Scale->IsEmpty()) {
    Point fs = c.Scale->FrameSize();
    c.Scale->DrawFrame(cr, 0, cx - fs.x / 2.0, cy - fs.y / 2.0, fs.x, fs.y, Graphics::Hex(0x313131), opacity);
  }
  double a0 = c.NeedleMinAngle, a1 = NeedleAngle();
  // No track is drawn while the needle sits at its start angle.
  if (a1 != a0 && c.TrackThickness > 0) {
    Graphics::SetSource(cr, c.TrackLeftColor, opacity);
    cairo_set_line_width(cr, c.TrackThickness);
    cairo_set_line_cap(cr, c.TrackRoundedStart || c.TrackRoundedEnd ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    // Screen angles run clockwise: negate.
    if (a1 < a0) cairo_arc(cr, cx, cy, c.TrackRadius, -a0 * M_PI / 180, -a1 * M_PI / 180);
    else cairo_arc_negative(cr, cx, cy, c.TrackRadius, -a0 * M_PI / 180, -a1 * M_PI / 180);
    cairo_stroke(cr);
  }
  Graphics::SetSource(cr, c.NeedleColor, opacity);
  cairo_set_line_width(cr, c.NeedleWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double rad = a1 * M_PI / 180;
  cairo_move_to(cr, cx, cy);
  // Angles run counter-clockwise from the positive x axis, so y is subtracted and 90 degrees
  // points straight up.
  cairo_line_to(cr, cx + std::cos(rad) * c.NeedleLength, cy - std::sin(rad) * c.NeedleLength);
  cairo_stroke(cr);
  // A disc one and a half needle widths in radius covers the pivot.
  cairo_arc(cr, cx, cy, c.NeedleWidth * 1.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  Group::Draw(cr, clip, origin, opacity);
}

}  // namespace WidgetSet

/*
 * Shows a clamped value as a horizontal track split at the value's pixel position; the part left
 * of it is drawn in one frame and the rest in another. It takes no input. A set outlet is observed
 * and feeds SetCurrentValue.
 */
#include "kit/widgets/value_bar.hpp"

#include <algorithm>
#include <cmath>

#include "kit/widgets/default_looks.hpp"

namespace WidgetSet {

// ---------------------------------------------------------------- value bar

void HorizontalValueBar::Init() { cfg_ = nullptr; }

void HorizontalValueBar::SetAppearance(const Ref<ValueBarConfig>& cfg) {
  cfg_ = cfg;
  // Reapplies the current bounds so the new look's size limits take effect.
  SetBounds(bounds_);
  Invalidate();
}

void HorizontalValueBar::SetBounds(const Core::Rect& r) {
  const ValueBarConfig& c = cfg_ ? *cfg_ : *DefaultValueBar();
  Group::SetBounds(ClampSize(r, c.MinSize, c.MaxSize));
}

void HorizontalValueBar::SetRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = max;
  SetCurrentValue(value_);
  Invalidate();
}

void HorizontalValueBar::SetCurrentValue(int32_t v) {
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == value_) return;
  value_ = v;
  Invalidate();
}

void HorizontalValueBar::SetOutlet(const Core::Outlet<int32_t>& o) {
  ObserveOutlet(this, outlet_, o, &HorizontalValueBar::OnOutletChanged);
  outlet_ = o;
  OnOutletChanged(nullptr);
}

void HorizontalValueBar::OnOutletChanged(Core::Object*) {
  if (!outlet_.IsNull()) SetCurrentValue(outlet_.Get());
}

int32_t HorizontalValueBar::ValuePosition() const {
  if (max_ == min_) return 0;
  // Example: a range of 0 to 200, value 50 and width 120 give 30 pixels.
  return int32_t(std::lround(double(value_ - min_) / (max_ - min_) * bounds_.W()));
}

void HorizontalValueBar::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const ValueBarConfig& c = cfg_ ? *cfg_ : *DefaultValueBar();
  if (!c.Track) return;
  Core::Rect r = bounds_.Move(origin);
  int32_t x = r.x1 + ValuePosition();
  for (int part = 0; part < 2; part++) {
    Core::Rect area = part == 0 ? Core::Rect{r.x1, r.y1, x, r.y2} : Core::Rect{x, r.y1, r.x2, r.y2};
    // Limited to the clip, so parts outside the dirty area are skipped.
    area = area.Intersect(clip);
    if (area.IsEmpty()) continue;
    cairo_save(cr);
    cairo_rectangle(cr, area.x1, area.y1, area.W(), area.H());
    cairo_clip(cr);
    // The nine-slice is laid out over the whole bar and only clipped, so both frames line up at x.
    c.Track->DrawNineSlice(cr, part == 0 ? c.TrackLeftFrame : c.TrackRightFrame, r, Graphics::White, opacity, this);
    cairo_restore(cr);
  }
  Group::Draw(cr, clip, origin, opacity);
}

}  // namespace WidgetSet

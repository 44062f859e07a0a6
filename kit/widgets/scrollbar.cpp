/*
 * Implements a vertical scroll bar whose thumb size and place come from content height, view
 * height and position, plus a helper that ties the bar to a list. A press records the starting
 * position. A drag moves the position relative to the press point and signals OnScroll. A release
 * may snap the position and then signals OnEnd. The setters clamp the position to 0..content -
 * view without signalling, which lets CoupleScrollbar push list state into the bar without echoing
 * back.
 */
#include "kit/widgets/scrollbar.hpp"

#include <algorithm>
#include <cmath>

#include "kit/graphics/draw.hpp"
#include "kit/widgets/default_looks.hpp"

namespace WidgetSet {

// ---------------------------------------------------------------- scroll bar

void VerticalScrollbar::Init() {
  touch_ = Core::New<Core::SimpleTouchHandler>();
  Add(touch_);
  auto self = Core::RefOf(this);
  touch_->OnPress = Core::Slot(self, &VerticalScrollbar::OnPress);
  touch_->OnDrag = Core::Slot(self, &VerticalScrollbar::OnDrag);
  touch_->OnRelease = Core::Slot(self, &VerticalScrollbar::OnRelease);
}

void VerticalScrollbar::SetAppearance(const Ref<ScrollbarConfig>& cfg) {
  cfg_ = cfg;
  Invalidate();
}

// The touch handler covers the whole bar, so a drag can start anywhere on it, not only on the
// thumb.
void VerticalScrollbar::UpdateLayout(Point size) { touch_->SetBounds({0, 0, size.x, size.y}); }

void VerticalScrollbar::SetContentArea(int32_t h) {
  if (h == content_) return;
  content_ = std::max(0, h);
  SetPosition(pos_);
  Invalidate();
}

void VerticalScrollbar::SetViewArea(int32_t h) {
  if (h == view_) return;
  view_ = std::max(0, h);
  SetPosition(pos_);
  Invalidate();
}

void VerticalScrollbar::SetPosition(int32_t p) {
  // Shrinking the content or growing the view pulls the position back into range; when the content
  // is no taller than the view, the only position is 0.
  p = std::clamp(p, 0, std::max(0, content_ - view_));
  if (p == pos_) return;
  pos_ = p;
  Invalidate();
}

Core::Rect VerticalScrollbar::ThumbArea() const {
  const ScrollbarConfig& c = cfg_ ? *cfg_ : *ScrollbarSmall();
  int32_t H = bounds_.H();
  // Example: height 200, content 1000 and view 250 give a thumb of max(20, 50) = 50 pixels. The
  // 64-bit product avoids overflow.
  int32_t th = content_ > 0 ? std::max(c.MinThumbSize, int32_t(int64_t(H) * std::min(view_, content_) / content_)) : H;
  th = std::min(th, H);
  int32_t range = std::max(1, content_ - view_);
  // With position 375 of range 750, that thumb sits at y = 150 × 375 / 750 = 75.
  int32_t y = content_ > view_ ? int32_t(int64_t(H - th) * pos_ / range) : 0;
  int32_t x = (bounds_.W() - c.ThumbWidth) / 2;
  return {x, y, x + c.ThumbWidth, y + th};
}

void VerticalScrollbar::OnPress(Core::Object*) {
  dragStart_ = pos_;
  Core::signal(OnStart, this);
}

void VerticalScrollbar::OnDrag(Core::Object*) {
  Core::Rect t = ThumbArea();
  int32_t free = bounds_.H() - t.H();
  if (free <= 0 || content_ <= view_) return;
  int32_t dy = touch_->CurrentPos.y - touch_->HittingPos.y;
  // Measured from the press point and the position saved at press, so rounding does not build up
  // over many moves. With 150 free pixels and 750 of range, 30 pixels of drag move the position by
  // 150.
  int32_t p = dragStart_ + int32_t(int64_t(dy) * (content_ - view_) / free);
  p = std::clamp(p, 0, content_ - view_);
  if (p == pos_) return;
  pos_ = p;
  Invalidate();
  Core::signal(OnScroll, this);
}

void VerticalScrollbar::OnRelease(Core::Object*) {
  if (SnapNext > 0 && content_ > view_) {
    // Example: SnapNext 100 and position 149 snap to 100, kept within range.
    int32_t p = std::clamp(int32_t(std::lround(double(pos_) / SnapNext)) * SnapNext, 0, content_ - view_);
    if (p != pos_) {
      pos_ = p;
      Invalidate();
      Core::signal(OnScroll, this);
    }
  }
  // Redraws even without a snap, so the thumb leaves its active colour.
  Invalidate();
  Core::signal(OnEnd, this);
}

void VerticalScrollbar::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const ScrollbarConfig& c = cfg_ ? *cfg_ : *ScrollbarSmall();
  Core::Rect r = bounds_.Move(origin);
  Core::Rect t = ThumbArea().Move(r.Origin());
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  auto round = [&](Core::Rect a, Color col) {
    Graphics::RoundRectPath(cr, a.x1, a.y1, a.W(), a.H(), std::min(a.W(), a.H()) / 2.0);
    Graphics::SetSource(cr, col, opacity);
    cairo_fill(cr);
  };
  // The track is a capsule the thumb's width, spanning the full height.
  round({t.x1, r.y1, t.x2, r.y2}, c.TrackColor);
  round(t, touch_->Down ? c.ThumbActiveColor : c.ThumbColor);
  cairo_restore(cr);
}

void CoupleScrollbar(const Ref<Core::VerticalList>& list, const Ref<VerticalScrollbar>& bar) {
  Core::WeakRef<Core::VerticalList> wl = list;
  Core::WeakRef<VerticalScrollbar> wb = bar;
  // Holds only weak references, so neither slot keeps the other widget alive, and does nothing
  // once either widget is gone.
  auto sync = [wl, wb](Core::Object*) {
    auto l = wl.lock();
    auto b = wb.lock();
    if (!l || !b) return;
    b->SetContentArea(l->ContentHeight());
    b->SetViewArea(l->Bounds().H());
    // The bar's position is the negated list scroll offset.
    b->SetPosition(-l->ScrollOffset());
    b->SetVisible(l->ContentHeight() > l->Bounds().H());
  };
  list->OnUpdate = Core::Slot::Function(sync);
  bar->OnScroll = Core::Slot::Function([wl, wb](Core::Object*) {
    auto l = wl.lock();
    auto b = wb.lock();
    if (l && b) l->SetScrollOffset(-b->Position());
  });
  sync(nullptr);
}

}  // namespace WidgetSet

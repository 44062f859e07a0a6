#include "kit/core/view.hpp"

#include <algorithm>

namespace Core {

Rect Rect::Intersect(const Rect& o) const {
  Rect r{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  if (r.IsEmpty()) return {};
  return r;
}

Rect Rect::Union(const Rect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
}

void View::SetBounds(const Rect& r) {
  if (r == bounds_) return;
  Invalidate();
  bounds_ = r;
  Invalidate();
}

void View::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  if (owner_) owner_->InvalidateChildArea(bounds_);
}

void View::SetEnabled(bool v) { enabled_ = v; }

void View::SetOpacity(int v) {
  v = std::clamp(v, 0, 255);
  if (v == opacity_) return;
  opacity_ = v;
  Invalidate();
}

void View::InvalidateArea(const Rect& area) {
  if (owner_ && visible_) owner_->InvalidateChildArea(area);
}

Group::~Group() {
  for (auto& c : children_) c->owner_ = nullptr;
}

void Group::Add(const Ref<View>& view) {
  if (!view || view->owner_ == this) return;
  if (view->owner_) view->owner_->Remove(view);
  children_.push_back(view);
  view->owner_ = this;
  view->Invalidate();
}

void Group::Remove(const Ref<View>& view) {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return;
  view->Invalidate();
  view->owner_ = nullptr;
  children_.erase(it);
}

void Group::RestackTop(const Ref<View>& view) {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return;
  children_.erase(it);
  children_.push_back(view);
  view->Invalidate();
}

void Group::SetBounds(const Rect& r) {
  Rect old = bounds_;
  View::SetBounds(r);
  if (old.W() != r.W() || old.H() != r.H()) UpdateLayout({r.W(), r.H()});
}

void Group::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  Point mine{origin.x + bounds_.x1, origin.y + bounds_.y1};
  for (auto& c : children_) {
    if (!c->visible_) continue;
    Rect area = c->bounds_.Move(mine).Intersect(clip);
    if (area.IsEmpty()) continue;
    c->Draw(cr, area, mine, opacity * c->opacity_ / 255);
  }
}

void Group::InvalidateChildArea(const Rect& area) {
  // Child areas are in this group's coordinates; clip to the group and pass up.
  Rect local = area.Intersect({0, 0, bounds_.W(), bounds_.H()});
  if (local.IsEmpty() || !owner_ || !visible_) return;
  owner_->InvalidateChildArea(local.Move({bounds_.x1, bounds_.y1}));
}

bool Group::HandleKey(KeyCode key, bool down) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto g = std::dynamic_pointer_cast<Group>(*it);
    if (g && g->visible_ && g->enabled_ && g->HandleKey(key, down)) return true;
  }
  return false;
}

Point Group::AbsoluteOrigin() const {
  Point p{bounds_.x1, bounds_.y1};
  for (Group* g = owner_; g; g = g->owner_) {
    p.x += g->bounds_.x1;
    p.y += g->bounds_.y1;
  }
  return p;
}

void Root::Init() {
  bounds_ = {0, 0, 1280, 800};
  dirty_.push_back(bounds_);
}

bool Root::DriveKeyboardHitting(KeyCode key, int, bool down) {
  if (down) {
    lastKey = key;
    keyPresses++;
  }
  return HandleKey(key, down);
}

bool Root::DriveMultiTouchHitting(bool, int, Point) { return false; }
bool Root::DriveMultiTouchMovement(int, Point) { return false; }

void Root::InvalidateChildArea(const Rect& area) {
  Rect r = area.Intersect({0, 0, bounds_.W(), bounds_.H()});
  if (r.IsEmpty()) return;
  // Merge with an overlapping area; keep the list short.
  for (auto& d : dirty_) {
    if (!d.Intersect(r).IsEmpty()) {
      d = d.Union(r);
      return;
    }
  }
  if (dirty_.size() >= 16) {
    dirty_[0] = dirty_[0].Union(r);
    return;
  }
  dirty_.push_back(r);
}

std::vector<Rect> Root::Update(cairo_t* cr) {
  std::vector<Rect> areas;
  areas.swap(dirty_);
  for (auto& a : areas) {
    cairo_save(cr);
    cairo_rectangle(cr, a.x1, a.y1, a.W(), a.H());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, (background & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                          ((background >> 16) & 0xFF) / 255.0, ((background >> 24) & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Group::Draw(cr, a, {-bounds_.x1, -bounds_.y1}, opacity_);
    cairo_restore(cr);
  }
  return areas;
}

}  // namespace Core

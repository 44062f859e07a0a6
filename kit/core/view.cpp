/*
 * Keeps a tree of views, turns changes into merged dirty rectangles, and paints them with cairo.
 * Opaque children hide what lies beneath them, so the hidden parts are not drawn. Group view-state
 * changes are batched through posted signals and the root's queue. When a still dialog stands on
 * full-screen groups, the root keeps a picture of everything beneath it on an image surface.
 * Changes beneath mark parts of that picture stale, and only the stale parts that show are
 * redrawn. Keys go top-first to key handlers, limited to the topmost modal group.
 */
#include "kit/core/view.hpp"

#include "kit/core/touch.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace Core {

namespace {
// Set by Root::Init and cleared by the destructor of that root.
Root* currentRoot = nullptr;
}

Rect Rect::Intersect(const Rect& o) const {
  Rect r{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  // Any empty intersection is normalised to the empty rectangle, so results compare equal.
  if (r.IsEmpty()) return {};
  return r;
}

Rect Rect::Union(const Rect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
}

// ---------------------------------------------------------------- View

void View::SetBounds(const Rect& r) {
  if (r == bounds_) return;
  // Both the old and the new area are invalidated, so the view is erased where it was and drawn
  // where it is now.
  Invalidate();
  bounds_ = r;
  Invalidate();
}

void View::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // InvalidateArea ignores hidden views, so the owner is told directly; this covers both hiding
  // and showing.
  if (owner_) owner_->InvalidateChildArea(bounds_, this);
}

void View::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  // Only groups react to enablement, through their view state.
  if (auto* g = dynamic_cast<Group*>(this)) g->InvalidateViewState();
}

void View::SetOpacity(int v) {
  v = std::clamp(v, 0, 255);
  if (v == opacity_) return;
  opacity_ = v;
  Invalidate();
}

void View::InvalidateArea(const Rect& area) {
  // The area is in the owner's coordinates.
  if (owner_ && visible_) owner_->InvalidateChildArea(area, this);
}

Root* View::GetRoot() const {
  const View* v = this;
  while (v->owner_) v = v->owner_;
  // Null when the top of the owner chain is not a root.
  return dynamic_cast<Root*>(const_cast<View*>(v));
}

bool View::IsShown() const {
  const View* v = this;
  // Shown means every view up the chain is visible and the chain ends at a root.
  for (; v; v = v->owner_) {
    if (!v->visible_) return false;
    if (!v->owner_) return dynamic_cast<const Root*>(v) != nullptr;
  }
  return false;
}

Rect View::AbsoluteBounds() const {
  Rect r = bounds_;
  for (Group* g = owner_; g; g = g->owner_) r = r.Move(g->bounds_.Origin());
  return r;
}

std::string View::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails.
  std::string out = (status == 0 && d) ? d : mangled;
  free(d);
  return out;
}

// ---------------------------------------------------------------- Group

Group::~Group() {
  // Children outlive the group only through other references; their owner pointers must not
  // dangle.
  for (auto& c : children_) c->owner_ = nullptr;
}

// The last child is the topmost: it is drawn last and hit first.
void Group::Add(const Ref<View>& view) { AddAbove(view, children_.empty() ? nullptr : children_.back()); }

void Group::AddAbove(const Ref<View>& view, const Ref<View>& below) {
  if (!view || view.get() == this) return;
  // A view with an owner is taken out of its old group first.
  if (view->owner_) view->owner_->Remove(view);
  auto it = below ? std::find(children_.begin(), children_.end(), below) : children_.end();
  // A null below inserts at the bottom (index 0). A below that is not a child puts the view on
  // top.
  if (!below)
    children_.insert(children_.begin(), view);
  else if (it == children_.end())
    children_.push_back(view);
  else
    children_.insert(it + 1, view);
  view->owner_ = this;
  view->Invalidate();
  ChildrenChanged();
  // A group made without Core::New is complete when it is added.
  if (auto* g = dynamic_cast<Group*>(view.get()); g && !g->built_) g->Built();
  // A group added gets its view state once (and again when it changes).
  if (auto g = std::dynamic_pointer_cast<Group>(view)) {
    // A group whose state was invalidated before it had a root is queued now; otherwise its state
    // is invalidated for the new place.
    if (g->viewStatePending_) {
      if (Root* r = GetRoot()) r->QueueViewState(g);
    } else {
      g->InvalidateViewState();
    }
  }
}

void Group::Remove(const Ref<View>& view) {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return;
  // view may refer to the very element erased, so this copy keeps the view alive until it is
  // detached.
  Ref<View> keep = view;  // alive until detached
  view->Invalidate();
  view->owner_ = nullptr;
  children_.erase(it);
  ChildrenChanged();
}

int Group::IndexOf(const View* view) const {
  for (size_t i = 0; i < children_.size(); i++)
    if (children_[i].get() == view) return int(i);
  return -1;
}

void Group::Restack(const Ref<View>& view, int delta) {
  int i = IndexOf(view.get());
  if (i < 0 || delta == 0) return;
  // Clamped to the ends, so RestackTop and RestackBottom pass the child count as delta.
  int j = std::clamp(i + delta, 0, int(children_.size()) - 1);
  if (i == j) return;
  Ref<View> v = children_[i];
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin() + j, v);
  v->Invalidate();
}

void Group::RestackTop(const Ref<View>& view) { Restack(view, int(children_.size())); }
void Group::RestackBottom(const Ref<View>& view) { Restack(view, -int(children_.size())); }

void Group::SetBounds(const Rect& r) {
  Rect old = bounds_;
  View::SetBounds(r);
  int dw = r.W() - old.W(), dh = r.H() - old.H();
  // Children are laid out only when the size changes; a pure move leaves them alone.
  if (dw == 0 && dh == 0) return;
  for (auto& c : children_) {
    uint32_t f = c->Layout;
    if (!f) continue;
    Rect b = c->bounds_;
    bool l = f & AlignToLeft, rt = f & AlignToRight, t = f & AlignToTop, bt = f & AlignToBottom;
    // Anchored on both sides, a child stretches; anchored right, it moves. With ResizeHorz alone
    // it scales: for x1 = 10, x2 = 90 and a width going from 100 to 200, it becomes 20..180.
    // Anchored left only, it stays.
    if (l && rt) b.x2 += dw;
    else if (rt) b = b.Move({dw, 0});
    else if (!l && (f & ResizeHorz) && old.W() > 0) {
      b.x1 = b.x1 * r.W() / old.W();
      b.x2 = b.x2 * r.W() / old.W();
    }
    if (t && bt) b.y2 += dh;
    else if (bt) b = b.Move({0, dh});
    else if (!t && (f & ResizeVert) && old.H() > 0) {
      b.y1 = b.y1 * r.H() / old.H();
      b.y2 = b.y2 * r.H() / old.H();
    }
    c->SetBounds(b);
  }
  if (!built_) {
    // The hook runs later from Built via RunPendingLayout.
    layoutPending_ = true;  // the parts the hook lays out may not exist yet
    return;
  }
  UpdateLayout({r.W(), r.H()});
}

void Group::Built() {
  built_ = true;
  RunPendingLayout();
}

void Group::RunPendingLayout() {
  if (!layoutPending_) return;
  layoutPending_ = false;
  UpdateLayout(bounds_.Size());
}

void Group::SetRenderScale(double s) {
  if (s == scale_) return;
  scale_ = s;
  Invalidate();
}

void Group::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  // Fully transparent or non-positive scales draw nothing.
  if (opacity <= 0 || scale_ <= 0) return;
  Point mine{origin.x + bounds_.x1, origin.y + bounds_.y1};
  Rect inner = clip;
  bool pushed = opacity < 255;
  bool scaled = scale_ != 1.0;
  if (pushed || scaled) {
    cairo_save(cr);
    cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
    // The clip comes before the push, so painting, including the pushed group, stays inside clip.
    cairo_clip(cr);
  }
  // With an opacity below 255, the children are drawn into an intermediate group, which is then
  // painted at opacity / 255.
  if (pushed) cairo_push_group(cr);
  if (scaled) {
    // Children draw in unscaled coordinates; the whole group area is their clip.
    double cx = mine.x + bounds_.W() / 2.0, cy = mine.y + bounds_.H() / 2.0;
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale_, scale_);
    // Scales around the group's centre: at 0.5, a 200x100 group at the origin shows as 100x50 at
    // (50, 25).
    cairo_translate(cr, -cx, -cy);
    inner = Rect::At(mine, bounds_.Size());
  }
  // Occlusion works on unscaled rectangles, so it is off while scaled.
  DrawChildren(cr, inner, mine, !scaled);
  if (pushed) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity / 255.0);
  }
  if (pushed || scaled) cairo_restore(cr);
}

namespace {
// Whether cr draws in whole pixels of its target: no scaling or turning.
bool Unscaled(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Integer translations keep whole pixels; any scale, turn or fractional offset does not.
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
}
}  // namespace

namespace {
// What remains of area where cover hides it, when that is one rectangle
// (area itself when cover leaves more than one piece); empty when it hides all.
Rect Uncovered(const Rect& area, const Rect& cover) {
  Rect c = cover.Intersect(area);
  if (c.IsEmpty()) return area;
  if (c == area) return {};
  Rect r = area;
  // With area {0,0,100,100} and cover {0,0,100,30}, the rest is {0,30,100,100}. A cover in the
  // middle leaves area unchanged, so the result errs toward drawing more.
  if (c.x1 == area.x1 && c.x2 == area.x2) {  // a band across the whole width
    if (c.y1 == area.y1) r.y1 = c.y2;
    else if (c.y2 == area.y2) r.y2 = c.y1;
  } else if (c.y1 == area.y1 && c.y2 == area.y2) {  // a band down the whole height
    if (c.x1 == area.x1) r.x1 = c.x2;
    else if (c.x2 == area.x2) r.x2 = c.x1;
  }
  return r;
}
}  // namespace

void Group::DrawChildren(cairo_t* cr, const Rect& clip, Point mine, bool occlusion, size_t first, size_t end) {
  end = std::min(end, children_.size());
  // Children that paint all of their area opaque hide what lies beneath them
  // there: what is hidden is not drawn.
  std::vector<std::pair<size_t, Rect>> covers;
  if (occlusion && Unscaled(cr)) {
    for (size_t i = first; i < end; i++) {
      auto& c = children_[i];
      if (!c->visible_) continue;
      Rect area = c->bounds_.Move(mine).Intersect(clip);
      if (area.IsEmpty()) continue;
      // Cover takes the area in this group's coordinates; the result is stored in drawing
      // coordinates with the child's index.
      Rect cover = c->Cover(area.Move({-mine.x, -mine.y}));
      if (!cover.IsEmpty()) covers.emplace_back(i, cover.Move(mine));
    }
  }
  for (size_t i = first; i < end; i++) {
    auto& c = children_[i];
    if (!c->visible_) continue;
    Rect area = c->bounds_.Move(mine).Intersect(clip);
    // covers is in ascending index order. Reading it backwards visits the children above i, top
    // first, and stops at i.
    for (auto k = covers.rbegin(); k != covers.rend() && k->first > i && !area.IsEmpty(); ++k)
      area = Uncovered(area, k->second);
    if (area.IsEmpty()) continue;
    c->Draw(cr, area, mine, c->opacity_);
  }
}

Rect Group::Cover(const Rect& area) const {
  // A group that is hidden, translucent or scaled covers nothing.
  if (!visible_ || opacity_ < 255 || scale_ != 1.0) return {};
  Rect local = area.Intersect(bounds_).Move({-bounds_.x1, -bounds_.y1});
  if (local.IsEmpty()) return {};
  // The largest part one child covers.
  Rect best;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Rect r = (*it)->Cover(local);
    // One child's largest opaque rectangle is taken; the search stops once one covers all of
    // local.
    if (int64_t(r.W()) * r.H() > int64_t(best.W()) * best.H()) best = r;
    if (best == local) break;
  }
  return best.IsEmpty() ? Rect{} : best.Move(bounds_.Origin());
}

bool Group::Covers(const Rect& area) const {
  // True only when a single child covers all of area; the area must lie inside this group.
  if (!visible_ || opacity_ < 255 || scale_ != 1.0 || area.IsEmpty() || bounds_.Intersect(area) != area)
    return false;
  Rect local = area.Move({-bounds_.x1, -bounds_.y1});
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if ((*it)->Covers(local)) return true;
  return false;
}

void Group::InvalidateChildArea(const Rect& area, const View* from) {
  // Child areas are in this group's coordinates; clip to the group and pass up.
  Rect local = area.Intersect({0, 0, bounds_.W(), bounds_.H()});
  // Hidden groups, and groups not in a tree, pass nothing up.
  if (local.IsEmpty() || !owner_ || !visible_) return;
  if (keptSplit_ != SIZE_MAX) NoteKeptChange(local, from);
  owner_->InvalidateChildArea(local.Move({bounds_.x1, bounds_.y1}), this);
}

void Group::NoteKeptChange(const Rect& area, const View* from) {
  // Groups on the path lie at the root's origin: their areas are the root's.
  if (!from) return;
  int i = IndexOf(from);
  // Only changes in children below the split (beneath the kept dialog) make the kept picture
  // stale.
  if (i >= 0 && size_t(i) < keptSplit_)
    if (Root* r = GetRoot()) r->AddStale(area);
}

uint32_t Group::GetViewState() const {
  uint32_t s = 0;
  if (visible_) s |= StateVisible;
  if (enabled_) s |= StateEnabled;
  if (selected_) s |= StateSelected;
  return s;
}

void Group::SetSelected(bool on) {
  if (on == selected_) return;
  selected_ = on;
  InvalidateViewState();
}

void Group::InvalidateViewState() {
  // Repeated changes coalesce into one update.
  if (viewStatePending_) return;
  viewStatePending_ = true;
  auto self = std::dynamic_pointer_cast<Group>(weak_from_this().lock());
  if (!self) return;  // not reference counted (embedded): runs at the next redraw only
  // The state is flushed by the posted signal or by the root's next frame, whichever comes first;
  // FlushViewState clears the pending flag, so the second one does nothing.
  postsignal(Slot(self, &Group::OnViewStateSignal), self);
  if (Root* r = GetRoot()) r->QueueViewState(self);
}

void Group::InvalidateViewStateForRedraw() {
  Root* r = GetRoot();
  auto self = std::dynamic_pointer_cast<Group>(weak_from_this().lock());
  // In a tree, this queues on the root only, so the state applies at the next frame.
  if (!r || !self) return InvalidateViewState();  // nothing draws it yet
  if (viewStatePending_) return;
  viewStatePending_ = true;
  r->QueueViewState(self);
}

void Group::OnViewStateSignal(Object*) { FlushViewState(); }

void Group::FlushViewState() {
  if (!viewStatePending_) return;
  viewStatePending_ = false;
  UpdateViewState(GetViewState());
}

bool Group::HandleKey(KeyCode key, bool down) {
  for (int i = int(children_.size()) - 1; i >= 0; i--) {
    // Guards against children_ having shrunk during the loop.
    if (i >= int(children_.size())) continue;
    if (auto k = std::dynamic_pointer_cast<KeyPressHandler>(children_[i])) {
      // The topmost enabled handler that matches takes the key; its visibility is not checked.
      if (!k->Enabled() || !k->Matches(key)) continue;
      k->Code = key;
      signal(down ? k->OnPress : k->OnRelease, k.get());
      return true;
    }
    auto g = std::dynamic_pointer_cast<Group>(children_[i]);
    // Groups pass keys on only while visible and enabled.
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

// Optional hook called as each view is destroyed.
void (*View::Gone)(const View*) = nullptr;

View::~View() {
  if (Gone) Gone(this);
}

// ---------------------------------------------------------------- Root

void Root::Init() {
  bounds_ = {0, 0, 1280, 800};
  // The whole screen starts dirty, so the first frame paints everything.
  dirty_.push_back(bounds_);
  currentRoot = this;
}

Root::~Root() {
  if (currentRoot == this) currentRoot = nullptr;
  // Frees the kept picture.
  DropBeneath(false);
}

Root* Root::Current() { return currentRoot; }

bool Root::DriveKeyboardHitting(KeyCode key, int, bool down) {
  if (down) {
    lastKey = key;
    keyPresses++;
  }
  Ref<Group> modal = ModalGroup();
  // A modal group gets keys exclusively; the presses are counted either way.
  if (modal) return modal->HandleKey(key, down);
  return HandleKey(key, down);
}


bool Root::DoesNeedUpdate() const { return !dirty_.empty() || !pendingStates_.empty(); }

int64_t Root::UntilFrame(int64_t now) const {
  if (!DoesNeedUpdate()) return -1;
  if (lastFrame_ < 0) return 0;
  // -1 means nothing to draw and 0 means no frame drawn yet; otherwise the result is the time left
  // in the frame period. With the last frame at 1000 and now at 1010, it is 1000 + FramePeriodMs -
  // 1010, clamped to 0..FramePeriodMs.
  return std::clamp<int64_t>(lastFrame_ + FramePeriodMs - now, 0, FramePeriodMs);
}

std::vector<Rect> Root::UpdateFrame(cairo_t* cr, int64_t now) {
  lastFrame_ = now;
  return Update(cr);
}

namespace {
// Adds r to areas, merged with those it overlaps; past limit pieces, one
// area around all.
void AddArea(std::vector<Rect>& areas, Rect r, size_t limit) {
  // A merge can make r reach areas it missed before, so the scan restarts. With {0,0,10,10} and
  // {20,0,30,10}, r = {5,0,25,10} first joins the left one into {0,0,25,10}, which then overlaps
  // the right one and becomes {0,0,30,10}.
  for (;;) {
    bool merged = false;
    for (size_t i = 0; i < areas.size(); i++) {
      if (!areas[i].Intersect(r).IsEmpty()) {
        r = r.Union(areas[i]);
        areas.erase(areas.begin() + i);
        merged = true;
        break;
      }
    }
    if (!merged) break;
  }
  // At limit pieces, everything collapses into one bounding area.
  if (areas.size() >= limit) {
    for (auto& d : areas) r = r.Union(d);
    areas.clear();
  }
  areas.push_back(r);
}
}  // namespace

void Root::InvalidateChildArea(const Rect& area, const View* from) {
  // Areas are clipped to the screen.
  Rect r = area.Intersect({0, 0, bounds_.W(), bounds_.H()});
  if (r.IsEmpty() || !visible_) return;
  // A change in a view beneath the pop-up: its kept picture is old there.
  if (keptSplit_ != SIZE_MAX) NoteKeptChange(r, from);
  // Merged with the areas it overlaps (repeatedly, as the union may reach others).
  AddArea(dirty_, r, 32);
}

void Root::QueueViewState(const Ref<Group>& g) { pendingStates_.push_back(g); }

void Root::FlushViewStates() {
  // Updates may queue more; run until none is left (bounded).
  for (int round = 0; round < 8 && !pendingStates_.empty(); round++) {
    // Anything left after the eight rounds stays queued, and DoesNeedUpdate keeps the next frame
    // coming.
    auto list = std::move(pendingStates_);
    pendingStates_.clear();
    for (auto& w : list)
      if (auto g = w.lock()) g->FlushViewState();
  }
}

std::vector<Rect> Root::Update(cairo_t* cr) {
  // States are flushed first, since updates may invalidate areas painted in this frame.
  FlushViewStates();
  std::vector<Rect> areas;
  // Swapping empties dirty_, so invalidations made while painting go to the next frame.
  areas.swap(dirty_);
  for (auto& a : areas) Paint(cr, a);
  return areas;
}

void Root::Paint(cairo_t* cr, const Rect& a) {
  cairo_save(cr);
  cairo_rectangle(cr, a.x1, a.y1, a.W(), a.H());
  cairo_clip(cr);
  std::vector<Group*> path;
  std::vector<size_t> split;
  bool popup = FindPopup(cr, path, split);
  // Without a dialog to keep beneath, the picture is freed.
  if (!popup) DropBeneath(false);
  // If the kept path fails (no surface), everything is painted.
  if (!popup || !PaintKept(cr, a, path, split)) PaintLayers(cr, a, 0, children_.size());
  cairo_restore(cr);
}

void Root::PaintLayers(cairo_t* cr, const Rect& a, size_t first, size_t end) {
  end = std::min(end, children_.size());
  // The background only where no view covers the area.
  Rect bare = a;
  // Children are read top-down and each cover trims the bare part. This only applies when nothing
  // is translucent, scaled or off whole pixels.
  if (opacity_ == 255 && scale_ == 1.0 && Unscaled(cr))
    for (size_t i = end; i-- > first && !bare.IsEmpty();) {
      auto& c = children_[i];
      Rect area = c->bounds_.Intersect(a);
      if (c->visible_ && !area.IsEmpty()) bare = Uncovered(bare, c->Cover(area));
    }
  if (!bare.IsEmpty()) {
    cairo_save(cr);
    cairo_rectangle(cr, bare.x1, bare.y1, bare.W(), bare.H());
    cairo_clip(cr);
    // SOURCE replaces the pixels, alpha included. The low byte is red, then green, then blue, and
    // the high byte alpha: 0xFF000000 is opaque black.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, (background & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                          ((background >> 16) & 0xFF) / 255.0, ((background >> 24) & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  if (first == 0 && end == children_.size()) {
    // The whole range goes through Group::Draw, so the root's own opacity and scale apply.
    Group::Draw(cr, a, {-bounds_.x1, -bounds_.y1}, opacity_);
    return;
  }
  DrawChildren(cr, a, {0, 0}, true, first, end);
}

bool Root::FindPopup(cairo_t* cr, std::vector<Group*>& path, std::vector<size_t>& split) {
  if (opacity_ != 255 || scale_ != 1.0 || bounds_.x1 != 0 || bounds_.y1 != 0) return false;
  // Only a plain canvas of the root's size, drawn on without a transformation.
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Only an ARGB32 image of exactly the root's size, drawn without a transformation, can be copied
  // pixel for pixel.
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
      cairo_image_surface_get_width(target) != bounds_.W() || cairo_image_surface_get_height(target) != bounds_.H() ||
      m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0)
    return false;
  const Rect screen{0, 0, bounds_.W(), bounds_.H()};
  std::vector<Group*> walk;
  std::vector<size_t> at;
  for (Group* g = this;;) {
    // A pop-up: the group's top dialog, standing still.
    if (Ref<Group> top = g->TopDialog(); top && top->visible_ && !g->DialogTransitionRunning()) {
      int k = g->IndexOf(top.get());
      // Only a dialog with something beneath it (k > 0) is worth a picture. Deeper finds overwrite
      // outer ones, so the deepest wins.
      if (k > 0) {
        path = walk;
        path.push_back(g);
        split = at;
        split.push_back(size_t(k));
      }
    }
    // On into the top view when it is a group over the whole screen, drawn as it is.
    auto& kids = g->children_;
    size_t i = kids.size();
    while (i > 0 && !kids[i - 1]->visible_) i--;
    if (i == 0) break;
    auto* next = dynamic_cast<Group*>(kids[i - 1].get());
    // The walk descends only into full-screen, opaque, unscaled top groups, so every group on the
    // path sits at the root's origin. split records the index followed at each level.
    if (!next || next->bounds_ != screen || next->opacity_ != 255 || next->scale_ != 1.0) break;
    walk.push_back(g);
    at.push_back(i - 1);
    g = next;
  }
  return !path.empty();
}

bool Root::PaintKept(cairo_t* cr, const Rect& a, const std::vector<Group*>& path, const std::vector<size_t>& split) {
  // Another path, other views beneath or another background: all of it is
  // drawn again.
  std::vector<const View*> views;
  for (size_t level = 0; level < path.size(); level++) {
    auto& kids = path[level]->children_;
    // The kept picture is identified by the pointers of all children at or below each split, with
    // the background, split and path; any difference rebuilds it as wholly stale. Changes inside
    // those views arrive through AddStale.
    for (size_t i = 0; i <= split[level] && i < kids.size(); i++) views.push_back(kids[i].get());
  }
  bool same = views == beneath_.views && beneath_.background == background && beneath_.split == split &&
              beneath_.path.size() == path.size();
  for (size_t i = 0; same && i < path.size(); i++) same = beneath_.path[i].lock().get() == path[i];
  if (!same) {
    DropBeneath(true);
    for (size_t i = 0; i < path.size(); i++) {
      // keptSplit_ makes changes below the split report stale areas.
      path[i]->keptSplit_ = split[i];
      beneath_.path.push_back(std::dynamic_pointer_cast<Group>(path[i]->weak_from_this().lock()));
    }
    beneath_.split = split;
    beneath_.views = std::move(views);
    beneath_.background = background;
    beneath_.stale.assign(1, Rect{0, 0, bounds_.W(), bounds_.H()});
  }
  // Only what the views above leave uncovered of the area is taken from the
  // picture (where they cover all of it, nothing is).
  Rect cover;
  for (size_t level = 0; level < path.size(); level++) {
    auto& kids = path[level]->children_;
    // At inner levels, the child at the split is the next group on the path, so the scan starts
    // one past it; at the last level, the dialog itself counts.
    for (size_t i = split[level] + (level + 1 < path.size() ? 1 : 0); i < kids.size(); i++) {
      if (!kids[i]->visible_) continue;
      Rect r = kids[i]->Cover(a);
      if (int64_t(r.W()) * r.H() > int64_t(cover.W()) * cover.H()) cover = r;
    }
  }
  // Only the largest single cover is removed, so a dialog covering the whole area leaves nothing
  // to copy.
  Rect shown = Uncovered(a, cover);
  // The picture is made when some of it shows: beneath a pop-up that covers
  // the whole screen there is none.
  if (!shown.IsEmpty() && !beneath_.surface) {
    beneath_.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bounds_.W(), bounds_.H());
    // Without a surface, false makes Paint draw everything directly.
    if (cairo_surface_status(beneath_.surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(beneath_.surface);
      beneath_.surface = nullptr;
      return false;
    }
    beneath_.stale.assign(1, Rect{0, 0, bounds_.W(), bounds_.H()});
  }
  // The changed parts that reach into it are drawn whole.
  std::vector<Rect> old;
  old.swap(beneath_.stale);
  cairo_t* c = nullptr;
  for (auto& r : old) {
    // Stale parts that do not touch shown wait. Each one touched is repainted whole on the
    // picture, so it can leave the list.
    if (r.Intersect(shown).IsEmpty()) {
      beneath_.stale.push_back(r);
      continue;
    }
    if (!c) c = cairo_create(beneath_.surface);
    cairo_save(c);
    cairo_rectangle(c, r.x1, r.y1, r.W(), r.H());
    cairo_clip(c);
    // The layers beneath are drawn in the picture's coordinates: first the root's own children
    // below split[0] with the background, then each inner level's children below its split.
    PaintLayers(c, r, 0, split[0]);
    for (size_t level = 1; level < path.size(); level++)
      path[level]->DrawChildren(c, r, {0, 0}, true, 0, split[level]);
    cairo_restore(c);
  }
  if (c) {
    cairo_destroy(c);
    cairo_surface_flush(beneath_.surface);
  }
  if (!shown.IsEmpty()) {
    cairo_save(cr);
    cairo_rectangle(cr, shown.x1, shown.y1, shown.W(), shown.H());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The picture is copied as it is, alpha included, into the part that shows.
    cairo_set_source_surface(cr, beneath_.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // Then what lies above it, from the pop-up's owner up to the root.
  path.back()->DrawChildren(cr, a, {0, 0}, true, split.back());
  // The outer levels draw their children above the group they followed, innermost first, so outer
  // overlays end up on top.
  for (size_t level = path.size() - 1; level-- > 0;) path[level]->DrawChildren(cr, a, {0, 0}, true, split[level] + 1);
  return true;
}

void Root::AddStale(const Rect& area) {
  // Before a picture exists, staleness is moot: a new picture starts wholly stale.
  if (beneath_.surface) AddArea(beneath_.stale, area, 32);
}

void Root::DropBeneath(bool keep) {
  for (auto& w : beneath_.path)
    if (auto g = w.lock()) g->keptSplit_ = SIZE_MAX;
  beneath_.path.clear();
  beneath_.split.clear();
  beneath_.views.clear();
  beneath_.stale.clear();
  // keep retains the surface for reuse; PaintKept then marks it wholly stale.
  if (!keep && beneath_.surface) {
    cairo_surface_destroy(beneath_.surface);
    beneath_.surface = nullptr;
  }
}

}  // namespace Core

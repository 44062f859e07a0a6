/*
 * Classifies finger movement by direction, tests hits against a rectangle or a convex quad, and
 * turns the root's press, move, release and deflect calls into slot signals. Simple handlers give
 * taps with holds and strike counts, wipe handlers give one-shot wipes, and slide handlers drag an
 * offset with an eased snap. The root gives each finger to the topmost handler under it and keeps
 * the ones beneath in a capture. A simple handler's touch moving far enough in its retarget
 * directions is replayed as a new press on the first handler below that accepts it.
 */
#include "kit/core/touch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Core {

uint32_t MainDirection(Point d) {
  // A zero movement has no direction. When |x| equals |y|, the vertical direction wins. Screen y
  // grows downward, so a negative y is WipeUp.
  if (d.x == 0 && d.y == 0) return 0;
  if (std::abs(d.x) > std::abs(d.y)) return d.x < 0 ? WipeLeft : WipeRight;
  return d.y < 0 ? WipeUp : WipeDown;
}

uint32_t Direction8(Point d) {
  if (d.x == 0 && d.y == 0) return 0;
  // Negating y makes upward angles positive, so the angle runs counter-clockwise from the right
  // over 0..360.
  double a = std::atan2(-double(d.y), double(d.x)) * 180.0 / M_PI;  // counter-clockwise, 0 right
  if (a < 0) a += 360;
  static const uint32_t sectors[8] = {WipeRight, WipeUpRight, WipeUp,   WipeUpLeft,
                                      WipeLeft,  WipeDownLeft, WipeDown, WipeDownRight};
  // Shifting by 22.5 centres each 45-degree sector on its direction. d = (10, -10) gives 45
  // degrees, (45 + 22.5) / 45 = 1.5, floor 1, WipeUpRight; 350 degrees gives 8.27, and 8 % 8 = 0,
  // WipeRight.
  return sectors[int(std::floor((a + 22.5) / 45.0)) % 8];
}

// ---------------------------------------------------------------- TouchHandler

void TouchHandler::SetQuad(Point p1, Point p2, Point p3, Point p4) {
  q_[0] = p1;
  q_[1] = p2;
  q_[2] = p3;
  q_[3] = p4;
  // The bounds become the quad's bounding box.
  Rect b{std::min({p1.x, p2.x, p3.x, p4.x}), std::min({p1.y, p2.y, p3.y, p4.y}),
         std::max({p1.x, p2.x, p3.x, p4.x}), std::max({p1.y, p2.y, p3.y, p4.y})};
  quadSet_ = false;
  View::SetBounds(b);
  // The quad is kept only when it differs from that box taken clockwise from the top-left (p1
  // top-left, p2 top-right, p3 bottom-right, p4 bottom-left); otherwise HitTest uses the plain
  // bounds.
  quadSet_ = !(p1 == Point{b.x1, b.y1} && p2 == Point{b.x2, b.y1} && p3 == Point{b.x2, b.y2} &&
               p4 == Point{b.x1, b.y2});
}

Point TouchHandler::Corner(int i) const {
  // i & 3 wraps the index, so Corner(4) is Corner(0), which NearTo relies on to close the last
  // edge.
  if (quadSet_) return q_[i & 3];
  switch (i & 3) {
    case 0: return {bounds_.x1, bounds_.y1};
    case 1: return {bounds_.x2, bounds_.y1};
    case 2: return {bounds_.x2, bounds_.y2};
    default: return {bounds_.x1, bounds_.y2};
  }
}

void TouchHandler::SetBounds(const Rect& r) {
  // The corners scale with the bounds in integer arithmetic: when the bounds go from 0..100 to
  // 0..200, x = 50 becomes 0 + 50 * 200 / 100 = 100. A zero width or height skips the scaling to
  // avoid dividing by zero.
  if (quadSet_ && bounds_.W() > 0 && bounds_.H() > 0) {
    // The corners keep their places relative to the bounds.
    for (auto& p : q_) {
      p.x = r.x1 + (p.x - bounds_.x1) * r.W() / bounds_.W();
      p.y = r.y1 + (p.y - bounds_.y1) * r.H() / bounds_.H();
    }
  }
  View::SetBounds(r);
}

bool TouchHandler::HitTest(Point p) const {
  if (!bounds_.Contains(p)) return false;
  if (!quadSet_) return true;
  // Inside a convex quad: the same side of every edge.
  int sign = 0;
  for (int i = 0; i < 4; i++) {
    Point a = q_[i], b = q_[(i + 1) & 3];
    // The cross product of the edge and the point tells which side of the edge p lies on. It is
    // computed in long long to avoid overflow, and a zero (p on the edge's line) decides nothing.
    long long c = (long long)(b.x - a.x) * (p.y - a.y) - (long long)(b.y - a.y) * (p.x - a.x);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

static int64_t SquaredDistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  // t is the projection of p onto the segment, clamped to its ends. A zero-length segment measures
  // the distance to a.
  double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return int64_t(std::lround(ex * ex + ey * ey));
}

bool TouchHandler::NearTo(Point p) const {
  // The inflated bounds reject far points cheaply. After that, p counts if it lies inside, or
  // within TapJitter of any edge (squared: 16 * 16 = 256).
  if (!bounds_.Inflate(TapJitter).Contains(p)) return false;
  if (HitTest(p)) return true;
  for (int i = 0; i < 4; i++)
    if (SquaredDistanceToSegment(p, Corner(i), Corner(i + 1)) <= int64_t(TapJitter) * TapJitter) return true;
  return false;
}

// ---------------------------------------------------------------- SimpleTouchHandler

SimpleTouchHandler::~SimpleTouchHandler() {
  if (holdTimer_) holdTimer_->SetEnabled(false);
}

void SimpleTouchHandler::TouchPress(int finger, Point pos) {
  int64_t now = Clock::Now();
  // Presses within StrikeInterval ms of the last release continue the series. The initial
  // lastRelease_ lies far in the past, so a first press always starts at 1.
  int strike = now - lastRelease_ <= StrikeInterval ? StrikeCount + 1 : 1;
  Finger = finger;
  Down = true;
  Inside = true;
  HittingPos = CurrentPos = pos;
  AutoDeflected = false;
  releasedOver_ = false;
  HoldTime = 0;
  pressTime_ = now;
  // With MaxStrikeCount 2, a third quick tap gets strike 3 and is ignored, sending no signals.
  // max(1, ...) keeps single taps working when the limit is 0 or negative.
  ignored_ = strike > std::max(1, MaxStrikeCount);
  if (ignored_) {
    StrikeCount = strike;  // the series goes on; this tap does nothing
    return;
  }
  StrikeCount = strike;
  if (!holdTimer_) {
    holdTimer_ = New<Timer>();
    // The hold timer is created on the first press. Its slot is bound only when this handler is
    // owned through a shared reference.
    auto self = std::dynamic_pointer_cast<SimpleTouchHandler>(weak_from_this().lock());
    if (self) holdTimer_->OnTrigger = Slot(self, &SimpleTouchHandler::OnHoldTimer);
  }
  holdTimer_->SetPeriod(std::max(1, HoldPeriod));
  holdTimer_->SetBegin(0);
  holdTimer_->SetEnabled(false);
  holdTimer_->SetEnabled(true);
  signal(OnPress, this);
}

void SimpleTouchHandler::OnHoldTimer(Object*) {
  // The timer stops itself once the finger is up or the touch is ignored.
  if (!Down || ignored_) {
    StopHold();
    return;
  }
  HoldTime = int32_t(Clock::Now() - pressTime_);
  signal(OnHold, this);
}

void SimpleTouchHandler::StopHold() {
  if (holdTimer_) holdTimer_->SetEnabled(false);
}

void SimpleTouchHandler::TouchMove(Point pos) {
  if (!Down) return;
  CurrentPos = pos;
  // CurrentPos is kept even for ignored touches. OnEnter and OnLeave fire only when the inside
  // state changes, and OnDrag fires on every move.
  if (ignored_) return;
  bool inside = HitTest(pos);
  if (inside != Inside) {
    Inside = inside;
    signal(inside ? OnEnter : OnLeave, this);
  }
  signal(OnDrag, this);
}

void SimpleTouchHandler::TouchRelease(Point pos) {
  if (!Down) return;
  CurrentPos = pos;
  Inside = HitTest(pos);
  Down = false;
  StopHold();
  // The release time is recorded even for ignored taps, so a rapid series keeps counting.
  lastRelease_ = Clock::Now();
  if (ignored_) return;
  HoldTime = int32_t(lastRelease_ - pressTime_);
  AutoDeflected = false;
  // Inside uses the exact area, while releasedOver_ allows TapJitter, so a release just off the
  // edge still counts as a tap.
  releasedOver_ = NearTo(pos);
  signal(OnRelease, this);
}

void SimpleTouchHandler::TouchDeflect() {
  if (!Down) return;
  Down = false;
  StopHold();
  // With StrikeCount reset, the next press starts a new series. releasedOver_ stays false from the
  // press, so ReleasedOver reports the takeover.
  lastRelease_ = -1000000;  // a taken-over touch starts no tap series
  StrikeCount = 0;
  if (ignored_) return;
  AutoDeflected = true;
  signal(OnRelease, this);
}

bool SimpleTouchHandler::CanTakeOver(Point) const { return false; }

bool ReleasedOver(const Object* sender) {
  auto* h = dynamic_cast<const SimpleTouchHandler*>(sender);
  // Senders that are not simple handlers, and a null sender, count as released over.
  return !h || h->ReleasedOver();
}

// ---------------------------------------------------------------- WipeTouchHandler

void WipeTouchHandler::TouchPress(int finger, Point pos) {
  Finger = finger;
  Down = Inside = true;
  HittingPos = CurrentPos = pos;
  fired_ = false;
  Direction = 0;
  signal(OnPress, this);
}

void WipeTouchHandler::TouchMove(Point pos) {
  if (!Down) return;
  CurrentPos = pos;
  Inside = HitTest(pos);
  if (fired_) return;
  Point d = pos - HittingPos;
  // The comparison uses squares: with WipeThreshold 40, a movement needs 40 * 40 = 1600 squared
  // pixels.
  if (d.x * d.x + d.y * d.y < WipeThreshold * WipeThreshold) return;
  // fired_ is set even when the direction is not wanted, so at most one wipe can fire per touch
  // and a later turn cannot fire one.
  fired_ = true;
  uint32_t dir = Direction8(d);
  if (!(dir & Directions)) return;
  Direction = dir;
  signal(OnWipe, this);
}

void WipeTouchHandler::TouchRelease(Point pos) {
  if (!Down) return;
  // The final position is passed through TouchMove, so a quick flick can still fire on release.
  TouchMove(pos);
  Down = false;
  signal(OnRelease, this);
}

// A deflected wipe just ends; it sends no OnRelease.
void WipeTouchHandler::TouchDeflect() { Down = false; }

bool WipeTouchHandler::CanTakeOver(Point delta) const { return enabled_ && (Direction8(delta) & Directions); }

// ---------------------------------------------------------------- SlideTouchHandler

SlideTouchHandler::~SlideTouchHandler() {
  // Clears the busy mark that TouchPress set.
  if (snapTimer_) snapTimer_->SetEnabled(false);
  SetBusy(this, false);
}

void SlideTouchHandler::SetTarget(SlideTarget* target, const Ref<Object>& keepAlive) {
  // The raw target is called only while keepAlive has not expired.
  target_ = target;
  targetObj_ = keepAlive;
}

void SlideTouchHandler::TouchPress(int finger, Point pos) {
  // A press stops a snap that is still running, so the finger grabs the offset where it is.
  if (snapTimer_) snapTimer_->SetEnabled(false);
  Finger = finger;
  Down = Inside = true;
  HittingPos = CurrentPos = pos;
  if (target_ && !targetObj_.expired()) target_->SlideStart(*this);
  signal(OnStart, this);
  // The offset is read after SlideStart and the OnStart slots have had the chance to set Offset
  // and its limits, so the drag starts from their values.
  startOffset_ = Offset;
  Sliding = true;
  SetBusy(this, true);
}

void SlideTouchHandler::Move(Point o) {
  // min/max allow MinOffset above MaxOffset. With limits -300 and 0, a requested 50 becomes 0.
  o.x = std::clamp(o.x, std::min(MinOffset.x, MaxOffset.x), std::max(MinOffset.x, MaxOffset.x));
  o.y = std::clamp(o.y, std::min(MinOffset.y, MaxOffset.y), std::max(MinOffset.y, MaxOffset.y));
  // Unchanged offsets send nothing.
  if (o == Offset) return;
  Offset = o;
  if (target_ && !targetObj_.expired()) target_->SlideTo(Offset);
  signal(OnSlide, this);
}

void SlideTouchHandler::TouchMove(Point pos) {
  if (!Down) return;
  CurrentPos = pos;
  Inside = HitTest(pos);
  Point d = pos - HittingPos;
  // The new offset is the offset at press time plus the finger's displacement, on the enabled axes
  // only.
  Move({SlideHorz ? startOffset_.x + d.x : Offset.x, SlideVert ? startOffset_.y + d.y : Offset.y});
}

static int SnapAxis(int v, int snap, int lo, int hi) {
  if (snap <= 0) return v;
  // Multiples of snap counted from the high end (offset 0 of a list).
  int steps = int(std::lround(double(hi - v) / snap));
  // Rounds to the nearest step below hi. With snap 50 and hi 0, v = -70 gives lround(1.4) = 1, so
  // -50; v = -80 gives lround(1.6) = 2, so -100. The result is clamped to the limits.
  return std::clamp(hi - steps * snap, lo, hi);
}

void SlideTouchHandler::TouchRelease(Point pos) {
  if (!Down) return;
  TouchMove(pos);
  Down = false;
  snapFrom_ = Offset;
  snapTo_ = {SnapAxis(Offset.x, SnapNext.x, std::min(MinOffset.x, MaxOffset.x), std::max(MinOffset.x, MaxOffset.x)),
             SnapAxis(Offset.y, SnapNext.y, std::min(MinOffset.y, MaxOffset.y), std::max(MinOffset.y, MaxOffset.y))};
  // When the offset is already on a snap point or SnapDuration is not positive, the slide ends at
  // once without animation.
  if (snapTo_ == Offset || SnapDuration <= 0) {
    Move(snapTo_);
    Finish();
    return;
  }
  snapStart_ = Clock::Now();
  if (!snapTimer_) {
    snapTimer_ = New<Timer>();
    auto self = std::dynamic_pointer_cast<SlideTouchHandler>(weak_from_this().lock());
    if (self) snapTimer_->OnTrigger = Slot(self, &SlideTouchHandler::OnSnapTimer);
    // The snap timer is created once, with a 16 ms period.
    snapTimer_->SetPeriod(16);
  }
  snapTimer_->SetEnabled(true);
}

void SlideTouchHandler::OnSnapTimer(Object*) {
  double t = std::min(1.0, double(Clock::Now() - snapStart_) / SnapDuration);
  // Quadratic ease-out: at t = 0.5, e = 0.75. A snap from -70 to -50 is then at -70 + 20 * 0.75 =
  // -55.
  double e = 1 - (1 - t) * (1 - t);
  Move({int(std::lround(snapFrom_.x + (snapTo_.x - snapFrom_.x) * e)),
        int(std::lround(snapFrom_.y + (snapTo_.y - snapFrom_.y) * e))});
  if (t >= 1) {
    snapTimer_->SetEnabled(false);
    // The final Move lands exactly on the target after rounding.
    Move(snapTo_);
    Finish();
  }
}

void SlideTouchHandler::Finish() {
  Sliding = false;
  SetBusy(this, false);
  signal(OnEnd, this);
}

void SlideTouchHandler::TouchDeflect() {
  Down = false;
  // A deflected slide ends where it is, without snapping.
  Finish();
}

bool SlideTouchHandler::CanTakeOver(Point d) const {
  if (!enabled_) return false;
  // Vertical slides win ties; a horizontal takeover needs strictly more x than y movement.
  if (SlideVert && std::abs(d.y) >= std::abs(d.x)) return true;
  return SlideHorz && std::abs(d.x) > std::abs(d.y);
}

// ---------------------------------------------------------------- Root input

namespace {

// Handlers under p (in g's coordinates), top first.
void HitTest(Group& g, Point p, std::vector<WeakRef<View>>& out) {
  const auto& kids = g.Children();
  // Children are walked from last to first, so the topmost view comes first. Hidden and disabled
  // views are skipped, and views that are neither handlers nor groups do not block the point.
  for (int i = int(kids.size()) - 1; i >= 0; i--) {
    const Ref<View>& v = kids[i];
    if (!v->Visible() || !v->Enabled()) continue;
    if (auto* h = dynamic_cast<TouchHandler*>(v.get())) {
      if (h->HitTest(p)) out.push_back(v);
    } else if (auto* sub = dynamic_cast<Group*>(v.get())) {
      Rect b = sub->Bounds();
      // A group is entered only when p is inside it, with p moved into the group's coordinates.
      if (b.Contains(p)) HitTest(*sub, p - b.Origin(), out);
    }
  }
}

// Handlers take positions in their owner's coordinates; subtracting this origin converts root
// positions.
Point OwnerOrigin(const View& v) { return v.Owner() ? v.Owner()->AbsoluteOrigin() : Point{}; }

}  // namespace

Root::Capture* Root::FindCapture(int finger) {
  for (auto& c : captures_)
    if (c.finger == finger) return &c;
  return nullptr;
}

bool Root::DriveMultiTouchHitting(bool down, int finger, Point pos) {
  if (down) {
    if (Capture* old = FindCapture(finger)) {
      // A press without a release: end the old touch first.
      if (auto h = std::dynamic_pointer_cast<TouchHandler>(old->handler.lock()))
        h->TouchRelease(pos - OwnerOrigin(*h));
      // The index is derived from the pointer because FindCapture returns an address into
      // captures_.
      captures_.erase(captures_.begin() + (old - captures_.data()));
    }
    Ref<Group> scope = ModalGroup();
    if (!scope) scope = std::static_pointer_cast<Group>(shared_from_this());
    // Inside a modal group, hit-testing starts there, and a press outside its area is not taken.
    Point local = pos - (scope.get() == this ? Point{} : scope->AbsoluteOrigin());
    if (scope.get() != this && !Rect::At({}, scope->Bounds().Size()).Contains(local)) return false;
    std::vector<WeakRef<View>> hits;
    HitTest(*scope, local, hits);
    if (hits.empty()) return false;
    Capture c;
    c.finger = finger;
    c.handler = hits.front();
    c.start = pos;
    // The handlers beneath the one hit are kept, top first, as candidates for a takeover. start
    // stays in root coordinates.
    c.below.assign(hits.begin() + 1, hits.end());
    captures_.push_back(c);
    auto h = std::dynamic_pointer_cast<TouchHandler>(hits.front().lock());
    h->TouchPress(finger, pos - OwnerOrigin(*h));
    return true;
  }
  Capture* c = FindCapture(finger);
  if (!c) return false;
  Capture cap = *c;
  // The capture is removed before TouchRelease runs, so slots that release triggers see no capture
  // for this finger.
  captures_.erase(captures_.begin() + (c - captures_.data()));
  if (auto h = std::dynamic_pointer_cast<TouchHandler>(cap.handler.lock())) h->TouchRelease(pos - OwnerOrigin(*h));
  return true;
}

bool Root::DriveMultiTouchMovement(int finger, Point pos) {
  Capture* c = FindCapture(finger);
  if (!c) return false;
  auto h = std::dynamic_pointer_cast<TouchHandler>(c->handler.lock());
  // The finger stays captured while its handler is gone; the movement is swallowed.
  if (!h) return true;
  auto* simple = dynamic_cast<SimpleTouchHandler*>(h.get());
  Point d = pos - c->start;
  if (simple && !c->retargeted && simple->RetargetCondition && simple->Down &&
      d.x * d.x + d.y * d.y >= simple->RetargetOffset * simple->RetargetOffset) {
    // Combining both classifications lets a condition match either one. d = (15, -20) is mainly
    // WipeUp, and at 53 degrees it is WipeUpRight, so dir is WipeUp | WipeUpRight.
    uint32_t dir = MainDirection(d) | Direction8(d);
    if (dir & simple->RetargetCondition) {
      for (auto& w : c->below) {
        auto other = std::dynamic_pointer_cast<TouchHandler>(w.lock());
        if (!other || !other->Enabled() || !other->IsShown() || !other->CanTakeOver(d)) continue;
        // retargeted allows one takeover per touch. The new handler is pressed at the original
        // start and moved to the current position, so it sees the whole movement.
        c->retargeted = true;
        c->handler = other;
        Point start = c->start;
        int f = c->finger;
        h->TouchDeflect();
        other->TouchPress(f, start - OwnerOrigin(*other));
        other->TouchMove(pos - OwnerOrigin(*other));
        return true;
      }
    }
  }
  h->TouchMove(pos - OwnerOrigin(*h));
  return true;
}

void Root::CancelTouches() {
  // The list is emptied before the handlers are deflected, so their slots see no captures.
  auto caps = std::move(captures_);
  captures_.clear();
  for (auto& c : caps)
    if (auto h = std::dynamic_pointer_cast<TouchHandler>(c.handler.lock())) h->TouchDeflect();
}

// ---------------------------------------------------------------- Modality

void Root::BeginModal(const Ref<Group>& g) {
  if (!g) return;
  // Removing g first moves a repeated BeginModal to the top instead of adding a duplicate.
  EndModal(g);
  modal_.push_back(g);
}

void Root::EndModal(const Ref<Group>& g) {
  // Expired entries are pruned on the way.
  modal_.erase(std::remove_if(modal_.begin(), modal_.end(),
                              [&](auto& w) { return w.expired() || w.lock() == g; }),
               modal_.end());
}

std::vector<Ref<Group>> Root::ModalStack() const {
  std::vector<Ref<Group>> out;
  for (auto& w : modal_)
    if (auto g = w.lock()) out.push_back(g);
  return out;
}

Ref<Group> Root::ModalGroup() const {
  // The topmost live modal group that belongs to this root wins; the root itself never counts.
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    auto g = it->lock();
    if (g && g.get() != this && g->GetRoot() == this) return g;
  }
  return nullptr;
}

void Group::BeginModal() {
  Root* r = GetRoot();
  // A group not yet attached falls back to the current root. It also needs shared ownership to be
  // listed.
  if (!r) r = Root::Current();
  auto self = std::dynamic_pointer_cast<Group>(weak_from_this().lock());
  if (r && self) r->BeginModal(self);
}

void Group::EndModal() {
  Root* r = GetRoot();
  if (!r) r = Root::Current();
  auto self = std::dynamic_pointer_cast<Group>(weak_from_this().lock());
  if (r && self) r->EndModal(self);
}

}  // namespace Core

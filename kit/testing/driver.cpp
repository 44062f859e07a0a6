/*
 * Drives a Root without a display for tests. The constructor switches to the virtual clock and
 * renders into an offscreen ARGB32 surface the size of the root. Each input helper injects touch
 * or key events into the root and then runs Pass, which processes timers, signals and view state
 * and repaints if needed. Time moves only when RunFor or RunUntilIdle jump the clock to the next
 * due timer, so tests are deterministic.
 */
#include "kit/testing/driver.hpp"

#include <algorithm>

#include "kit/core/object.hpp"

namespace Core {

namespace {
// Effects and transitions run while an effect timer is armed; checked through
// the dialog queues and the timer list.
bool TransitionsRunning(const Ref<View>& v) {
  // Leaf views never run dialog transitions; only groups and their descendants are searched.
  auto g = std::dynamic_pointer_cast<Group>(v);
  if (!g) return false;
  if (g->DialogTransitionRunning()) return true;
  for (auto& c : g->Children())
    if (TransitionsRunning(c)) return true;
  return false;
}
}  // namespace

TestDriver::TestDriver(Ref<Root> root, int64_t startMs) {
  // Switched before the default root is made, so anything the root schedules uses virtual time.
  Clock::UseVirtual(true, startMs);
  root_ = root ? root : New<Root>();
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, root_->Bounds().W(), root_->Bounds().H());
  cr_ = cairo_create(surface_);
}

TestDriver::~TestDriver() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

int64_t TestDriver::Now() const { return Clock::Now(); }

void TestDriver::Pass() {
  ProcessTimers();
  ProcessSignals();
  root_->FlushViewStates();
  // Only repaints when something asked for it, so an idle pass costs little.
  if (root_->DoesNeedUpdate()) root_->Update(cr_);
}

void TestDriver::RunFor(int64_t ms) {
  int64_t end = Clock::Now() + ms;
  Pass();
  // Caps the number of passes so timers that keep rescheduling at the current time cannot hang the
  // test. A negative next means no timer is pending. Example: now 1000, ms 200, timers at 1050 and
  // 1300 give passes at 1000 and 1050, then the clock moves to 1200 for the last pass.
  for (int guard = 0; guard < 1000000; guard++) {
    int64_t next = NextTimerDue();
    if (next < 0 || next > end) break;
    if (next > Clock::Now()) Clock::Advance(next - Clock::Now());
    Pass();
  }
  if (end > Clock::Now()) Clock::Advance(end - Clock::Now());
  Pass();
}

void TestDriver::RunUntilIdle(int64_t maxMs) {
  int64_t end = Clock::Now() + maxMs;
  Pass();
  while (Clock::Now() < end) {
    // Stops early once nothing is pending; the clock is then left where it is, not moved to end.
    if (!HasPendingSignals() && !AnyBusy() && !TransitionsRunning(root_)) break;
    int64_t next = NextTimerDue();
    if (next < 0 || next > end) break;
    if (next > Clock::Now()) Clock::Advance(next - Clock::Now());
    Pass();
  }
  Pass();
}

void TestDriver::Press(Point p, int finger) {
  root_->DriveMultiTouchHitting(true, finger, p);
  Pass();
}

void TestDriver::Move(Point p, int finger) {
  root_->DriveMultiTouchMovement(finger, p);
  Pass();
}

void TestDriver::Release(Point p, int finger) {
  root_->DriveMultiTouchHitting(false, finger, p);
  Pass();
}

void TestDriver::Tap(Point p) {
  // Press and release both reach the root before one pass, at the same clock time.
  root_->DriveMultiTouchHitting(true, 0, p);
  root_->DriveMultiTouchHitting(false, 0, p);
  Pass();
  if (TapGap > 0) RunFor(TapGap);
}

bool TestDriver::TapText(const std::string& text) {
  auto v = Find(text);
  if (!v) return false;
  Tap(CenterOf(*v));
  return true;
}

void TestDriver::Hold(Point p, int64_t ms) {
  // No pass after the press: RunFor begins with one.
  root_->DriveMultiTouchHitting(true, 0, p);
  RunFor(ms);
  root_->DriveMultiTouchHitting(false, 0, p);
  Pass();
}

void TestDriver::Drag(Point a, Point b, int steps, int64_t ms, bool release) {
  steps = std::max(1, steps);
  root_->DriveMultiTouchHitting(true, 0, a);
  Pass();
  for (int i = 1; i <= steps; i++) {
    // Integer interpolation; from x 0 to 10 in 3 steps gives 3, 6 and 10, and the last step always
    // lands exactly on b.
    Point p{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
    // Integer division, so 200 ms over 3 steps waits 66 ms each, 198 ms in total.
    RunFor(ms / steps);
    root_->DriveMultiTouchMovement(0, p);
    Pass();
  }
  if (release) {
    root_->DriveMultiTouchHitting(false, 0, b);
    Pass();
  }
}

void TestDriver::Key(KeyCode k) {
  root_->DriveKeyboardHitting(k, 0, true);
  root_->DriveKeyboardHitting(k, 0, false);
  Pass();
}

Point TestDriver::CenterOf(const View& v) { return v.AbsoluteBounds().Center(); }

std::vector<Ref<Group>> TestDriver::Dialogs(const Ref<Group>& owner) const {
  return (owner ? owner : std::static_pointer_cast<Group>(root_))->Dialogs();
}

bool TestDriver::SavePng(const std::string& name) const { return SaveRootPng(root_, name); }

}  // namespace Core

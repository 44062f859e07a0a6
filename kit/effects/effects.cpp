/*
 * Drives values over time: SetEnabled stamps the start time, creates the timer on first use with
 * Step as its handler, and runs one step immediately. Step turns elapsed time into a cycle index
 * and a fraction, eases that fraction, and passes it to the subclass's Animate before signalling
 * OnAnimate. Past the last cycle it lands on the end value, stops, then calls Finished and
 * OnFinished. The value effects interpolate into their outlets, and the transitions set a dialog
 * at a given progress.
 */
#include "kit/effects/effects.hpp"

#include <algorithm>
#include <cmath>

namespace Effects {

namespace {
// Every curve maps 0 to 0 and 1 to 1; EaseInOut gives 0.125 at 0.25, 0.5 at 0.5 from both
// branches, and 0.875 at 0.75.
double Ease(Timing t, double x) {
  switch (t) {
    case Timing::Linear: return x;
    case Timing::EaseIn: return x * x;
    case Timing::EaseOut: return 1 - (1 - x) * (1 - x);
    case Timing::EaseInOut: return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
  }
  return x;
}
}  // namespace

Effect::~Effect() {
  if (timer_) timer_->SetEnabled(false);
  Core::SetBusy(this, false);
}

void Effect::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Core::SetBusy(this, on);
  if (!on) {
    if (timer_) timer_->SetEnabled(false);
    return;
  }
  start_ = Core::Clock::Now();
  cycles_ = 0;
  if (!timer_) {
    timer_ = Core::New<Core::Timer>();
    // The lock yields an owner only when the effect is held by a shared pointer; otherwise the
    // timer gets no handler and only the step below runs.
    auto self = std::dynamic_pointer_cast<Effect>(weak_from_this().lock());
    if (self) timer_->OnTrigger = Core::Slot(self, &Effect::Step);
  }
  timer_->SetPeriod(std::max(1, StepPeriod));
  timer_->SetEnabled(true);
  Step();
}

void Effect::Step(Core::Object*) {
  if (!enabled_) return;
  auto keep = weak_from_this().lock();  // a handler may drop the last reference
  int64_t el = Core::Clock::Now() - start_ - InitialDelay;
  if (el < 0) return;
  int64_t dur = std::max(1, CycleDuration);
  int64_t period = dur + std::max(0, InterCycleDelay);
  // Example: CycleDuration 500, InterCycleDelay 500 and 1700 ms elapsed give period 1000, cycle 1
  // and within 700, which lies in the pause.
  int64_t cycle = el / period, within = el % period;
  if (NoOfCycles > 0 && cycle >= NoOfCycles) {
    // The last cycle ends exactly at its end value.
    bool back = Reversed != (Symmetric && (NoOfCycles - 1) % 2 == 1);
    // The last cycle has index NoOfCycles - 1, so a Symmetric effect with 2 cycles ends on an odd,
    // backward cycle at 0; Reversed flips that.
    progress_ = Ease(timing, back ? 0.0 : 1.0);
    cycles_ = NoOfCycles;
    // State is cleared before the callbacks run, so a handler may call SetEnabled(true) to start
    // again.
    enabled_ = false;
    Core::SetBusy(this, false);
    if (timer_) timer_->SetEnabled(false);
    Animate(progress_);
    Core::signal(OnAnimate, this);
    Finished();
    Core::signal(OnFinished, this);
    return;
  }
  cycles_ = int32_t(cycle);
  // The step after the next would pass a cycle's end: land on it exactly.
  int64_t toEdge = within < dur ? dur - within : period - within;
  if (timer_) {
    int32_t p = std::max(1, StepPeriod);
    // Example: dur 500, StepPeriod 16 and within 490 give toEdge 10, so the timer is restarted
    // with a begin of 10 ms and the regular period.
    if (toEdge > 0 && toEdge < p) {
      timer_->SetEnabled(false);
      timer_->SetBegin(int32_t(toEdge));
      timer_->SetPeriod(p);
      timer_->SetEnabled(true);
    } else if (timer_->Begin() != 0) {
      timer_->SetBegin(0);
    }
  }
  if (within >= dur) {
    Pause();
    return;
  }
  double t = double(within) / dur;
  // Odd cycles of a Symmetric effect run from 1 to 0; Reversed inverts every cycle.
  bool back = Reversed != (Symmetric && cycle % 2 == 1);
  if (back) t = 1 - t;
  progress_ = Ease(timing, t);
  Animate(progress_);
  Core::signal(OnAnimate, this);
}

void Int32Effect::Animate(double t) {
  // Computed in double so Value2 - Value1 cannot overflow; 0 to 255 at t 0.5 gives 127.5, which
  // rounds to 128.
  Value = int32_t(std::lround(Value1 + (double(Value2) - Value1) * t));
  Outlet.Set(Value);
}

void FloatEffect::Animate(double t) {
  Value = float(Value1 + (Value2 - Value1) * t);
  Outlet.Set(Value);
}

void ColorEffect::Animate(double t) {
  Value = Graphics::Blend(Value1, Value2, int(std::lround(t * 255)));
  Outlet.Set(Value);
}

BoolEffect::BoolEffect() {
  CycleDuration = 500;
  InterCycleDelay = 500;
}
void BoolEffect::Set(bool v) {
  if (v == Value) return;
  Value = v;
  Outlet.Set(v);
}
void BoolEffect::Animate(double) { Set(true); }
void BoolEffect::Pause() { Set(false); }
void BoolEffect::Finished() { Set(false); }

// ---------------------------------------------------------------- Transitions

Core::Point Transition::FinalPosition(Core::Group& owner, Core::Group& dialog) {
  Core::Point o = owner.Bounds().Size(), d = dialog.Bounds().Size();
  return {(o.x - d.x) / 2, (o.y - d.y) / 2};
}

void FadeTransition::Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point) {
  // Fade and scale do not move the dialog, so the first presenting step puts it in its final
  // place.
  if (present && t == 0) dialog.SetPosition(FinalPosition(owner, dialog));
  dialog.SetOpacity(int(std::lround(255 * (present ? t : 1 - t))));
}
void FadeTransition::Reset(Core::Group& dialog) { dialog.SetOpacity(255); }

void ScaleTransition::Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point) {
  if (present && t == 0) dialog.SetPosition(FinalPosition(owner, dialog));
  dialog.SetRenderScale(present ? t : 1 - t);
}
void ScaleTransition::Reset(Core::Group& dialog) { dialog.SetRenderScale(1); }

void SlideTransition::Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point from) {
  Core::Point o = owner.Bounds().Size(), d = dialog.Bounds().Size();
  Core::Point a, b;  // start and end of the movement
  if (present) {
    b = FinalPosition(owner, dialog);
    a = b;
    switch (Direction) {
      case SlideDirection::Left: a.x = o.x; break;
      case SlideDirection::Right: a.x = -d.x; break;
      case SlideDirection::Up: a.y = o.y; break;
      case SlideDirection::Down: a.y = -d.y; break;
    }
  } else {
    a = from;
    b = from;
    switch (Direction) {
      case SlideDirection::Left: b.x = -d.x; break;
      case SlideDirection::Right: b.x = o.x; break;
      case SlideDirection::Up: b.y = -d.y; break;
      case SlideDirection::Down: b.y = o.y; break;
    }
  }
  dialog.SetPosition({int(std::lround(a.x + (b.x - a.x) * t)), int(std::lround(a.y + (b.y - a.y) * t))});
}

}  // namespace Effects

namespace Graphics {
Color Blend(Color a, Color b, int t) {
  t = std::clamp(t, 0, 255);
  Color out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    int ca = (a >> sh) & 0xFF, cb = (b >> sh) & 0xFF;
    // Each byte, alpha included, is mixed with rounding: a 0, b 255 and t 128 give 32767 / 255 =
    // 128.
    out |= uint32_t((ca * (255 - t) + cb * t + 127) / 255) << sh;
  }
  return out;
}
}  // namespace Graphics

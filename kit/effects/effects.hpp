// Effects: values animated over time on the kit's timers, and the transitions
// of dialogs built on them.
#pragma once

#include <functional>

#include "kit/core/object.hpp"
#include "kit/core/view.hpp"
#include "kit/graphics/color.hpp"

namespace Effects {

enum class Timing { Linear, EaseIn, EaseOut, EaseInOut };

// Runs cycles of CycleDuration ms (after InitialDelay, with InterCycleDelay
// between them) NoOfCycles times, 0 for ever. Each step calls Animate with the
// eased progress 0..1 and signals OnAnimate; the end signals OnFinished.
class Effect : public Core::Object {
 public:
  ~Effect() override;
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  int32_t CycleDuration = 1000;
  int32_t InitialDelay = 0;
  int32_t InterCycleDelay = 0;
  int32_t NoOfCycles = 1;
  // Every second cycle runs backwards.
  bool Symmetric = false;
  bool Reversed = false;
  Timing timing = Timing::Linear;
  // Time between steps (ms).
  int32_t StepPeriod = 16;
  Core::Slot OnAnimate, OnFinished;

  // Progress of the latest step (0..1, eased) and cycles completed.
  double Progress() const { return progress_; }
  int32_t CyclesDone() const { return cycles_; }

 protected:
  virtual void Animate(double t) = 0;
  // Between cycles (cycled on/off effects).
  virtual void Pause() {}
  virtual void Finished() {}
  void Step(Core::Object* sender = nullptr);

 private:
  bool enabled_ = false;
  int64_t start_ = 0;
  double progress_ = 0;
  int32_t cycles_ = 0;
  Core::Ref<Core::Timer> timer_;
};

class Int32Effect : public Effect {
 public:
  int32_t Value1 = 0, Value2 = 255, Value = 0;
  Core::Outlet<int32_t> Outlet;

 protected:
  void Animate(double t) override;
};

// Float values; with Value1 0, Value2 360, 1000 ms and NoOfCycles 0 an endless rotation.
class FloatEffect : public Effect {
 public:
  float Value1 = 0, Value2 = 1, Value = 0;
  Core::Outlet<float> Outlet;

 protected:
  void Animate(double t) override;
};

class ColorEffect : public Effect {
 public:
  Graphics::Color Value1 = Graphics::Black, Value2 = Graphics::White, Value = Graphics::Black;
  Core::Outlet<uint32_t> Outlet;

 protected:
  void Animate(double t) override;
};

// On for Length ms, off for Pause ms, Cycles times (0: for ever); off at the end.
class BoolEffect : public Effect {
 public:
  BoolEffect();
  void SetLength(int32_t ms) { CycleDuration = ms; }
  void SetPause(int32_t ms) { InterCycleDelay = ms; }
  bool Value = false;
  Core::Outlet<bool> Outlet;

 protected:
  void Animate(double t) override;
  void Pause() override;
  void Finished() override;
  void Set(bool v);
};

// An effect that calls a function with the progress (transitions).
class Fader : public Effect {
 public:
  std::function<void(double)> apply;
  std::function<void()> done;

 protected:
  void Animate(double t) override {
    if (apply) apply(t);
  }
  void Finished() override {
    if (done) done();
  }
};

// How a dialog comes and goes.
class Transition : public Core::Object {
 public:
  int32_t Duration = 150;
  Timing timing = Timing::EaseOut;
  // Places the dialog where the presentation ends (centred in the owner).
  virtual Core::Point FinalPosition(Core::Group& owner, Core::Group& dialog);
  // Sets the dialog at progress t (0..1) of presenting or dismissing.
  virtual void Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point from) = 0;
  // Undoes what Apply changed besides the position (after a dismissal).
  virtual void Reset(Core::Group& dialog) {}
};

class FadeTransition : public Transition {
 public:
  void Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point from) override;
  void Reset(Core::Group& dialog) override;
};

class ScaleTransition : public Transition {
 public:
  void Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point from) override;
  void Reset(Core::Group& dialog) override;
};

enum class SlideDirection { Left, Right, Up, Down };

// Moves the dialog in Direction: presented, it enters from beyond the opposite
// edge into the centre; dismissed, it leaves beyond the edge it moves to.
class SlideTransition : public Transition {
 public:
  SlideDirection Direction = SlideDirection::Left;
  void Apply(Core::Group& owner, Core::Group& dialog, bool present, double t, Core::Point from) override;
};

}  // namespace Effects

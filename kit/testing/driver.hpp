// Test driver: a headless root on the virtual clock, with touches at points or
// on views found by their text, and passes run until idle or for a time.
#pragma once

#include <string>

#include "kit/core/examine.hpp"
#include "kit/core/view.hpp"

namespace Core {

class TestDriver {
 public:
  // Uses root (or makes a plain Core::Root) and switches to the virtual clock.
  explicit TestDriver(Ref<Root> root = nullptr, int64_t startMs = 1000000);
  ~TestDriver();
  Ref<Root> root() const { return root_; }
  int64_t Now() const;

  // One pass: timers due now, signals, then a redraw of the changed areas.
  void Pass();
  // Runs passes and moves the clock from one timer expiry to the next for ms.
  void RunFor(int64_t ms);
  // Runs until no signal is pending and no effect or transition runs (at most maxMs).
  void RunUntilIdle(int64_t maxMs = 10000);

  void Press(Point p, int finger = 0);
  void Move(Point p, int finger = 0);
  void Release(Point p, int finger = 0);
  // Press and release at once and one pass; the clock stays where it is.
  // With TapGap > 0, TapGap ms of passes follow (taps that must not count as
  // a rapid series ask for that, e.g. 400).
  void Tap(Point p);
  int64_t TapGap = 0;
  // Taps the centre of the top-most shown view with this text; false when none.
  bool TapText(const std::string& text);
  // Holds a finger down for ms (running timers meanwhile), then lifts it.
  void Hold(Point p, int64_t ms);
  // Drags from a to b in steps over ms, then lifts.
  void Drag(Point a, Point b, int steps = 10, int64_t ms = 200, bool release = true);
  void Key(KeyCode k);

  // Centre of a view on the screen.
  static Point CenterOf(const View& v);
  Ref<View> Find(const std::string& text) const { return FindFirstByText(root_, text, true); }
  std::vector<Ref<Group>> Dialogs(const Ref<Group>& owner = nullptr) const;
  std::vector<Ref<Group>> Modals() const { return root_->ModalStack(); }
  bool SavePng(const std::string& name) const;

 private:
  Ref<Root> root_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace Core

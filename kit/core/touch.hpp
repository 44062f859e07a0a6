// Touch and key handlers. A handler is an invisible view: the top-most enabled
// handler under a finger takes the touch and keeps it until the finger lifts,
// even when the finger slides off. A handler without slots swallows touches.
#pragma once

#include "kit/core/view.hpp"

namespace Core {

class Timer;

// A finger's jitter (px): a release this close to a touch area still counts
// as over it, and a touch moves this far before another handler may take it.
constexpr int32_t TapJitter = 16;

// Directions of a wipe (and of retargeting).
enum WipeDirection : uint32_t {
  WipeLeft = 1,
  WipeRight = 2,
  WipeUp = 4,
  WipeDown = 8,
  WipeUpLeft = 16,
  WipeUpRight = 32,
  WipeDownLeft = 64,
  WipeDownRight = 128,
  WipeAny = 255,
};
// The direction of a movement: one of the four main ones, or of all eight.
uint32_t MainDirection(Point delta);
uint32_t Direction8(Point delta);

class TouchHandler : public View {
 public:
  // The touch area is the quad of four corners (owner coordinates); setting
  // the bounds makes it the bounds' rectangle, and the corners follow later
  // bound changes.
  void SetQuad(Point p1, Point p2, Point p3, Point p4);
  Point Corner(int i) const;
  void SetBounds(const Rect& r) override;
  bool HitTest(Point p) const;
  // Inside the area grown by TapJitter.
  bool NearTo(Point p) const;

  // The state of the current touch (positions in owner coordinates).
  bool Down = false;
  bool Inside = false;
  Point HittingPos;
  Point CurrentPos;
  int Finger = -1;

  // Called by the root.
  virtual void TouchPress(int finger, Point pos) = 0;
  virtual void TouchMove(Point pos) = 0;
  virtual void TouchRelease(Point pos) = 0;
  // Another handler took the touch over.
  virtual void TouchDeflect() = 0;
  // Whether this handler would take a touch over that moved by delta.
  virtual bool CanTakeOver(Point delta) const { return false; }

 protected:
  Point q_[4];
  bool quadSet_ = false;
};

// Press, release (also after sliding off), hold every HoldPeriod ms with the
// time held, rapid taps counted up to MaxStrikeCount (taps beyond are ignored),
// and hand-over of wipes in RetargetCondition to a handler below.
class SimpleTouchHandler : public TouchHandler {
 public:
  ~SimpleTouchHandler() override;
  Slot OnPress, OnRelease, OnHold, OnEnter, OnLeave, OnDrag;

  int32_t MaxStrikeCount = 1;
  int32_t StrikeCount = 0;
  // Taps closer than this (ms) are one series.
  int32_t StrikeInterval = 300;
  int32_t HoldPeriod = 50;
  // Time the finger has been down, as of the latest hold notification (ms).
  int32_t HoldTime = 0;
  // Set on the release of a touch that another handler took over.
  bool AutoDeflected = false;
  uint32_t RetargetCondition = 0;
  int32_t RetargetOffset = TapJitter;
  // The touch ended by a release over the area (within TapJitter of it), not
  // taken over: a control acts on its release only then.
  bool ReleasedOver() const { return releasedOver_; }
  // The finger is down and over the area (within TapJitter of it): a control
  // acts on a hold notification only then.
  bool HeldOver() const { return Down && !ignored_ && NearTo(CurrentPos); }

  void TouchPress(int finger, Point pos) override;
  void TouchMove(Point pos) override;
  void TouchRelease(Point pos) override;
  void TouchDeflect() override;
  bool CanTakeOver(Point delta) const override;

 private:
  void OnHoldTimer(Object* sender);
  void StopHold();
  Ref<Timer> holdTimer_;
  int64_t pressTime_ = 0;
  int64_t lastRelease_ = -1000000;
  bool ignored_ = false;
  bool releasedOver_ = false;
};

// For a release slot: false when its sender is a simple handler whose touch
// did not end over it (slid off, or taken over).
bool ReleasedOver(const Object* sender);

// Fires OnWipe once per touch when the finger has moved WipeThreshold pixels
// in one of the Directions; Direction tells which one.
class WipeTouchHandler : public TouchHandler {
 public:
  Slot OnWipe, OnPress, OnRelease;
  uint32_t Directions = WipeAny;
  uint32_t Direction = 0;
  int32_t WipeThreshold = 40;

  void TouchPress(int finger, Point pos) override;
  void TouchMove(Point pos) override;
  void TouchRelease(Point pos) override;
  void TouchDeflect() override;
  bool CanTakeOver(Point delta) const override;

 private:
  bool fired_ = false;
};

class SlideTouchHandler;

// What a slide handler scrolls (lists).
class SlideTarget {
 public:
  virtual ~SlideTarget() = default;
  // Sets the handler's Offset, MinOffset and MaxOffset at the start of a slide.
  virtual void SlideStart(SlideTouchHandler& h) = 0;
  virtual void SlideTo(Point offset) = 0;
};

// Drags an offset between MinOffset and MaxOffset, horizontally and/or
// vertically; after the release it settles on a multiple of SnapNext.
class SlideTouchHandler : public TouchHandler {
 public:
  ~SlideTouchHandler() override;
  Slot OnStart, OnSlide, OnEnd;
  bool SlideHorz = false;
  bool SlideVert = true;
  Point SnapNext;
  Point Offset, MinOffset, MaxOffset;
  int32_t SnapDuration = 150;
  bool Sliding = false;

  void SetTarget(SlideTarget* target, const Ref<Object>& keepAlive);

  void TouchPress(int finger, Point pos) override;
  void TouchMove(Point pos) override;
  void TouchRelease(Point pos) override;
  void TouchDeflect() override;
  bool CanTakeOver(Point delta) const override;

 private:
  void Move(Point offset);
  void OnSnapTimer(Object* sender);
  void Finish();
  SlideTarget* target_ = nullptr;
  WeakRef<Object> targetObj_;
  Point startOffset_, snapFrom_, snapTo_;
  int64_t snapStart_ = 0;
  Ref<Timer> snapTimer_;
};

// Takes keys while its group receives them: Filter NoKey takes every key.
class KeyPressHandler : public View {
 public:
  KeyCode Filter = KeyCode::NoKey;
  KeyCode Code = KeyCode::NoKey;
  Slot OnPress, OnRelease;
  bool Matches(KeyCode k) const { return Filter == KeyCode::NoKey || Filter == k; }
};

}  // namespace Core

// Sliders: dragging sets the value.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/resources/bitmap.hpp"
#include "kit/widgets/base.hpp"

namespace WidgetSet {

// Look shared by both slider directions. Part 0 of the track, from the start to the thumb (the
// left, or the bottom when vertical), uses TrackLeftFrame; the rest uses TrackRightFrame.
class SliderConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Track, Thumb;
  int32_t TrackLeftFrame = 1, TrackRightFrame = 0;
  StateFrames ThumbFrames;
  int32_t TrackThickness = 10;
  int32_t TravelInset = 0;  // the thumb's travel stops this far inside both ends
  Point MinSize, MaxSize;
};

// Slider: dragging anywhere on it sets the value (in StepSize steps).
class Slider : public Core::Group {
 public:
  // The direction is fixed at construction, and the two subclasses choose it.
  explicit Slider(bool vertical) : vertical_(vertical) {}
  void Init() override;
  void SetAppearance(const Ref<SliderConfig>& cfg);
  void SetRange(int32_t min, int32_t max);
  // Kept at 1 or more because ValueAt divides by the step.
  void SetStepSize(int32_t s) { step_ = std::max(1, s); }
  void SetCurrentValue(int32_t v);
  int32_t CurrentValue() const { return value_; }
  void SetOutlet(const Core::Outlet<int32_t>& o);
  Core::Slot OnStart, OnChange, OnEnd;
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void UpdateLayout(Point size) override;
  String InspectText() const override { return Core::FromInt(value_); }

 private:
  void OnPress(Core::Object*);
  void OnDrag(Core::Object*);
  void OnRelease(Core::Object*);
  void OnOutletChanged(Core::Object*);
  int32_t ValueAt(Point p) const;
  int32_t Inset() const;
  bool vertical_;
  Ref<SliderConfig> cfg_;
  Core::Outlet<int32_t> outlet_;
  Ref<Core::SimpleTouchHandler> touch_;
  // The value starts at 0 within a range of 0 to 100.
  int32_t value_ = 0, min_ = 0, max_ = 100, step_ = 1;
};
class HorizontalSlider : public Slider {
 public:
  HorizontalSlider() : Slider(false) {}
};
class VerticalSlider : public Slider {
 public:
  VerticalSlider() : Slider(true) {}
};

}  // namespace WidgetSet

// One channel of a capture drawn as a polyline: sample k with value v lies at
// (k * ScaleX, v * ScaleY) from the corner the orientation names, moved by
// ScrollOffset. Samples are kept as numbers; the stroked path is rebuilt once
// per view-state update, however many samples came meanwhile. A slide touch
// handler can scroll the curve.
//
//   Orientation 0: time runs right from the left edge, values rise from the bottom
//               1: time runs up from the bottom edge, values grow left from the right
//               2: time runs left from the right edge, values grow down from the top
//               3: time runs down from the top edge, values grow right from the left
#pragma once

#include <vector>

#include "kit/core/touch.hpp"
#include "kit/views/stroke_path.hpp"

namespace Unit {

class Graph : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;

  // Appends one sample; a full graph drops its oldest sample first.
  void AddValue(float value);
  // Removes every sample.
  void Clear();
  int32_t GetNoOfValues() const { return int32_t(values_.size()); }
  float Value(int32_t k) const { return values_[size_t(k)]; }

  int32_t OnGetMaxNoOfValues() const { return maxNoOfValues_; }
  void OnSetMaxNoOfValues(int32_t n);
  float OnGetScaleX() const { return scaleX_; }
  void OnSetScaleX(float s);
  float OnGetScaleY() const { return scaleY_; }
  void OnSetScaleY(float s);
  int32_t OnGetOrientation() const { return orientation_; }
  void OnSetOrientation(int32_t o);
  int32_t OnGetLineWidth() const { return lineWidth_; }
  void OnSetLineWidth(int32_t w);
  Graphics::Color OnGetLineColor() const { return lineColor_; }
  void OnSetLineColor(Graphics::Color c);
  Core::Point OnGetScrollOffset() const { return scrollOffset_; }
  void OnSetScrollOffset(Core::Point p);
  // Receivers of every new ScrollOffset (either may be null).
  void OnSetScrollOffsetOutlet(const Core::Outlet<Core::Point>& o) { scrollOffsetOutlet_ = o; }
  void OnSetScrollOffsetOutlet2(const Core::Outlet<Core::Point>& o) { scrollOffsetOutlet2_ = o; }
  Core::Ref<Core::SlideTouchHandler> OnGetSlideHandler() const { return slideHandler_; }
  // A handler whose slide slot serves another view is refused (logged).
  void OnSetSlideHandler(const Core::Ref<Core::SlideTouchHandler>& h);
  void onStartSlideSlot(Core::Object* sender);
  void onSlideSlot(Core::Object* sender);

  // Where sample k is drawn, relative to the component's top-left, before
  // ScrollOffset.
  Graphics::PointF PointOf(int32_t k) const;

  // The stroked path (rebuilt at the view-state update) and its view.
  Core::Ref<Graphics::Path> DrawnPath;
  Core::Ref<Views::StrokePath> Line;

 private:
  void Changed();
  std::vector<float> values_;
  int32_t maxNoOfValues_ = 0;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  int32_t orientation_ = 0;
  int32_t lineWidth_ = 3;
  Graphics::Color lineColor_ = Graphics::Black;
  Core::Point scrollOffset_;
  Core::Outlet<Core::Point> scrollOffsetOutlet_, scrollOffsetOutlet2_;
  Core::Ref<Core::SlideTouchHandler> slideHandler_;
  bool rebuild_ = false;
};

}  // namespace Unit

// A value shown as a filled track.
#pragma once

#include "kit/resources/bitmap.hpp"
#include "kit/widgets/base.hpp"

namespace WidgetSet {

// Looks of the value bar, the sliders, the gauge and the scroll bar.
class ValueBarConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Track;
  int32_t TrackLeftFrame = 1, TrackRightFrame = 0;
  int32_t SwingDuration = 0;
  Point MinSize, MaxSize;
};

// Value between MinValue and MaxValue shown as a filled track; display only.
class HorizontalValueBar : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<ValueBarConfig>& cfg);
  void SetRange(int32_t min, int32_t max);
  void SetCurrentValue(int32_t v);
  int32_t CurrentValue() const { return value_; }
  int32_t MinValue() const { return min_; }
  int32_t MaxValue() const { return max_; }
  void SetOutlet(const Core::Outlet<int32_t>& o);
  // Pixel position of the value on the track.
  int32_t ValuePosition() const;
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void SetBounds(const Core::Rect& r) override;
  String InspectText() const override { return Core::FromInt(value_); }

 private:
  void OnOutletChanged(Core::Object*);
  Ref<ValueBarConfig> cfg_;
  Core::Outlet<int32_t> outlet_;
  int32_t value_ = 0, min_ = 0, max_ = 100;
};

}  // namespace WidgetSet

// Round gauges with a swinging needle.
#pragma once

#include "kit/effects/effects.hpp"
#include "kit/resources/bitmap.hpp"
#include "kit/widgets/base.hpp"

namespace WidgetSet {

class GaugeConfig : public Core::Object {
 public:
  Ref<Resources::Bitmap> Scale;
  Color NeedleColor = Graphics::Hex(0x313131);
  double NeedleMinAngle = 90, NeedleMaxAngle = -270;
  int32_t NeedleLength = 45, NeedleWidth = 4;
  Color TrackLeftColor = Graphics::Hex(0xF15A24);
  double TrackThickness = 8, TrackRadius = 65;
  bool TrackRoundedStart = true, TrackRoundedEnd = true;
  int32_t SwingDuration = 800;
  bool SwingElastic = false;
  Point MinSize;
};

// Round gauge: a scale, a needle turning from NeedleMinAngle (minimum) to
// NeedleMaxAngle (maximum), and a track arc up to the needle. A new value
// swings there over SwingDuration ms.
class Gauge : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<GaugeConfig>& cfg);
  void SetRange(int32_t min, int32_t max);
  void SetCurrentValue(int32_t v);
  int32_t CurrentValue() const { return value_; }
  // The value the needle shows now (follows CurrentValue during the swing).
  int32_t ShownValue() const { return shown_; }
  double NeedleAngle() const;
  void SetOutlet(const Core::Outlet<int32_t>& o);
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void SetBounds(const Core::Rect& r) override;
  String InspectText() const override { return Core::FromInt(value_); }

 private:
  void OnSwing(Core::Object*);
  void OnOutletChanged(Core::Object*);
  Ref<GaugeConfig> cfg_;
  Core::Outlet<int32_t> outlet_;
  Ref<Effects::Int32Effect> swing_;
  int32_t value_ = 0, shown_ = 0, min_ = 0, max_ = 100;
};

}  // namespace WidgetSet

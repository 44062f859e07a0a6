// The graph settings pop-up of the generic and KJV graph screens: four columns
// of radio buttons (channel 1, channel 2, direction, sampling) bound to four
// numbers. It writes nothing to a tool: the opener hands the values in, binds
// OK and Cancel to its own handler, copies the values back on OK and
// dismisses the pop-up and its scrim.
#pragma once

#include <vector>

#include "gui/unit/scrim.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class MonitorGraphSetting : public Core::Group {
 public:
  void Init() override;

  int32_t OnGetChannel1() const { return Channel1; }
  // Shows the Torque/Angle notice for 8, hides it otherwise.
  void OnSetChannel1(int32_t value);
  int32_t OnGetChannel2() const { return Channel2; }
  void OnSetChannel2(int32_t value);
  int32_t OnGetDirection() const { return Direction; }
  void OnSetDirection(int32_t value);
  int32_t OnGetSampling() const { return Sampling; }
  void OnSetSampling(int32_t value);
  // Every radio button: the tap sound.
  void OnRelease(Core::Object* sender);
  // The narrow 19-pixel face of the graph screens' tables and pop-ups, whose
  // texts fill their columns.
  static Core::Ref<Resources::Font> NarrowFont();

  int32_t Channel1 = 0, Channel2 = 0, Direction = 0, Sampling = 0;
  // The scrim presented beneath, set by the opener.
  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Text> Notice;  // none in the LNV pop-up
  std::vector<Core::Ref<WidgetSet::RadioButton>> Channel1Radios, Channel2Radios, DirectionRadios, SamplingRadios;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<WidgetSet::PushButton> OkButton;

 protected:
  // The pop-up's views; lnv: channel 1 without Torque/Angle, sampling 2 ms
  // only, no notice.
  void Build(bool lnv);
};

}  // namespace Page

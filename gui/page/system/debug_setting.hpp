// The debug switches: one switch per trace area of the device layer, bound to
// the device object's DebugFlag properties (the native switches, so they show
// the current state), and "OK", whose slot the debug page writes. A program
// without a proxy has no "Proxy" switch.
#pragma once

#include <array>

#include "kit/widgets/widgets.hpp"

namespace Page {

class DebugSetting : public Core::Group {
 public:
  void Init() override;
  // Every switch's slot: the tap sound.
  void OnRelease(Core::Object* sender);

  static constexpr int kAreas = 11;
  // The program's switches, from the first (the others are null).
  int32_t Areas = 0;
  std::array<Core::Ref<WidgetSet::ToggleButton>, kAreas> Switches;
  Core::Ref<WidgetSet::PushButton> OkButton;
};

}  // namespace Page

// The I/O monitor: the 16 inputs and 16 outputs side by side, each row with
// the function the I/O settings give it, an input LED that follows the input
// while the input events are on, and an output LED showing the level last
// written at the latest refresh.
#pragma once

#include <array>

#include "kit/core/list.hpp"
#include "kit/views/views.hpp"

namespace Page {

class MonitorIo : public Core::Group {
 public:
  void Init() override;

  // All 32 LEDs from the levels of now.
  void Refresh();
  // The 16 input-event handlers on or off.
  void EnableEvent();
  void DisableEvent();
  void OnInputs(Core::Object* sender);
  void OnLoadNo(Core::Object* sender);
  void OnLoadInput(Core::Object* sender);
  void OnLoadOutput(Core::Object* sender);

  static constexpr int kPorts = 16;
  // LED frames of BitmapLed45.
  enum LedFrame : int32_t { InputOn = 0, InputOff = 1, OutputOn = 2, OutputOff = 3 };

  Core::Ref<Views::Rectangle> Background;
  // Inputs 0..15, then outputs 0..15.
  std::array<Core::Ref<Views::Image>, 2 * kPorts> Leds;
  std::array<Core::Ref<Core::SystemEventHandler>, kPorts> InputHandlers;
  Core::Ref<Core::VerticalList> InputList, NoList, OutputList;
};

}  // namespace Page

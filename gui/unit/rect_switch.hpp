// The two-position switch ("Off" left, "On" right) bound to one register of
// the current tool: a touch on a half chooses it and writes 0 or 1 at once.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class RectSwitch : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;

  void TouchHandler(Core::Object* sender);

  Core::Slot OnChange;
  int32_t MbusAddr = -1;
  int32_t State = 0;
  // The result of the last register write (0: the tool took it).
  int32_t WriteResult = 0;

  Core::Ref<Core::SimpleTouchHandler> OffTouch;
  Core::Ref<Core::SimpleTouchHandler> OnTouch;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Frame> Marker;
  Core::Ref<Views::Frame> Border;
  Core::Ref<Views::Text> OffText;
  Core::Ref<Views::Text> OnText;
};

}  // namespace Unit

// The "Enter password" prompt: a masked text box, "OK" and "Cancel", and the
// warning "Incorrect password !!!" that blinks twice after a wrong entry.
// The entry is checked through the device object, never read back or logged.
#pragma once

#include "gui/unit/popup.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class Password : public Popup {
 public:
  void Init() override;
  void TimerProc(Core::Object* sender);

  // Access level the entry gives: 1 the login password, 2 the service
  // password, 0 neither (DeviceClass::CheckSysPwd, CheckServicePwd).
  int32_t CheckEntry() const;
  // A wrong entry: empties the box and starts the blink (a new one during a
  // blink counts again from 0). The opener plays its sound.
  void Refuse();

  Core::Ref<TextBoxRound> TextBox;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<Views::Text> Warning;
  Core::Ref<Core::Timer> BlinkTimer;
  int32_t BlinkCount = 0;
};

}  // namespace Unit

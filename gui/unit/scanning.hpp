// Busy pop-up of the channel search: a four-frame picture stepping every 300 ms.
#pragma once

#include "gui/unit/popup.hpp"

namespace Unit {

class Scanning : public Popup {
 public:
  void Init() override;
  void TimerProc(Core::Object* sender);

  Core::Ref<Views::Image> Picture;
  Core::Ref<Core::Timer> Timer;
};

}  // namespace Unit

// Busy pop-up without a button: the opener closes it when its work reports back.
#pragma once

#include "gui/unit/popup.hpp"

namespace Unit {

class PleaseWait : public Popup {
 public:
  void Init() override;
};

}  // namespace Unit

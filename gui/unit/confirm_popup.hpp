// The confirm pop-up: a question with "OK" and "Cancel"; the opener writes one
// close handler into both release slots and tells the answers by the sender.
#pragma once

#include "gui/unit/popup.hpp"

namespace Unit {

class ConfirmPopup : public Popup {
 public:
  void Init() override;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
};

}  // namespace Unit

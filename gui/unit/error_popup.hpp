// The error pop-up: a title, a message and "OK", whose release slot the opener writes.
#pragma once

#include "gui/unit/popup.hpp"

namespace Unit {

class ErrorPopup : public Popup {
 public:
  void Init() override;
  Core::Ref<WidgetSet::PushButton> OkButton;
};

}  // namespace Unit

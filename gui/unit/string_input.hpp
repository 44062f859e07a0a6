// The name prompt: title, message, one text box, "OK" and "Cancel". The opener
// writes one handler into both release slots and checks the name on "OK".
#pragma once

#include "gui/unit/popup.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class StringInput : public Popup {
 public:
  void Init() override;

  Core::Ref<TextBoxRound> TextBox;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  // The name being changed (tag "rename").
  Core::String OldName = u"0";
};

}  // namespace Unit

// Opening the message and confirmation pop-ups the way every page does: one
// reference per kind, opened only while it is empty, over a scrim on host and
// modal; a message titled "Error" opens with the NG sound. Closing plays the
// tap sound, closes the pop-up and clears the reference.
#pragma once

#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"

namespace Unit {

// OK signals onOk. False when one is open already.
bool OpenMessage(Core::Group& host, Core::Ref<ErrorPopup>& ref, const Core::String& title,
                 const Core::String& message, const Core::String& tag, const Core::Slot& onOk);
// OK and Cancel signal onClose; title empty keeps the pop-up's own.
bool OpenQuestion(Core::Group& host, Core::Ref<ConfirmPopup>& ref, const Core::String& title,
                  const Core::String& message, const Core::String& tag, const Core::Slot& onClose);
// The pop-up that was open (null when none).
Core::Ref<ErrorPopup> CloseMessage(Core::Ref<ErrorPopup>& ref);
Core::Ref<ConfirmPopup> CloseQuestion(Core::Ref<ConfirmPopup>& ref);

}  // namespace Unit

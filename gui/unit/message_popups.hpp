// Opening the message and confirmation pop-ups the way every page does: one
// reference per kind, opened only while it is empty, over a scrim and modal.
// By default a message titled "Error" opens with the NG sound. Closing plays
// the tap sound, closes the pop-up and clears the reference.
#pragma once

#include <optional>

#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"

namespace Unit {

// The device's short sounds.
enum class Sound : uint8_t { None, Tap, Etc, Ok, Ng };
void Play(Sound sound);

// Where a message pop-up is presented: on the group given; on its root once
// it is shown, else on the group itself; or on its root only (nothing opens
// while the group is not shown).
enum class MessageHost : uint8_t { Given, RootOrGiven, Root };

// How a message pop-up opens.
struct MessageWay {
  MessageHost host = MessageHost::Given;
  // Played just before it opens; unset: NG for the title "Error", none otherwise.
  std::optional<Sound> sound;
  // OK signals onOk on a release inside the button only.
  bool okOnActivate = false;
  // False over a pop-up that has a scrim already.
  bool scrim = true;
};

// OK signals onOk. False when one is open already or it has no host.
bool OpenMessage(Core::Group& host, Core::Ref<ErrorPopup>& ref, const Core::String& title,
                 const Core::String& message, const Core::String& tag, const Core::Slot& onOk,
                 const MessageWay& way = {});
// OK and Cancel signal onClose; title empty keeps the pop-up's own.
bool OpenQuestion(Core::Group& host, Core::Ref<ConfirmPopup>& ref, const Core::String& title,
                  const Core::String& message, const Core::String& tag, const Core::Slot& onClose);
// Plays sound, then closes: the pop-up that was open (null when none).
Core::Ref<ErrorPopup> CloseMessage(Core::Ref<ErrorPopup>& ref, Sound sound = Sound::Tap);
Core::Ref<ConfirmPopup> CloseQuestion(Core::Ref<ConfirmPopup>& ref);

}  // namespace Unit

/*
 * Plays the device sounds and opens or closes the error and confirmation pop-ups through OpenPopup
 * and ClosePopup, each held in one reference owned by the caller. OpenMessage chooses the group to
 * present on and the sound from its MessageWay and title. Closing plays a sound first and returns
 * what ClosePopup returns.
 */
#include "gui/unit/message_popups.hpp"

#include "gui/application/device.hpp"

namespace Unit {

void Play(Sound sound) {
  auto dev = Application::Device();
  switch (sound) {
    case Sound::None: break;
    case Sound::Tap: dev->SoundTap(); break;
    case Sound::Etc: dev->SoundEtc(); break;
    case Sound::Ok: dev->SoundOk(); break;
    case Sound::Ng: dev->SoundNg(); break;
  }
}

bool OpenMessage(Core::Group& host, Core::Ref<ErrorPopup>& ref, const Core::String& title,
                 const Core::String& message, const Core::String& tag, const Core::Slot& onOk,
                 const MessageWay& way) {
  // While ref already holds a pop-up, nothing is played or opened.
  if (ref) return false;
  Core::Group* on = &host;
  if (way.host != MessageHost::Given) {
    // With no root, RootOrGiven falls back to host, while Root gives up without opening.
    if (Core::Root* root = host.GetRoot()) on = root;
    else if (way.host == MessageHost::Root) return false;
  }
  // A sound set in way wins. Otherwise only the exact title "Error" plays NG.
  Play(way.sound.value_or(title == u"Error" ? Sound::Ng : Sound::None));
  // The lambda fills the new pop-up. okOnActivate binds onOk to OnActivate instead of OnRelease.
  OpenPopup(
      ref, *on,
      [&](ErrorPopup& p) {
        p.SetTitle(title);
        p.SetMessage(message);
        p.Tag = tag;
        (way.okOnActivate ? p.OkButton->OnActivate : p.OkButton->OnRelease) = onOk;
      },
      way.scrim);
  return true;
}

bool OpenQuestion(Core::Group& host, Core::Ref<ConfirmPopup>& ref, const Core::String& title,
                  const Core::String& message, const Core::String& tag, const Core::Slot& onClose) {
  // Unlike OpenMessage, it plays no sound and always presents on host. Success means OpenPopup
  // returned a non-null pop-up.
  return OpenPopup(ref, host, [&](ConfirmPopup& p) {
           if (!title.empty()) p.SetTitle(title);
           p.SetMessage(message);
           p.Tag = tag;
           p.OkButton->OnRelease = onClose;
           p.CancelButton->OnRelease = onClose;
         }) != nullptr;
}

Core::Ref<ErrorPopup> CloseMessage(Core::Ref<ErrorPopup>& ref, Sound sound) {
  Play(sound);
  return ClosePopup(ref);
}

Core::Ref<ConfirmPopup> CloseQuestion(Core::Ref<ConfirmPopup>& ref) {
  Play(Sound::Tap);
  return ClosePopup(ref);
}

}  // namespace Unit

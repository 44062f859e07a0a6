#include "gui/unit/message_popups.hpp"

#include "gui/application/device.hpp"

namespace Unit {

namespace {
template <class P>
Core::Ref<P> Close(Core::Ref<P>& ref) {
  Application::Device()->SoundTap();
  return ClosePopup(ref);
}
}  // namespace

bool OpenMessage(Core::Group& host, Core::Ref<ErrorPopup>& ref, const Core::String& title,
                 const Core::String& message, const Core::String& tag, const Core::Slot& onOk) {
  if (ref) return false;
  if (title == u"Error") Application::Device()->SoundNg();
  OpenPopup(ref, host, [&](ErrorPopup& p) {
    p.SetTitle(title);
    p.SetMessage(message);
    p.Tag = tag;
    p.OkButton->OnRelease = onOk;
  });
  return true;
}

bool OpenQuestion(Core::Group& host, Core::Ref<ConfirmPopup>& ref, const Core::String& title,
                  const Core::String& message, const Core::String& tag, const Core::Slot& onClose) {
  return OpenPopup(ref, host, [&](ConfirmPopup& p) {
           if (!title.empty()) p.SetTitle(title);
           p.SetMessage(message);
           p.Tag = tag;
           p.OkButton->OnRelease = onClose;
           p.CancelButton->OnRelease = onClose;
         }) != nullptr;
}

Core::Ref<ErrorPopup> CloseMessage(Core::Ref<ErrorPopup>& ref) { return Close(ref); }
Core::Ref<ConfirmPopup> CloseQuestion(Core::Ref<ConfirmPopup>& ref) { return Close(ref); }

}  // namespace Unit

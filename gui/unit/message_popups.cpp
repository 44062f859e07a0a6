#include "gui/unit/message_popups.hpp"

#include "gui/application/device.hpp"

namespace Unit {

namespace {
template <class P>
Core::Ref<P> Close(Core::Ref<P>& ref) {
  Application::Device()->SoundTap();
  auto p = ref;
  if (!p) return p;
  ref.reset();
  p->Close();
  return p;
}
}  // namespace

bool OpenMessage(Core::Group& host, Core::Ref<ErrorPopup>& ref, const Core::String& title,
                 const Core::String& message, const Core::String& tag, const Core::Slot& onOk) {
  if (ref) return false;
  if (title == u"Error") Application::Device()->SoundNg();
  ref = Core::New<ErrorPopup>();
  ref->SetTitle(title);
  ref->SetMessage(message);
  ref->Tag = tag;
  ref->OkButton->OnRelease = onOk;
  ref->Open(host);
  return true;
}

bool OpenQuestion(Core::Group& host, Core::Ref<ConfirmPopup>& ref, const Core::String& title,
                  const Core::String& message, const Core::String& tag, const Core::Slot& onClose) {
  if (ref) return false;
  ref = Core::New<ConfirmPopup>();
  if (!title.empty()) ref->SetTitle(title);
  ref->SetMessage(message);
  ref->Tag = tag;
  ref->OkButton->OnRelease = onClose;
  ref->CancelButton->OnRelease = onClose;
  ref->Open(host);
  return true;
}

Core::Ref<ErrorPopup> CloseMessage(Core::Ref<ErrorPopup>& ref) { return Close(ref); }
Core::Ref<ConfirmPopup> CloseQuestion(Core::Ref<ConfirmPopup>& ref) { return Close(ref); }

}  // namespace Unit

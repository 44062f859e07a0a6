// The common frame of the simple pop-ups (rounded #EDEDED frame, title,
// message), the modal pattern every opener follows (a new scrim, scrim and
// pop-up presented, the pop-up modal; closed in the reverse order), and the
// opening and closing of a pop-up held in a screen's reference.
#pragma once

#include <utility>

#include "gui/unit/scrim.hpp"
#include "kit/effects/effects.hpp"
#include "kit/widgets/widgets.hpp"

namespace Unit {

class Popup : public Core::Group {
 public:
  // The scrim presented beneath this pop-up (null when it has none).
  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Text> Message;
  // What the opener asked, for its close handler.
  Core::String Tag;

  void SetTitle(const Core::String& s) { Title->SetString(s); }
  void SetMessage(const Core::String& s) { Message->SetString(s); }

  // Opening: creates a scrim into Scrim (unless withScrim is false: a pop-up
  // over a pop-up that has one), presents it and then this pop-up on owner
  // (combined), and makes this pop-up modal. Transitions are optional.
  void Open(Core::Group& owner, bool withScrim = true, const Core::Ref<Effects::Transition>& scrimFade = nullptr,
            const Core::Ref<Effects::Transition>& present = nullptr,
            const Core::Ref<Effects::Transition>& dismiss = nullptr);
  // Closing: ends the modal state, dismisses Scrim and then this pop-up.
  void Close();
  // Where it was presented (null once closed or before).
  Core::Group* Host() const { return host_.lock().get(); }

 protected:
  // Frame, title and message of a pop-up of this size.
  void Frame(int w, int h, const char* title, Core::Rect message, const char* text);
  Core::Ref<WidgetSet::PushButton> Button(Core::Rect r, const char* label, const char* name);

 private:
  Core::WeakRef<Core::Group> host_;
};

// A button of the pop-ups ("OK", "Cancel", ...): the small orange push button
// with its label, on owner.
Core::Ref<WidgetSet::PushButton> PutPopupButton(Core::Group& owner, Core::Rect r, const char* label,
                                                const char* name);

// Screens keep one reference per kind of pop-up they open (Error, Confirm,
// Wait, ...): it holds the pop-up while it is open and is empty otherwise.

// Unless ref holds one already: a new T, set up by fill, opened on owner
// (args after owner as Open takes them) and kept in ref. The new pop-up, or
// null when one was open.
template <class T, class Fill, class... OpenArgs>
Core::Ref<T> OpenPopup(Core::Ref<T>& ref, Core::Group& owner, Fill&& fill, OpenArgs&&... args) {
  if (ref) return nullptr;
  ref = Core::New<T>();
  fill(*ref);
  ref->Open(owner, std::forward<OpenArgs>(args)...);
  return ref;
}
template <class T>
Core::Ref<T> OpenPopup(Core::Ref<T>& ref, Core::Group& owner) {
  return OpenPopup(ref, owner, [](T&) {});
}

// Empties ref and closes the pop-up it held: that pop-up, or null when ref
// was empty.
template <class T>
Core::Ref<T> ClosePopup(Core::Ref<T>& ref) {
  Core::Ref<T> popup = std::move(ref);
  ref.reset();
  if (popup) popup->Close();
  return popup;
}

}  // namespace Unit

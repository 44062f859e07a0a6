// The pop-ups of the job and step screens: at most one name dialog, one
// confirm pop-up and one error pop-up at a time, each over its own scrim on
// the root view and modal; the reference is dropped when it closes. The
// error pop-up is opened with Unit::OpenMessage.
#pragma once

#include <span>

#include "gui/unit/button_rect.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/string_input.hpp"

namespace Unit {

class JobPopups {
 public:
  // Both buttons of the dialog signal handler; a dialog already open is reused.
  void OpenInputName(Core::View& from, const Core::String& title, const Core::String& prompt, const Core::String& text,
                     const Core::String& tag, const Core::Slot& handler);
  // Unless one is open; both buttons signal handler.
  void OpenConfirm(Core::View& from, const Core::String& text, const Core::String& tag, const Core::Slot& handler);
  void CloseInputName();
  void CloseConfirm();
  void CloseAll();

  Core::Ref<Unit::StringInput> InputName;
  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Ref<Unit::ErrorPopup> Error;
};

// An icon button of the screens' button bars: no border, icon and label.
Core::Ref<Unit::ButtonRect> PutBarButton(Core::Group& owner, const Core::Rect& r, const char* label, const char* bitmap,
                                         int frame, Graphics::Color tint, const Core::Slot& slot);
// A grey framed box with its title on the top border, on the editors' face.
void PutTitledBox(Core::Group& owner, const Core::Rect& r, const char* title);
// A radio button of the editors (orange 35-pixel look) bound to outlet with
// its selector; its release slot plays the tap sound.
Core::Ref<WidgetSet::RadioButton> PutRadio(Core::Group& owner, const Core::Rect& r, const char* label, int32_t selector,
                                           const Core::Outlet<int32_t>& outlet);
// Lays radio buttons out left to right in r: each as wide as its circle and
// its label, the width left over shared evenly between them, so that every
// label ends well before the next circle.
void LayOutRadioRow(std::span<const Core::Ref<WidgetSet::RadioButton>> buttons, const Core::Rect& r);
using Views::PutLine;

}  // namespace Unit

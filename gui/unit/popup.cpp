/*
 * Builds the shared pop-up frame and buttons, and presents or dismisses a pop-up modally on a host
 * group held weakly, with an optional scrim beneath it.
 */
#include "gui/unit/popup.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

// The title spans the full width at y 20–70; the message goes in the caller's rectangle and wraps.
void Popup::Frame(int w, int h, const char* title, Core::Rect message, const char* text) {
  SetBounds({0, 0, w, h});
  Background = Views::PutFrame(*this, {0, 0, w, h}, "Frame", "BitmapRoundRect", Palette::Panel);
  Title = Views::PutText(*this, {0, 20, w, 70}, "Title", title, Resources::FontE26(), Palette::Ink);
  Message = Views::PutText(*this, message, "Message", text, Resources::FontN25(), Palette::Ink);
  Message->SetWrapText(true);
}

Core::Ref<WidgetSet::PushButton> Popup::Button(Core::Rect r, const char* label, const char* name) {
  return PutPopupButton(*this, r, label, name);
}

Core::Ref<WidgetSet::PushButton> PutPopupButton(Core::Group& owner, Core::Rect r, const char* label,
                                                const char* name) {
  auto b = Core::Put<WidgetSet::PushButton>(owner, r, name);
  b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  b->SetLabel(label);
  return b;
}

void Popup::Open(Core::Group& owner, bool withScrim, const Core::Ref<Effects::Transition>& scrimFade,
                 const Core::Ref<Effects::Transition>& present, const Core::Ref<Effects::Transition>& dismiss) {
  auto self = SelfAs<Popup>();
  auto host = owner.SelfAs<Core::Group>();
  // Kept weakly so Close dismisses from the same group without keeping that group alive.
  host_ = host;
  if (withScrim) {
    Scrim = Core::New<Unit::Scrim>();
    // The scrim is presented first so it lies beneath; the pop-up is then combined with it.
    host->PresentDialog(Scrim, scrimFade, scrimFade);
  }
  host->PresentDialog(self, present, dismiss, withScrim);
  BeginModal();
}

void Popup::Close() {
  auto host = host_.lock();
  auto self = SelfAs<Popup>();
  // The modal state ends even when the host is gone; clearing host_ makes Host() return null
  // afterwards.
  EndModal();
  if (host) {
    if (Scrim) host->DismissDialog(Scrim);
    host->DismissDialog(self);
  }
  host_.reset();
}

}  // namespace Unit

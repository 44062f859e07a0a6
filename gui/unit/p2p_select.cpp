/*
 * Builds the shared picker frame and opens and closes the full-display file browser for the
 * pickers derived from P2P_Select. Build lays out the fixed parts and leaves the buttons'
 * OnRelease to the subclass and the opener. OpenBrowser and CloseBrowser are paired around the
 * Browser field, which is set only while a browser is open.
 */
#include "gui/unit/p2p_select.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void P2P_Select::Build(int32_t w, int32_t h, int32_t iconFrame, Core::Rect iconRect, const char* title,
                       Core::Rect titleRect, int32_t lineEnd, Core::Rect cancelRect, Core::Rect okRect) {
  SetBounds({0, 0, w, h});
  Background = Views::PutFrame(*this, {0, 0, w, h}, "Frame", "BitmapRoundRect", Palette::Panel);
  Icon = Views::PutImage(*this, iconRect, "TitleIcon", "BitmapCommonIcons40", iconFrame, Palette::Ink);
  Title = Views::PutText(*this, titleRect, "Title", title, Resources::FontS25(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  // The separator sits at y 70, just below the 10-to-60 title band that every picker passes in.
  PutLine(*this, {20, 70}, {lineEnd, 70}, Palette::BorderGrey);
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, cancelRect, "Cancel");
  CancelButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CancelButton->SetLabel("Cancel");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, okRect, "OK");
  OkButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  OkButton->SetLabel("OK");
}

void P2P_Select::OpenBrowser(const Core::Slot& onClose) {
  auto root = GetRoot();
  // A second call while a browser is open, or a call before the picker has a root, does nothing.
  if (Browser || !root) return;
  // A tapped log is only selected there.
  Browser = Unit::Browser::OpenPicker(*root, u"./files", onClose);
  Browser->Cover->SetVisible(StatusBarCover);
  // The browser covers the display, so the scrim beneath the picker is hidden until CloseBrowser
  // shows it again.
  if (Scrim) Scrim->SetVisible(false);
  Application::Device()->OnSetCurrPage(10);
}

void P2P_Select::CloseBrowser() {
  auto b = Browser;
  if (!b) return;
  // Browser is cleared before EndModal and the dismissal, so any call that reaches CloseBrowser or
  // DismissBrowser meanwhile finds no open browser and returns early.
  Browser.reset();
  b->EndModal();
  if (auto root = GetRoot()) root->DismissDialog(b);
  if (Scrim) Scrim->SetVisible(true);
  Application::Device()->OnSetCurrPage(5);
}

}  // namespace Unit

// What the peer-to-peer pickers share: a small modal frame with an icon, a
// title, a line and "Cancel" and "OK", and the file browser they open over
// the whole display to choose a folder or a file.
//
// How an opener uses a picker (P2P_SelectType, P2P_SelectFolder,
// P2P_SelectFile):
//   1. create it and a Unit::Scrim, store the scrim in Scrim, set what the
//      picker needs (the file picker's Extension, a proposed file name ...),
//      write one close handler of its own into OkButton->OnRelease and
//      CancelButton->OnRelease, present the scrim and then the picker, and
//      call BeginModal() on the picker;
//   2. in the close handler (sender = the button pressed) read the results
//      on OK, check them and either show its own error (the picker stays
//      open) or act; then EndModal() and dismiss the picker and its scrim.
// A picker never closes itself and does no file work.
#pragma once

#include "gui/unit/browser.hpp"
#include "gui/unit/scrim.hpp"

namespace Unit {

class P2P_Select : public Core::Group {
 public:
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> Title;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<WidgetSet::PushButton> OkButton;
  // The scrim beneath the picker, set by the opener; hidden while the
  // browser is open.
  Core::Ref<Unit::Scrim> Scrim;
  // The browser covers the status bar's band while it is open.
  bool StatusBarCover = false;
  // The browser while it is open.
  Core::Ref<Unit::Browser> Browser;

 protected:
  // The frame of w x h with the icon frame of BitmapCommonIcons40, the title
  // and the line to lineEnd.
  void Build(int32_t w, int32_t h, int32_t iconFrame, Core::Rect iconRect, const char* title, Core::Rect titleRect,
             int32_t lineEnd, Core::Rect cancelRect, Core::Rect okRect);
  // Opens the browser on internal storage (./files); OK and Cancel signal onClose.
  void OpenBrowser(const Core::Slot& onClose);
  // Closes the open browser and shows the scrim again.
  void CloseBrowser();
  // The folder the browser shows: its root and the folders opened below it.
  Core::String BrowserFolder() const { return Browser ? Browser->CurrentFolder() : Core::String(); }
};

}  // namespace Unit

/*
 * Builds the screen both pickers share: a full-screen browser over ./files with its cover shown
 * and its preview hidden, a title over it, and a plain panel where the preview was. The browser's
 * own OK and Cancel become the picker's buttons.
 */
#include "gui/page/tools/p2p_select.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void P2P_Select::Build(const char* title) {
  SetBounds({0, 0, 1280, 800});
  Browser = Core::Put<Unit::Browser>(*this, {0, 0, 1280, 800}, "Browser");
  Browser->Cover->SetVisible(true);
  Browser->ManagerMode = false;
  Browser->Depth = 0;
  Browser->RootName = u"internal storage";
  Browser->InternalRoot = u"./files";
  // The root is set before UpdateFiles, so the first listing is of ./files.
  Browser->OnSetRoot(u"./files");
  Browser->UpdateFiles();
  Browser->Preview->SetVisible(false);
  Title = Views::PutText(*this, {20, 0, 1260, 60}, "Title", title, Resources::FontE26(), Palette::White,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutRect(*this, {896, 381, 1264, 652}, "EntryPanel", Palette::Panel);
  OkButton = Browser->OkButton;
  CancelButton = Browser->CancelButton;
}

}  // namespace Page

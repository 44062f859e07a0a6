/*
 * Adds to the shared picker a line showing the browser's current folder and a file-name box. The
 * browser's OnUpdate keeps the folder line current, and OnSetFileEntry shows or hides the name
 * entry.
 */
#include "gui/page/tools/p2p_select_folder.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void P2P_SelectFolder::Init() {
  auto self = SelfAs<P2P_SelectFolder>();
  Build("Select folder");
  Views::PutText(*this, {905, 390, 1260, 425}, "FolderLabel", "Folder    :", Resources::FontN22(), Palette::Ink,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  FolderText = Views::PutText(*this, {905, 425, 1260, 500}, "FolderText", "", Resources::FontN19(), Palette::Ink,
                              Views::AlignHorzLeft | Views::AlignVertTop);
  FolderText->SetWrapText(true);
  FileLabel = Views::PutText(*this, {905, 510, 1260, 545}, "FileLabel", "Filename  :", Resources::FontN22(),
                             Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  FileBox = Core::Put<Unit::TextBoxRound>(*this, {905, 550, 1255, 605}, "FileBox");
  FileBox->Caption = u"Filename";
  // The folder line follows the browser's walk.
  Browser->OnUpdate = Core::Slot(self, &P2P_SelectFolder::OnFolderChanged);
  // Called once here, so the starting folder shows before any walk.
  OnFolderChanged(nullptr);
}

void P2P_SelectFolder::OnSetFileEntry(bool on) {
  // Hidden and disabled together, so a hidden box takes no input; the label follows it.
  FileBox->SetVisible(on);
  FileBox->SetEnabled(on);
  FileLabel->SetVisible(on);
}

void P2P_SelectFolder::OnFolderChanged(Core::Object*) {
  FolderText->SetString(Browser->DisplayFolder());
}

}  // namespace Page

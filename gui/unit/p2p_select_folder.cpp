/*
 * Lets the user choose a folder in the browser and type a file name, then checks both in SaveError
 * for the opener. The folder box starts at "./files", the browser's root, and only the browser's
 * OK changes it. The file box is typed on the keypad and can be hidden with OnSetFileEntry.
 * SaveError reads FolderPath and OnGetFilename, so its result reflects what both boxes hold at the
 * moment of the call.
 */
#include "gui/unit/p2p_select_folder.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Unit {

void P2P_SelectFolder::Init() {
  auto self = SelfAs<P2P_SelectFolder>();
  Build(800, 325, 36, {20, 10, 70, 60}, "Select folder", {80, 10, 760, 60}, 780, {520, 260, 640, 305},
        {660, 260, 780, 305});
  // The labels' column as wide as "Filename  :" needs, the boxes right of it.
  FolderLabel = Views::PutText(*this, {35, 90, 150, 150}, "FolderLabel", "Folder    :", Resources::FontN22(),
                               Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  FolderBox = Core::Put<Unit::TextBoxRound>(*this, {150, 90, 715, 150}, "FolderBox");
  FolderBox->OnSetDisplayOnly();  // shown, not typed in
  FolderBox->AsIs = true;
  FolderBox->OnSetString(u"./files");
  BrowseButton = Core::Put<Unit::ButtonRect>(*this, {720, 94, 780, 145}, "Browse");
  BrowseButton->OnSetLabel(u"...");
  BrowseButton->OnRelease = Core::Slot(self, &P2P_SelectFolder::OnRelease);
  FileLabel = Views::PutText(*this, {35, 170, 150, 230}, "FileLabel", "Filename  :", Resources::FontN22(), Palette::Ink,
                             Views::AlignHorzLeft | Views::AlignVertCenter);
  FileBox = Core::Put<Unit::TextBoxRound>(*this, {150, 170, 715, 230}, "FileBox");
  FileBox->Caption = u"Filename";
  FileBox->AsIs = true;  // the name the file gets
}

void P2P_SelectFolder::OnSetFileEntry(bool on) {
  // Hiding also disables the box so it takes no input; the label is only hidden.
  FileBox->SetVisible(on);
  FileBox->SetEnabled(on);
  FileLabel->SetVisible(on);
}

void P2P_SelectFolder::OnRelease(Core::Object* sender) {
  if (sender == BrowseButton.get()) PresentBrowser();
}

void P2P_SelectFolder::PresentBrowser() {
  OpenBrowser(Core::Slot(SelfAs<P2P_SelectFolder>(), &P2P_SelectFolder::DismissBrowser));
}

void P2P_SelectFolder::DismissBrowser(Core::Object* sender) {
  // The tap sound plays for both browser buttons, before the check for an open browser.
  Application::Device()->SoundTap();
  if (!Browser) return;
  // Cancel skips this and keeps the folder that was shown before.
  if (sender == Browser->OkButton.get()) FolderBox->OnSetString(BrowserFolder());
  CloseBrowser();
}

}  // namespace Unit

namespace Unit {

Core::String P2P_SelectFolder::SaveError() {
  if (FolderPath().empty()) return u"Please select path to save.";
  Core::String name = OnGetFilename();
  // With PlainNames the name is checked only here: "a/b" returns the slash message, while "ab"
  // returns empty, meaning it can be saved.
  if (PlainNames) {
    if (name.empty()) return u"Please enter file name to save.";
    if (name.find(u'/') != Core::String::npos) return u"Can not use \"/\" in the file name.";
    return {};
  }
  // Codes 2 and 4 share one message; any code not listed counts as a valid name and returns empty.
  switch (Application::Device()->CheckName(Views::Literal(name))) {  // read as the keypad typed it
    case 1:
      return u"Please enter file name to save.";
    case 2:
    case 4:
      return u"Invalid input.";
    case 3:
      return u"Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>";
    default:
      return {};
  }
}

}  // namespace Unit

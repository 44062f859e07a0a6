// The folder picker "Select folder": the folder (chosen in the file browser,
// "./files" at first) and a file name typed on the keypad. The opener fills
// the proposed name with OnSetFilename and reads FolderPath() and
// OnGetFilename() on OK (see p2p_select.hpp for the opener's part).
#pragma once

#include "gui/unit/button_rect.hpp"
#include "gui/unit/p2p_select.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class P2P_SelectFolder : public P2P_Select {
 public:
  void Init() override;

  void OnSetFilename(const Core::String& text) { FileBox->OnSetString(text); }
  Core::String OnGetFilename() { return FileBox->OnGetString(); }
  // Shows or hides the file-name entry (shown at creation).
  void OnSetFileEntry(bool on);
  // The folder chosen (the folder box's text).
  Core::String FolderPath() const { return FolderBox->String; }
  // Why the folder and the typed name cannot be saved to ("Error" text);
  // empty when they can.
  Core::String SaveError();
  // The opener's rule for the typed name: refused only when empty or holding
  // "/" (else the device layer's name check).
  bool PlainNames = false;

  // "..." opens the browser; other senders do nothing.
  void OnRelease(Core::Object* sender);
  void PresentBrowser();
  // The browser's OK takes its current folder; its Cancel keeps the old one.
  void DismissBrowser(Core::Object* sender);

  Core::Ref<Views::Text> FolderLabel;
  Core::Ref<Unit::TextBoxRound> FolderBox;
  Core::Ref<Unit::ButtonRect> BrowseButton;
  Core::Ref<Views::Text> FileLabel;
  Core::Ref<Unit::TextBoxRound> FileBox;
};

}  // namespace Unit

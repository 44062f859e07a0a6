// The folder picker with a file-name entry: a file browser over the drives
// starting at ./files, the folder walked to and the name typed. One slot of
// the creator gets both OK and Cancel (sender = the button); the picker stays
// open until the creator dismisses it.
#pragma once

#include "gui/page/tools/p2p_select.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

class P2P_SelectFolder : public P2P_Select {
 public:
  void Init() override;

  void OnSetFilename(const Core::String& text) { FileBox->OnSetString(text); }
  Core::String OnGetFilename() { return FileBox->OnGetString(); }
  void OnSetFileEntry(bool on);
  // The folder chosen: the browser's current folder.
  Core::String FolderPath() const { return Browser->CurrentFolder(); }
  void OnFolderChanged(Core::Object* sender);

  Core::Ref<Views::Text> FolderText;
  Core::Ref<Views::Text> FileLabel;
  Core::Ref<Unit::TextBoxRound> FileBox;
};

}  // namespace Page

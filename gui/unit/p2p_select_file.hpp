// The file picker "Select file": a file chosen in the file browser whose
// extension (from its last ".") begins with Extension, and the optional tick
// box "Download only barcode parameter" (hidden at creation). The opener sets
// Extension and reads FilePath() (empty when none) and BarcodeOnlyOutlet on
// OK (see p2p_select.hpp for the opener's part).
#pragma once

#include "gui/unit/button_rect.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/p2p_select.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class P2P_SelectFile : public P2P_Select {
 public:
  void Init() override;

  bool OnGetBarcodeOnly() const { return BarcodeOnly; }
  void OnSetBarcodeOnly(bool on);
  // The extension a chosen file must have (".csv", ".p2p", ".xml").
  Core::String Extension = u".xxx";
  // The chosen file's full path; empty when none.
  Core::String FilePath() const { return Path; }

  // "..." opens the browser; any other sender plays the tap sound.
  void OnRelease(Core::Object* sender);
  void PresentBrowser();
  // The browser's OK takes the selected file of the extension (or clears the
  // choice when none is selected); its Cancel keeps the old choice.
  void DismissBrowser(Core::Object* sender);
  void PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag);
  void DismissDialog1(Core::Object* sender);

  Core::String Path;
  bool BarcodeOnly = false;
  Core::Outlet<bool> BarcodeOnlyOutlet;
  Core::Ref<Views::Text> FileLabel;
  Core::Ref<Unit::TextBoxRound> FileBox;
  Core::Ref<Unit::ButtonRect> BrowseButton;
  Core::Ref<WidgetSet::ToggleButton> BarcodeOption;
  Core::Ref<Unit::ErrorPopup> ErrorPopup;

 private:
  void SetPath(const Core::String& path);
};

}  // namespace Unit

// The file picker: a file browser over the drives starting at ./files, the
// file touched, and an optional check option "Download only barcode
// parameter". One slot of the creator gets both OK and Cancel.
#pragma once

#include "gui/page/tools/p2p_select.hpp"

namespace Page {

class P2P_SelectFile : public P2P_Select {
 public:
  void Init() override;

  bool OnGetBarcodeOnly() const { return BarcodeOnly; }
  void OnSetBarcodeOnly(bool on);
  // The extension a chosen file must have (".csv"); empty: any.
  Core::String Extension;
  // The chosen file's path; empty when no file of the extension is chosen.
  Core::String FilePath() const;
  void OnFileTouched(Core::Object* sender);

  bool BarcodeOnly = false;
  Core::Outlet<bool> BarcodeOnlyOutlet;
  Core::Ref<Views::Text> FileText;
  Core::Ref<WidgetSet::ToggleButton> BarcodeOption;
};

}  // namespace Page

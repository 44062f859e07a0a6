/*
 * Adds to the shared picker a label showing the touched file's name and a "barcode only" check box
 * bound to BarcodeOnly. FilePath gives the chosen file's full path, or empty when the selection is
 * a folder or lacks the extension.
 */
#include "gui/page/tools/p2p_select_file.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void P2P_SelectFile::Init() {
  auto self = SelfAs<P2P_SelectFile>();
  Build("Select file");
  Browser->OnFileTouched = Core::Slot(self, &P2P_SelectFile::OnFileTouched);
  Views::PutText(*this, {905, 390, 1260, 425}, "FileLabel", "File  :", Resources::FontN22(), Palette::Ink,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  FileText = Views::PutText(*this, {905, 425, 1260, 520}, "FileText", "", Resources::FontN19(), Palette::Ink,
                            Views::AlignHorzLeft | Views::AlignVertTop);
  FileText->SetWrapText(true);
  // The check box reads and sets BarcodeOnly through this outlet, and redraws when "BarcodeOnly"
  // is notified.
  BarcodeOnlyOutlet = Core::MakeOutlet<bool>(self, "BarcodeOnly", &P2P_SelectFile::OnGetBarcodeOnly,
                                             &P2P_SelectFile::OnSetBarcodeOnly);
  BarcodeOption = Core::Put<WidgetSet::ToggleButton>(*this, {900, 655, 1270, 705}, "BarcodeOption");
  BarcodeOption->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
  BarcodeOption->SetLabel("   Download only barcode parameter");
  BarcodeOption->SetOutlet(BarcodeOnlyOutlet);
}

void P2P_SelectFile::OnSetBarcodeOnly(bool on) {
  BarcodeOnly = on;
  Core::NotifyObservers(this, "BarcodeOnly");
}

Core::String P2P_SelectFile::FilePath() const {
  int32_t row = Browser->FileList->SelectedItem();
  // Rows below NoOfDirs are folders, so choosing one gives an empty path.
  if (row < Browser->NoOfDirs) return {};
  Core::String name = Browser->NameAt(row);
  if (name.empty()) return {};
  // A suffix test: with ".csv", "a.csv" passes while "a.txt" and the too-short "cs" are refused;
  // the size check keeps compare in range.
  if (!Extension.empty() &&
      (name.size() < Extension.size() || name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0))
    return {};
  return Browser->CurrentFolder() + u"/" + name;
}

// Shows whatever row is touched, even one that FilePath would refuse.
void P2P_SelectFile::OnFileTouched(Core::Object*) { FileText->SetString(Browser->NameAt(Browser->FileList->SelectedItem())); }

}  // namespace Page

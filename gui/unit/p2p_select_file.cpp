/*
 * Lets the user pick one file in the browser, checks its extension against Extension and shows the
 * chosen path in a display-only box. "..." goes through OnRelease to PresentBrowser, and the
 * browser's buttons go to DismissBrowser. DismissBrowser either stores the path with SetPath and
 * closes the browser, or clears the path and raises an error popup while the browser stays open.
 * The barcode tick box reads and writes BarcodeOnly through its outlet.
 */
#include "gui/unit/p2p_select_file.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void P2P_SelectFile::Init() {
  auto self = SelfAs<P2P_SelectFile>();
  Build(800, 250, 27, {30, 10, 80, 60}, "Select file", {90, 10, 780, 60}, 780, {525, 185, 645, 230},
        {665, 185, 785, 230});
  FileLabel = Views::PutText(*this, {35, 90, 115, 150}, "FileLabel", "File  :", Resources::FontN22(), Palette::Ink,
                             Views::AlignHorzLeft | Views::AlignVertCenter);
  FileBox = Core::Put<Unit::TextBoxRound>(*this, {90, 90, 715, 150}, "FileBox");
  FileBox->OnSetDisplayOnly();  // the file is chosen with "..."
  FileBox->AsIs = true;
  BrowseButton = Core::Put<Unit::ButtonRect>(*this, {722, 94, 782, 145}, "Browse");
  BrowseButton->OnSetLabel(u"...");
  BrowseButton->OnRelease = Core::Slot(self, &P2P_SelectFile::OnRelease);
  BarcodeOnlyOutlet =
      Core::MakeOutlet<bool>(self, "BarcodeOnly", &P2P_SelectFile::OnGetBarcodeOnly, &P2P_SelectFile::OnSetBarcodeOnly);
  // From the labels' edge to the buttons: the whole label fits.
  BarcodeOption = Core::Put<WidgetSet::ToggleButton>(*this, {35, 175, 515, 235}, "BarcodeOption");
  BarcodeOption->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
  BarcodeOption->SetLabel("   Download only barcode parameter");
  BarcodeOption->SetOutlet(BarcodeOnlyOutlet);
  // The tick box stays hidden and inactive until an opener shows and enables it.
  BarcodeOption->SetVisible(false);
  BarcodeOption->SetEnabled(false);
  // Without an opener's handler the buttons only sound.
  OkButton->OnRelease = Core::Slot(self, &P2P_SelectFile::OnRelease);
  CancelButton->OnRelease = Core::Slot(self, &P2P_SelectFile::OnRelease);
}

void P2P_SelectFile::OnSetBarcodeOnly(bool on) {
  BarcodeOnly = on;
  // Notifying the outlet's observers lets the tick box redraw with the new state.
  Core::NotifyObservers(this, "BarcodeOnly");
}

void P2P_SelectFile::SetPath(const Core::String& path) {
  Path = path;
  FileBox->OnSetString(path);
}

void P2P_SelectFile::OnRelease(Core::Object* sender) {
  if (sender == BrowseButton.get())
    PresentBrowser();
  else
    Application::Device()->SoundTap();
}

void P2P_SelectFile::PresentBrowser() {
  OpenBrowser(Core::Slot(SelfAs<P2P_SelectFile>(), &P2P_SelectFile::DismissBrowser));
}

void P2P_SelectFile::DismissBrowser(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!Browser) return;
  if (sender != Browser->OkButton.get()) {
    CloseBrowser();
    return;
  }
  int32_t row = Browser->FileList->SelectedItem();
  // Rows below NoOfDirs are folders, so choosing one clears the file choice and closes the
  // browser.
  if (row < Browser->NoOfDirs) {
    SetPath({});
    CloseBrowser();
    return;
  }
  Core::String name = Browser->NameAt(row);
  // Example with Extension ".csv": for "log.csv" dot is 3, the four characters from index 3 equal
  // ".csv", and 7 minus 3 is at least 4, so the path becomes the folder plus "/log.csv". For
  // "log.txt" the compare fails and the code falls through to the error below.
  size_t dot = name.rfind(u'.');
  if (dot != Core::String::npos && name.compare(dot, Extension.size(), Extension) == 0 &&
      name.size() - dot >= Extension.size()) {
    SetPath(BrowserFolder() + u"/" + name);
    CloseBrowser();
    return;
  }
  // A wrong file clears the old choice and the browser stays open behind the error popup.
  SetPath({});
  PresentDialog1(u"Error", u"Invalid file.", {});
}

void P2P_SelectFile::PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag) {
  // The popup is hosted on the root rather than on this picker; its close slot only closes it
  // again.
  Unit::OpenMessage(*this, ErrorPopup, title, message, tag,
                    Core::Slot(SelfAs<P2P_SelectFile>(), &P2P_SelectFile::DismissDialog1),
                    {.host = Unit::MessageHost::Root});
}

void P2P_SelectFile::DismissDialog1(Core::Object*) { Unit::CloseMessage(ErrorPopup); }

}  // namespace Unit

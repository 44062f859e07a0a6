/*
 * Runs a software upgrade dialog. Browse opens a file picker, and DismissBrowser accepts only
 * ".vkr" names, recording the full path. Upgrade asks for confirmation, and the confirm handler
 * calls the device installer. On success the buttons hide and a timer moves a 0 to 100 bar one
 * step per tick. At the end a success message tagged "upgrade" appears, and dismissing it restarts
 * the system. Dialog1 carries errors and the final notice, Dialog2 the question; tags tell the
 * dismiss handlers which flow they belong to.
 */
#include "gui/page/system/sw_upgrade.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void SwUpgrade::Init() {
  auto self = SelfAs<SwUpgrade>();
  SetBounds({0, 0, 800, 330});
  Background = Views::PutFrame(*this, {0, 0, 800, 330}, "Frame", "BitmapRoundRect", Palette::Panel);
  Views::PutText(*this, {0, 20, 800, 70}, "Title", "Software upgrade", Resources::FontE26(), Palette::Ink);
  Views::PutText(*this, {40, 100, 200, 160}, "Label", "Select file : ", Resources::FontN22(), Palette::Ink,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  FileBox = Core::Put<Unit::TextBoxRound>(*this, {190, 100, 690, 160}, "FileBox");
  FileBox->OnSetDisplayOnly();  // the file is chosen with "..."
  FileBox->AsIs = true;
  BrowseButton = Core::Put<Unit::ButtonRect>(*this, {700, 104, 760, 156}, "Browse");
  BrowseButton->OnSetLabel(u"...");
  BrowseButton->OnRelease = Core::Slot(self, &SwUpgrade::OnRelease);
  Bar = Core::Put<WidgetSet::HorizontalValueBar>(*this, {240, 200, 480, 221}, "Bar");
  Bar->SetAppearance(Core::Auto<OrangeWidgets::HorizontalValueBar_Medium>());
  Bar->SetRange(0, 100);
  Bar->SetCurrentValue(0);
  // The bar and the percentage stay hidden until an install succeeds.
  Bar->SetVisible(false);
  Progress = Views::PutText(*this, {490, 190, 590, 230}, "Progress", "0 %%", Resources::FontN25(), Palette::Ink);
  Progress->SetVisible(false);
  UpgradeButton = Core::Put<WidgetSet::PushButton>(*this, {500, 260, 630, 310}, "Upgrade");
  UpgradeButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  UpgradeButton->SetLabel("Upgrade");
  UpgradeButton->OnRelease = Core::Slot(self, &SwUpgrade::OnRelease);
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {640, 260, 770, 310}, "Cancel");
  CancelButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CancelButton->SetLabel("Cancel");
  Timer = Core::New<Core::Timer>();
  Timer->SetPeriod(100);
  Timer->OnTrigger = Core::Slot(self, &SwUpgrade::OnTimer);
  // The install target, read once here.
  ProgramFile = Application::DeviceClass::ProgramPath();
}

void SwUpgrade::OnRelease(Core::Object* sender) {
  // Browse returns without the tap sound; DismissBrowser plays it.
  if (sender == BrowseButton.get()) {
    PresentBrowser();
    return;
  }
  // Other senders are ignored, including CancelButton, whose slot the opener writes.
  if (sender != UpgradeButton.get()) return;
  Application::Device()->SoundTap();
  // This checks the box text, not FilePath; DismissBrowser sets and clears both together.
  if (FileBox->String.empty()) {
    PresentDialog1(u"Error", u"Please select a file.", {});
    return;
  }
  PresentDialog2(u"Confirmation", u"Correct ?\n\n" + Views::Literal(FileBox->String), u"upgrade");
}

void SwUpgrade::PresentBrowser() {
  auto root = GetRoot();
  // Only one picker at a time; DismissBrowser resets Browser.
  if (Browser || !root) return;
  Browser = Unit::Browser::OpenPicker(*root, u"./files", Core::Slot(SelfAs<SwUpgrade>(), &SwUpgrade::DismissBrowser));
  // The opener's scrim is hidden while the picker is up and shown again in DismissBrowser.
  if (Scrim) Scrim->SetVisible(false);
}

void SwUpgrade::DismissBrowser(Core::Object* sender) {
  Application::Device()->SoundTap();
  auto b = Browser;
  if (!b) return;
  if (sender == b->OkButton.get()) {
    int32_t row = b->FileList->SelectedItem();
    // Rows below NoOfDirs are folders; confirming one clears the choice and closes the picker.
    if (row >= b->NoOfDirs) {
      Core::String name = b->NameAt(row);
      size_t dot = name.rfind(u'.');
      // Compares the four characters from the last dot with ".vkr": "fw.vkr" passes, "fw.bin" or
      // "fw" fails. On failure the method returns before Browser is reset, so the picker stays
      // open.
      if (dot == Core::String::npos || name.compare(dot, 4, u".vkr") != 0) {
        FileBox->OnSetString({});
        FilePath.clear();
        PresentDialog1(u"Error", u"Invalid file.", {});
        return;
      }
      FilePath = b->CurrentFolder() + u"/" + name;
      FileBox->OnSetString(name);
    } else {
      FileBox->OnSetString({});
      FilePath.clear();
    }
  }
  // Browser is cleared first, while the local b keeps the picker alive for EndModal and
  // DismissDialog.
  Browser.reset();
  b->EndModal();
  if (auto root = GetRoot()) root->DismissDialog(b);
  if (Scrim) Scrim->SetVisible(true);
}

void SwUpgrade::PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag) {
  Unit::OpenMessage(*this, Dialog1, title, message, tag, Core::Slot(SelfAs<SwUpgrade>(), &SwUpgrade::DismissDialog1),
                    {.host = Unit::MessageHost::Root});
}

void SwUpgrade::DismissDialog1(Core::Object*) {
  auto d = Unit::CloseMessage(Dialog1);
  // Only the success notice carries the "upgrade" tag; error messages use an empty tag, so closing
  // them never restarts.
  if (d && d->Tag == u"upgrade") Application::Device()->SystemRestart();
}

void SwUpgrade::PresentDialog2(const Core::String& title, const Core::String& message, const Core::String& tag) {
  if (auto root = GetRoot())
    Unit::OpenQuestion(*root, Dialog2, title, message, tag, Core::Slot(SelfAs<SwUpgrade>(), &SwUpgrade::DismissDialog2));
}

void SwUpgrade::DismissDialog2(Core::Object* sender) {
  auto d = Unit::CloseQuestion(Dialog2);
  if (!d || sender != d->OkButton.get() || d->Tag != u"upgrade") return;
  auto dev = Application::Device();
  // A file gone since it was chosen: nothing more.
  if (dev->CheckFileDirExist(FilePath) != 0) return;
  // Any result other than UpgradeDone or UpgradeInvalid gets the retry message.
  switch (dev->InstallUpgrade(FilePath, ProgramFile)) {
    case Application::DeviceClass::UpgradeDone:
      // With both buttons hidden and disabled, the dialog cannot be closed during the count.
      UpgradeButton->SetVisible(false);
      UpgradeButton->SetEnabled(false);
      CancelButton->SetVisible(false);
      CancelButton->SetEnabled(false);
      Bar->SetVisible(true);
      Progress->SetVisible(true);
      Timer->SetEnabled(true);
      return;
    case Application::DeviceClass::UpgradeInvalid:
      PresentDialog1(u"Error", u"Invalid file.", {});
      return;
    default:
      PresentDialog1(u"Error", u"Failed to upgrade.\n\nPlease retry.", {});
      return;
  }
}

void SwUpgrade::OnTimer(Core::Object*) {
  // The bar steps once per tick from 0; at MaxValue, which is 100 here, the timer stops and the
  // success notice opens.
  int32_t v = Bar->CurrentValue() + 1;
  Bar->SetCurrentValue(v);
  Progress->SetString(Core::FromInt(v) + u" %%");
  if (v < Bar->MaxValue()) return;
  Timer->SetEnabled(false);
  PresentDialog1(u"Success", u"Press OK to restart the system.", u"upgrade");
}

}  // namespace Page

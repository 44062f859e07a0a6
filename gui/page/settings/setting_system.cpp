/*
 * Builds a system settings page: login password change, language radios, a clock redrawn every
 * timer period, factory reset and peer-to-peer save and load. OnRelease dispatches every button.
 * Factory reset runs as a chain of pop-ups: a confirmation (Dialog2), then the password pop-up,
 * then FactoryReset, then a Dialog1 message whose dismissal restarts the system. The tag carried
 * by each pop-up decides the next step. The time editor and the P2P pickers open modally over a
 * scrim, each kept in a member that also blocks a second copy. Save and load show a processing
 * pop-up that the device's ProcessingEvent closes through onProcessing.
 */
#include "gui/page/settings/setting_system.hpp"

#include <cstdio>

#include "gui/application/device.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

// Tags are stored in a pop-up's Tag and compared when it closes to choose what follows.
const char16_t* const kFactoryReset = u"factory reset";
const char16_t* const kP2PSave = u"p2p_save";
const char16_t* const kP2PLoad = u"p2p_load";
// A tag that no close handler acts on, so the message just closes.
const char16_t* const kNoCare = u"do not care";
const char16_t* const kRestartMessage = u"Press OK to restart the system.";

}  // namespace

void SettingSystem::Init() {
  using namespace SettingParts;
  auto self = SelfAs<SettingSystem>();
  SetBounds({0, 0, 1090, 760});
  PutBackground(*this);
  Core::Slot release(self, &SettingSystem::OnRelease);

  PutCaption(*this, {40, 20, 500, 60}, 35, "Password");
  const char* labels[3] = {"Current password :", "New password :", "Confirm password :"};
  const char* names[3] = {"CurrentPassword", "NewPassword", "ConfirmPassword"};
  for (int i = 0; i < 3; i++) {
    PutLabel(*this, {40, 75 + i * 60, 270, 125 + i * 60}, labels[i]);
    auto box = PutTextBox(*this, {280, 75 + i * 60, 520, 125 + i * 60}, names[i], true);
    box->Caption = Core::S(labels[i]);
    PasswordBoxes[size_t(i)] = box;
  }
  PasswordApplyButton = PutButton(*this, {360, 265, 520, 320}, "Apply", release);

  Views::PutRect(*this, {550, 20, 552, 420}, "DividerMiddle", Palette::Grey);
  PutCaption(*this, {580, 20, 1060, 60}, 68, "Language");
  const char* languages[8] = {"   English", "   Spanish", "   French",     "   German",
                              "   Mandarin", "   Portuguese", "   Czech", "   Italian"};
  // The eight radios share this outlet, and each carries its index 0 to 7 as its value.
  auto language = Core::MakeOutlet<int32_t>(self, "Language", &SettingSystem::OnGetLanguage, &SettingSystem::OnSetLanguage);
  for (int i = 0; i < 8; i++) {
    // Two columns of four: i = 5 gives col 1, row 1, so the bounds are {830, 115, 1050, 155}.
    int col = i / 4, row = i % 4;
    LanguageRadios[size_t(i)] =
        PutRadio(*this, {600 + col * 230, 70 + row * 45, 820 + col * 230, 110 + row * 45}, languages[i], i, language, release);
  }
  Views::PutRect(*this, {570, 265, 1060, 267}, "DividerTime", Palette::Grey);
  PutCaption(*this, {580, 285, 1060, 325}, 16, "System time");
  ClockText = Views::PutText(*this, {600, 340, 880, 400}, "ClockText", "", Resources::FontS30(), Palette::Ink,
                             Views::AlignHorzLeft | Views::AlignVertCenter);
  TimeChangeButton = PutButton(*this, {890, 342, 1050, 397}, "Change", release);

  Views::PutRect(*this, {30, 440, 1060, 442}, "DividerBottom", Palette::Grey);
  PutCaption(*this, {40, 460, 500, 500}, 17, "Factory reset");
  PutLabel(*this, {60, 510, 520, 560}, "All settings are returned to the factory settings.",
           Views::AlignHorzLeft | Views::AlignVertCenter)
      ->SetWrapText(true);
  ResetApplyButton = PutButton(*this, {360, 580, 520, 635}, "Apply", release);
  Views::PutRect(*this, {550, 460, 552, 740}, "DividerLower", Palette::Grey);
  PutCaption(*this, {580, 460, 1060, 500}, 59, "P2P");
  PutLabel(*this, {600, 510, 1060, 560}, "Copy data (setting, job, barcode ... ) between Lumo.",
           Views::AlignHorzLeft | Views::AlignVertCenter)
      ->SetWrapText(true);
  P2PButton = PutButton(*this, {890, 580, 1050, 635}, "P2P", release);

  // The timer runs from Init onward, and each period redraws the clock from the device time.
  Timer = Core::New<Core::Timer>();
  Timer->SetPeriod(1000);
  Timer->OnTrigger = Core::Slot(self, &SettingSystem::TimerProc);
  Timer->SetEnabled(true);
  ProcessingHandler = Core::New<Core::SystemEventHandler>();
  ProcessingHandler->OnEvent = Core::Slot(self, &SettingSystem::onProcessing);
  // The device's ProcessingEvent triggers onProcessing, which ends a P2P save or load.
  ProcessingHandler->SetEvent(Application::Device()->ProcessingEvent);
  RefreshTime();
}

Core::String SettingSystem::TimeText(const Unit::Time& t) {
  char text[64];
  // Year is not padded while the other fields are padded to two digits.
  snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  return Core::S(text);
}

Core::String SettingSystem::DefaultArchiveName(const Unit::Time& t) {
  char text[64];
  // The date is packed with padding; for example, month 3 and day 7 become "0307" before ".p2p".
  snprintf(text, sizeof text, "Lumo_%04d%02d%02d.p2p", t.Year, t.Month, t.Day);
  return Core::S(text);
}

void SettingSystem::RefreshTime() { ClockText->SetString(TimeText(*Application::Device()->GetTime())); }

void SettingSystem::TimerProc(Core::Object*) { RefreshTime(); }

void SettingSystem::OnSetLanguage(int32_t value) {
  Language = value;
  // Notifies under "Language", the name the outlet was made with.
  Core::NotifyObservers(this, "Language");
}

void SettingSystem::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (sender == PasswordApplyButton.get())
    ApplyPassword();
  else if (sender == TimeChangeButton.get())
    OpenSysTimeEditor();
  else if (sender == ResetApplyButton.get())
    OpenDialog2(u"Confirmation", PagesEdition().factoryResetQuestion, kFactoryReset);
  else if (sender == P2PButton.get())
    OpenSelectType();
}

void SettingSystem::ApplyPassword() {
  auto dev = Application::Device();
  Core::String current = PasswordBoxes[0]->OnGetString(), fresh = PasswordBoxes[1]->OnGetString(),
               confirm = PasswordBoxes[2]->OnGetString();
  const char16_t* error = nullptr;
  // The checks run in order and the first one that fails gives the message; the old password is
  // checked only once all three boxes are filled.
  if (current.empty())
    error = u"Please enter old password.";
  else if (fresh.empty())
    error = u"Please enter new password.";
  else if (confirm.empty())
    error = u"Please enter confirm password.";
  else if (!dev->CheckSysPwd(current))
    error = u"Incorrect old password.";
  else if (fresh != confirm)
    error = u"New and confirm password do not match.";
  if (error) return OpenDialog1(u"Error", error, {});
  // A non-zero result from SetSysPwd or SaveSetting is reported as failure and leaves the boxes as
  // typed.
  if (dev->SetSysPwd(fresh) != 0) return OpenDialog1(u"Error", u"Failed to change password.", {});
  if (dev->SaveSetting() != 0) return OpenDialog1(u"Error", u"Failed to save.", {});
  // The three boxes are cleared only after the new password has been set and saved.
  for (auto& box : PasswordBoxes) box->OnSetString({});
  OpenDialog1(u"Success", u"Password has been changed successfully.", {});
}

// ---- message, confirmation and password pop-ups ---------------------------------

void SettingSystem::OpenDialog1(const Core::String& title, const Core::String& message, const Core::String& tag) {
  Unit::OpenMessage(*this, Dialog1, title, message, tag,
                    Core::Slot(SelfAs<SettingSystem>(), &SettingSystem::CloseDialog1),
                    {.host = Unit::MessageHost::RootOrGiven});
}

void SettingSystem::CloseDialog1(Core::Object*) {
  auto popup = Unit::CloseMessage(Dialog1);
  // The system restarts only when the message being dismissed is tagged reset or load; error
  // messages carry an empty tag, so they just close.
  if (popup && (popup->Tag == kFactoryReset || popup->Tag == kP2PLoad)) Application::Device()->SystemRestart();
}

void SettingSystem::OpenDialog2(const Core::String& title, const Core::String& message, const Core::String& tag) {
  Unit::OpenQuestion(SettingParts::PopupHost(*this), Dialog2, title, message, tag,
                     Core::Slot(SelfAs<SettingSystem>(), &SettingSystem::CloseDialog2));
}

void SettingSystem::CloseDialog2(Core::Object* sender) {
  Application::Device()->SoundTap();
  auto popup = Unit::ClosePopup(Dialog2);
  // Only OK on a question tagged for reset goes on to the password check.
  if (popup && sender == popup->OkButton.get() && popup->Tag == kFactoryReset) OpenPassword(kFactoryReset);
}

void SettingSystem::OpenPassword(const Core::String& tag) {
  // A pop-up that already has a host is showing, so a second request is ignored.
  if (PasswordPopup && PasswordPopup->Host()) return;
  auto self = SelfAs<SettingSystem>();
  // The pop-up is created once and its handlers wired once; later calls only reset its tag and
  // text.
  if (!PasswordPopup) {
    PasswordPopup = Core::New<Unit::Password>();
    PasswordPopup->OkButton->OnRelease = Core::Slot(self, &SettingSystem::PasswordHandler);
    PasswordPopup->CancelButton->OnRelease = Core::Slot(self, &SettingSystem::PasswordHandler);
  }
  PasswordPopup->Tag = tag;
  PasswordPopup->TextBox->OnSetString({});
  PasswordPopup->Open(SettingParts::PopupHost(*this));
}

void SettingSystem::PasswordHandler(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  // A stray press while the pop-up is not shown does nothing.
  if (!PasswordPopup || !PasswordPopup->Host()) return;
  if (sender == PasswordPopup->CancelButton.get()) {
    PasswordPopup->Close();
    return;
  }
  if (sender != PasswordPopup->OkButton.get()) return;
  // Only the login password opens the reset (not the service password).
  if (!dev->CheckSysPwd(PasswordPopup->TextBox->OnGetString())) {
    // A wrong password leaves the pop-up open for another try and sounds NG.
    PasswordPopup->Refuse();
    dev->SoundNg();
    return;
  }
  // The tag is copied and the text cleared before Close, so no typed password stays in the box.
  Core::String tag = PasswordPopup->Tag;
  PasswordPopup->TextBox->OnSetString({});
  PasswordPopup->Close();
  if (tag == kFactoryReset) {
    if (dev->FactoryReset() == 0)
      OpenDialog1(u"Success", kRestartMessage, kFactoryReset);
    else
      OpenDialog1(u"Error", u"Factory reset failed.", {});
  }
}

// ---- date and time --------------------------------------------------------------

void SettingSystem::OpenModal(const Core::Ref<Core::Group>& popup) {
  // The scrim is presented before the pop-up so that it lies beneath it; the pop-up then takes
  // input modally.
  Core::Group& host = SettingParts::PopupHost(*this);
  PickerScrim = Core::New<Unit::Scrim>();
  host.PresentDialog(PickerScrim);
  host.PresentDialog(popup, nullptr, nullptr, true);
  popup->BeginModal();
}

void SettingSystem::CloseModal(const Core::Ref<Core::Group>& popup) {
  // EndModal comes first; the pop-up and the scrim are then dismissed from the pop-up's owner.
  popup->EndModal();
  if (auto host = popup->Owner()) {
    host->DismissDialog(popup);
    if (PickerScrim) host->DismissDialog(PickerScrim);
  }
  PickerScrim.reset();
}

void SettingSystem::OpenSysTimeEditor() {
  auto self = SelfAs<SettingSystem>();
  // Only one editor can be open at a time.
  if (SysTimeEditor) return;
  SysTimeEditor = Core::New<Page::SystemTime>();
  SysTimeEditor->OkButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSysTimeEditor);
  SysTimeEditor->CancelButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSysTimeEditor);
  auto t = Application::Device()->GetTime();
  SysTimeEditor->Show(t->Year, t->Month, t->Day, t->Hour, t->Minute);
  OpenModal(SysTimeEditor);
}

void SettingSystem::CloseSysTimeEditor(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SysTimeEditor) return;
  // A local reference is kept because the member is reset before CloseModal uses the editor.
  auto editor = SysTimeEditor;
  if (sender == editor->OkButton.get()) {
    using E = Page::SystemTime;
    // Only the five fields up to the minute are passed; OK applies them and Cancel leaves the
    // clock as it is.
    dev->SetTime(editor->Value(E::Year), editor->Value(E::Month), editor->Value(E::Day), editor->Value(E::Hour),
                 editor->Value(E::Minute));
  }
  SysTimeEditor.reset();
  CloseModal(editor);
}

// ---- peer-to-peer save and load -------------------------------------------------

void SettingSystem::OpenSelectType() {
  if (SelectType) return;
  auto self = SelfAs<SettingSystem>();
  SelectType = Core::New<Unit::P2P_SelectType>();
  SelectType->OkButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSelectType);
  SelectType->CancelButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSelectType);
  OpenModal(SelectType);
}

void SettingSystem::CloseSelectType(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SelectType) return;
  auto picker = SelectType;
  // The member is reset before closing, so OpenSelectType can run again.
  SelectType.reset();
  CloseModal(picker);
  if (sender != picker->OkButton.get()) return;
  // Type 0 saves and type 1 loads; any other value just closes the picker.
  if (picker->Type == 0) {
    dev->SaveSetting();  // the archive carries the settings as they are now
    OpenSelectFolder(DefaultArchiveName(*dev->GetTime()));
  } else if (picker->Type == 1) {
    OpenSelectFile(u".p2p");
  }
}

void SettingSystem::OpenSelectFolder(const Core::String& fileName) {
  if (SelectFolder) return;
  auto self = SelfAs<SettingSystem>();
  SelectFolder = Core::New<Unit::P2P_SelectFolder>();
  SelectFolder->OnSetFilename(fileName);
  SelectFolder->PlainNames = PagesEdition().p2pPlainNames;
  SelectFolder->OkButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSelectFolder);
  SelectFolder->CancelButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSelectFolder);
  OpenModal(SelectFolder);
}

void SettingSystem::CloseSelectFolder(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SelectFolder) return;
  auto picker = SelectFolder;
  if (sender != picker->OkButton.get()) {
    SelectFolder.reset();
    CloseModal(picker);
    return;
  }
  Core::String folder = picker->FolderPath(), name = picker->OnGetFilename();
  Core::String error = picker->SaveError();
  // On an error the picker stays open so another folder or name can be chosen.
  if (!error.empty()) return OpenDialog1(u"Error", error, {});
  // A missing extension is added, so "backup" becomes "backup.p2p", while "a.p2p" is kept as it
  // is.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, u".p2p") != 0) {
    name += u".p2p";
    picker->OnSetFilename(name);
  }
  SelectFolder.reset();
  CloseModal(picker);
  // The processing pop-up is opened before P2PSave, and the result arrives later through
  // ProcessingEvent.
  OpenProcessing(kP2PSave);
  dev->P2PSave(folder + u"/" + name);
}

void SettingSystem::OpenSelectFile(const Core::String& extension) {
  if (SelectFile) return;
  auto self = SelfAs<SettingSystem>();
  SelectFile = Core::New<Unit::P2P_SelectFile>();
  SelectFile->BarcodeOption->SetVisible(false);
  SelectFile->BarcodeOption->SetEnabled(false);
  SelectFile->Extension = extension;
  SelectFile->OkButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSelectFile);
  SelectFile->CancelButton->OnRelease = Core::Slot(self, &SettingSystem::CloseSelectFile);
  OpenModal(SelectFile);
}

void SettingSystem::CloseSelectFile(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SelectFile) return;
  auto picker = SelectFile;
  if (sender == picker->OkButton.get()) {
    Core::String path = picker->FilePath();
    // With no file chosen the picker stays open under the message.
    if (path.empty()) return OpenDialog1(u"Error", u"Please select file to load.", kNoCare);
    SelectFile.reset();
    CloseModal(picker);
    OpenProcessing(kP2PLoad);
    dev->P2PLoad(path);
    return;
  }
  SelectFile.reset();
  CloseModal(picker);
}

void SettingSystem::OpenProcessing(const Core::String& tag) {
  // The tag lets CloseProcessing tell a save from a load.
  Unit::OpenPopup(ProcessingPopup, SettingParts::PopupHost(*this), [&](Unit::Processing& p) { p.Tag = tag; });
}

void SettingSystem::CloseProcessing(int32_t state) {
  Application::Device()->SoundTap();
  auto popup = Unit::ClosePopup(ProcessingPopup);
  // No processing pop-up means nothing was pending, so there is nothing to report.
  if (!popup) return;
  // The device layer tells whether the archive was written or unpacked.
  if (popup->Tag == kP2PLoad) {
    if (state == 0)
      OpenDialog1(u"Success", kRestartMessage, kP2PLoad);
    else
      OpenDialog1(u"Error", u"Failed to load the file.", {});
  } else if (popup->Tag == kP2PSave && state != 0) {
    OpenDialog1(u"Error", u"Failed to save the file.", {});
  }
}

void SettingSystem::onProcessing(Core::Object*) {
  // A context that is not ProcessingData gives state 0, which is treated as success.
  auto data = std::dynamic_pointer_cast<Unit::ProcessingData>(ProcessingHandler->Context);
  CloseProcessing(data ? data->State : 0);
}

}  // namespace Page

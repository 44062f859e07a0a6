/*
 * Builds a page of four rows, one per sound: a display-only box with the file name, a browse
 * button and a play button. Both kinds of button land in OnAction, which either plays through
 * kPlays or records the row's tag in PendingTag and opens the file picker. CloseBrowser checks
 * that a .wav file was chosen and maps the tag back to the row index. It then stores the name,
 * copies the file into kSoundDir when it lies elsewhere, and saves and reloads the sounds.
 */
#include "gui/page/settings/setting_sound.hpp"

#include "gui/application/device.hpp"
#include "gui/page/settings/setting_parts.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

const char* const kSoundDir = "./files/sound";
// The index into kTags, kPlays, NameBoxes and SetSoundFile is the same row number, so the four
// must stay in the same order.
const char16_t* const kTags[4] = {u"OK", u"NG", u"ETC", u"TAP"};
// What each row's play button sounds, in the rows' order.
using Device = Application::DeviceClass;
void (*const kPlays[4])(Device&) = {[](Device& d) { d.SoundOk(); }, [](Device& d) { d.SoundNg(); },
                                    [](Device& d) { d.SoundEtc(); }, [](Device& d) { d.SoundTap(); }};

}  // namespace

void SettingSound::Init() {
  using namespace SettingParts;
  auto self = SelfAs<SettingSound>();
  SetBounds({0, 0, 1090, 760});
  PutBackground(*this);
  PutCaption(*this, {40, 20, 700, 60}, 79, "Play this sound when ...");
  const char* labels[4] = {"OK", "NG", "Etc", "Tap"};
  for (int i = 0; i < 4; i++) {
    int y = 100 + i * 90;
    PutLabel(*this, {60, y, 200, y + 55}, labels[i], Views::AlignHorzLeft | Views::AlignVertCenter);
    // The box names are built from the labels, for example "NameBoxOK" and "NameBoxTap".
    auto box = PutTextBox(*this, {200, y, 760, y + 55}, (std::string("NameBox") + labels[i]).c_str());
    box->OnSetDisplayOnly();
    box->AsIs = true;
    NameBoxes[size_t(i)] = box;
    auto browse = Core::Put<Unit::ButtonRect>(*this, {780, y, 880, y + 55}, std::string("Browse") + labels[i]);
    browse->OnSetLabel(u"...");
    browse->OnRelease = Core::Slot(self, &SettingSound::OnAction);
    BrowseButtons[size_t(i)] = browse;
    auto play = Core::Put<Unit::ButtonRect>(*this, {900, y, 980, y + 55}, std::string("Play") + labels[i]);
    play->OnSetLabel(u"");
    play->OnSetBitmap(Resources::GetBitmap("BitmapCommonIcons40"));
    play->OnSetFrameNo(8);
    play->OnSetIconColor(Palette::InkSoft);
    play->UpdateLayout(play->Bounds().Size());  // the icon's place, now that it has one
    play->TapSound = false;
    play->OnRelease = Core::Slot(self, &SettingSound::OnAction);
    PlayButtons[size_t(i)] = play;
  }
  Refresh();
}

void SettingSound::Refresh() {
  auto dev = Application::Device();
  for (int i = 0; i < 4; i++) NameBoxes[size_t(i)]->OnSetString(dev->GetSoundFile(i));
}

void SettingSound::OnAction(Core::Object* sender) {
  auto dev = Application::Device();
  for (int i = 0; i < 4; i++) {
    // Each row is checked for its play button and then its browse button; a sender matching
    // neither does nothing.
    if (sender == PlayButtons[size_t(i)].get()) {
      kPlays[i](*dev);
      return;
    }
    if (sender == BrowseButtons[size_t(i)].get()) {
      PendingTag = kTags[i];
      // Only one picker is opened; pressing another browse while it is open just retargets
      // PendingTag.
      if (!Browser) OpenBrowser();
      return;
    }
  }
}

void SettingSound::OpenBrowser() {
  Core::Root* root = GetRoot();
  if (!root) return;
  Browser = Unit::Browser::OpenPicker(*root, Core::S(kSoundDir), Core::Slot(SelfAs<SettingSound>(), &SettingSound::CloseBrowser));
}

void SettingSound::CloseBrowser(Core::Object* sender) {
  if (!Browser) return;
  auto dev = Application::Device();
  dev->SoundTap();
  // A local copy is kept because close() resets Browser before it uses the picker.
  auto browser = Browser;
  auto close = [&] {
    Browser.reset();
    browser->EndModal();
    if (auto host = browser->Owner()) host->DismissDialog(browser);
  };
  int32_t row = browser->FileList->SelectedItem();
  // Cancel, or a selected row below NoOfDirs, just closes the picker without changing anything.
  if (sender != browser->OkButton.get() || row < browser->NoOfDirs) {
    close();
    return;
  }
  Core::String name = browser->NameAt(row);
  size_t dot = name.rfind(u'.');
  // The test is case-sensitive: "beep.wav" passes, while "beep.WAV" or "beep" closes the picker
  // with an error.
  if (dot == Core::String::npos || name.compare(dot, 4, u".wav") != 0) {
    close();
    PresentDialog1(u"Error", u"Invalid file.");
    return;
  }
  // Maps the tag back to its row, so "ETC" gives 2; an unknown tag gives -1 and is refused.
  int n = PendingTag == u"OK" ? 0 : PendingTag == u"NG" ? 1 : PendingTag == u"ETC" ? 2 : PendingTag == u"TAP" ? 3 : -1;
  // A non-zero result from SetSoundFile means the name was not accepted.
  if (n < 0 || dev->SetSoundFile(n, name) != 0) {
    // A name the settings cannot hold (too long, control characters).
    close();
    PresentDialog1(u"Error", u"Invalid file name.");
    return;
  }
  Core::String folder = browser->CurrentFolder();
  // A file chosen inside kSoundDir is used in place; one from another folder is first copied there
  // under the same name.
  if (folder != Core::S(kSoundDir))
    dev->CopyEntry(folder + u"/" + name, Core::S(kSoundDir) + u"/" + name, true);
  NameBoxes[size_t(n)]->OnSetString(name);
  dev->SaveSetting();
  // The name is saved and the sounds are reloaded before the picker closes, so the new file is the
  // one played from now on.
  dev->SoundReload();
  close();
}

void SettingSound::PresentDialog1(const Core::String& title, const Core::String& message) {
  Unit::OpenMessage(*this, Dialog1, title, message, {},
                    Core::Slot(SelfAs<SettingSound>(), &SettingSound::DismissDialog1),
                    {.host = Unit::MessageHost::RootOrGiven});
}

void SettingSound::DismissDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }

}  // namespace Page

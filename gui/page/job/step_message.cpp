/*
 * Edits one message step: three text lines and an image. Each line's box is bound through an
 * outlet to the OnGet/OnSetTextLineN pair and has a clear icon with its own touch handler.
 * OnSetSdx loads the step into the fields, the boxes and the shared preview bitmap. Every setter
 * writes its line straight to the device for Sdx, so Sdx must be set first. Touching the picture
 * opens a file picker on the image folder, and CloseBrowser stores the chosen path in both the
 * preview and the step.
 */
#include "gui/page/job/step_message.hpp"

#include <cstdio>

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
const Core::Rect kPictureArea{10, 200, 740, 665};
const char16_t* const kImageFolder = u"./files/image";
}  // namespace

void StepMessage::Init() {
  SetBounds({0, 0, 760, 680});
  auto self = SelfAs<StepMessage>();
  Views::PutRect(*this, {0, 0, 760, 680}, "Background", Palette::Panel);
  using Getter = Core::String (StepMessage::*)() const;
  using Setter = void (StepMessage::*)(const Core::String&);
  // This table drives the loop below, giving each box its name and its getter and setter.
  const struct {
    const char* name;
    Getter get;
    Setter set;
  } lines[3] = {{"TextLine1", &StepMessage::OnGetTextLine1, &StepMessage::OnSetTextLine1},
                {"TextLine2", &StepMessage::OnGetTextLine2, &StepMessage::OnSetTextLine2},
                {"TextLine3", &StepMessage::OnGetTextLine3, &StepMessage::OnSetTextLine3}};
  for (size_t i = 0; i < 3; i++) {
    // The rows lie 60 px apart: y = 10, 70 and 130.
    int32_t y = 10 + int32_t(i) * 60;
    Lines[i] = Core::Put<Unit::TextBoxRound>(*this, {5, y, 755, y + 60}, lines[i].name);
    Lines[i]->OnSetOutlet(Core::MakeOutlet<Core::String>(self, lines[i].name, lines[i].get, lines[i].set));
    // The icons are named "Clear1" to "Clear3"; each touch handler is given its icon's bounds.
    ClearIcons[i] = Views::PutImage(*this, {695, y + 5, 745, y + 55}, std::string("Clear") + char('1' + i),
                                    "BitmapCommonIcons20", 26, Palette::Grey);
    ClearTouches[i] = Core::Put<Core::SimpleTouchHandler>(*this, ClearIcons[i]->Bounds(),
                                                          std::string("ClearTouch") + char('1' + i));
    ClearTouches[i]->OnRelease = Core::Slot(self, &StepMessage::TouchHandler);
  }
  Picture = Views::PutImage(*this, kPictureArea, "Picture", Bitmap::BitmapMessageStepPreview(), 0, Graphics::White,
                            Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  Hint = Views::PutText(*this, kPictureArea, "Hint", "Touch to select an image", Resources::FontN25(), Palette::Grey);
  PictureTouch = Core::Put<Core::SimpleTouchHandler>(*this, kPictureArea, "PictureTouch");
  PictureTouch->OnRelease = Core::Slot(self, &StepMessage::TouchHandler);
}

void StepMessage::UpdateLayout(Core::Point) {
  // Before Init has run there is nothing to lay out; afterwards the hint and the touch areas are
  // kept over the views they belong to.
  if (!Picture) return;
  Hint->SetBounds(Picture->Bounds());
  PictureTouch->SetBounds(Picture->Bounds());
  for (size_t i = 0; i < 3; i++) ClearTouches[i]->SetBounds(ClearIcons[i]->Bounds());
}

void StepMessage::OnSetSdx(int32_t sdx) {
  Sdx = sdx;
  auto d = Application::Device()->GetMsgData(sdx);
  // The fields are assigned directly instead of through OnSetTextLineN, which would write each
  // line back to the device.
  TextLine1 = d->Line1;
  TextLine2 = d->Line2;
  TextLine3 = d->Line3;
  Lines[0]->OnSetString(d->Line1);
  Lines[1]->OnSetString(d->Line2);
  Lines[2]->OnSetString(d->Line3);
  // The preview bitmap is one shared object; the Picture view shows it, so renaming it changes the
  // picture.
  Bitmap::BitmapMessageStepPreview()->OnSetName(d->ImageFile);
}

void StepMessage::OnSetTextLine1(const Core::String& text) {
  TextLine1 = text;
  Application::Device()->SetMsgTextLine1(Sdx, text);
}

void StepMessage::OnSetTextLine2(const Core::String& text) {
  TextLine2 = text;
  Application::Device()->SetMsgTextLine2(Sdx, text);
}

void StepMessage::OnSetTextLine3(const Core::String& text) {
  TextLine3 = text;
  Application::Device()->SetMsgTextLine3(Sdx, text);
}

void StepMessage::TouchHandler(Core::Object* sender) {
  // Only a release that ends over the sender counts.
  if (!Core::ReleasedOver(sender)) return;
  for (size_t i = 0; i < 3; i++) {
    if (sender != ClearTouches[i].get()) continue;
    Application::Device()->SoundTap();
    // Emptying the box alone is not enough; the outlet call reaches OnSetTextLineN, which stores
    // the empty line in the step.
    Lines[i]->OnSetString(u"");
    Lines[i]->Outlet.Set(u"");
    return;
  }
  if (sender == PictureTouch.get()) {
    Application::Device()->SoundTap();
    OpenBrowser();
    return;
  }
  std::printf("Page::StepMessage.TouchHandler(line.17) : Unknown sender\n");
}

void StepMessage::OpenBrowser() {
  // A second touch while the picker is open does nothing.
  if (Browser) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  Browser =
      Unit::Browser::OpenPicker(*root, kImageFolder, Core::Slot(SelfAs<StepMessage>(), &StepMessage::CloseBrowser));
}

void StepMessage::CloseBrowser(Core::Object* sender) {
  auto dev = Application::Device();
  // The tap sounds even when no picker is open.
  dev->SoundTap();
  if (!Browser) return;
  auto browser = Browser;
  // Browser is cleared before the dialog is dismissed, so a repeated close returns early and
  // OpenBrowser can open a new picker.
  Browser.reset();
  int32_t row = browser->FileList->SelectedItem();
  // The list holds the folders first, then the files. For example, with 3 folders and 5 files only
  // rows 3..7 are files.
  bool file = row >= browser->NoOfDirs && row < browser->NoOfDirs + browser->NoOfFiles;
  // Only OK on a file with its preview shown changes the image; any other way out just closes.
  if (sender == browser->OkButton.get() && file && Unit::Browser::PreviewShown()) {
    // Used where it lies: the folder chosen below the root, and the file.
    Core::String path = browser->CurrentFolder() + u"/" + browser->NameAt(row);
    Bitmap::BitmapMessageStepPreview()->OnSetName(path);
    dev->SetMsgImgFilename(Sdx, path);
  }
  // The modal state is ended before the owner dismisses the dialog.
  browser->EndModal();
  if (auto owner = browser->Owner()) owner->DismissDialog(browser);
}

}  // namespace Page

/*
 * Builds the fastening step editor: tool and preset boxes that open chooser pop-ups, a screw count
 * bar, and a picture that opens the screw position screen. It keeps no pending edits: each setter
 * writes its value to Application::Device() at once under Sdx, so OnSetSdx must have run before
 * any edit. Each pop-up is held in its own member while open, which blocks a second one and keeps
 * it alive until its close slot resets it.
 */
#include "gui/page/job/step_fastening.hpp"

#include <cstdio>

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
const Core::Rect kPictureArea{10, 200, 750, 670};
}  // namespace

void StepFastening::Init() {
  SetBounds({0, 0, 760, 680});
  auto self = SelfAs<StepFastening>();
  Views::PutRect(*this, {0, 0, 760, 680}, "Background", Palette::Panel);
  const char* const labels[3] = {"- Select Tool", "- Number of Screws", "- Select Preset"};
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  // Rows start at y = 10, 70 and 130, each 60 high; the colon views are named Colon1..Colon3 from
  // '1' + i.
  for (int i = 0; i < 3; i++) {
    int32_t y = 10 + i * 60;
    Views::PutText(*this, {20, y, 270, y + 60}, labels[i], labels[i], Resources::FontN25(), Palette::Ink, left);
    Views::PutText(*this, {270, y, 290, y + 60}, std::string("Colon") + char('1' + i), ":", Resources::FontN25(),
                   Palette::Ink);
  }
  ToolBox = Core::Put<Unit::ListBox>(*this, {300, 15, 740, 65}, "ToolBox");
  ToolBox->OnSetTheme(1);
  ToolBox->OnTouch = Core::Slot(self, &StepFastening::OpenSelectTool);
  ScrewBar = Core::Put<Unit::LvBar>(*this, {300, 75, 740, 125}, "ScrewBar");
  ScrewBar->OnSettheme(1);
  // Binds the bar to ScrewCount, so a bar change goes through OnSetScrewCount and on to the
  // device.
  ScrewBar->Outlet = Core::MakeOutlet<int32_t>(self, "ScrewCount", &StepFastening::OnGetScrewCount,
                                               &StepFastening::OnSetScrewCount);
  PresetBox = Core::Put<Unit::ListBox>(*this, {300, 135, 740, 185}, "PresetBox");
  PresetBox->OnSetTheme(1);
  PresetBox->OnTouch = Core::Slot(self, &StepFastening::OpenSelectPreset);

  PictureTouch = Core::Put<Core::SimpleTouchHandler>(*this, kPictureArea, "PictureTouch");
  PictureTouch->OnRelease = Core::Slot(self, &StepFastening::TouchHandler);
  Picture = Views::PutImage(*this, kPictureArea, "Picture", Bitmap::BitmapFasteningStepPreview(), 0,
                            Graphics::White, Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  Hint = Views::PutText(*this, kPictureArea, "Hint", "Touch to register the position of the screw.",
                        Resources::FontN25(), Palette::Grey);
  // Range 0..99, value 0, unit "ea".
  ScrewBar->Min = 0;
  ScrewBar->Max = 99;
  ScrewBar->Value = 0;
  ScrewBar->Suffix = u" ea";
  ScrewBar->UpdateViewState(0);
}

// Keeps the hint and the touch area on the picture's bounds when the layout changes; before Init
// has made the picture there is nothing to move.
void StepFastening::UpdateLayout(Core::Point) {
  if (!Picture) return;
  Hint->SetBounds(Picture->Bounds());
  PictureTouch->SetBounds(Picture->Bounds());
}

Core::String StepFastening::PresetText(int32_t p) {
  // Preset numbers 0..14 show as 1..15 (p = 0 gives "1"), 15 and 16 as the two multi sequences;
  // anything else gives an empty text.
  if (p >= 0 && p < 15) return Core::FromInt(p + 1);
  if (p == 15) return u"Multi Sequence-A";
  if (p == 16) return u"Multi Sequence-B";
  return {};
}

void StepFastening::OnSetSdx(int32_t sdx) {
  Sdx = sdx;
  auto d = Application::Device()->GetFastenData(sdx);
  ToolName = d->ToolName;
  ToolBox->Text->SetString(Views::Literal(ToolName));
  ScrewCount = d->Screws;
  ScrewBar->Value = d->Screws;
  ScrewBar->UpdateViewState(0);
  SelectedPreset = d->Preset;
  // A preset outside 0..16 leaves the box text as it was; the preview is named only when the step
  // uses a picture.
  if (d->Preset >= 0 && d->Preset <= 16) PresetBox->Text->SetString(PresetText(d->Preset));
  if (d->UseImage) Bitmap::BitmapFasteningStepPreview()->OnSetName(d->ImageFile);
}

void StepFastening::OnSetToolName(const Core::String& name) {
  ToolName = name;
  ToolBox->Text->SetString(Views::Literal(name));
  // Written through at once, so this editor has no separate save.
  Application::Device()->SetFastenToolName(Sdx, name);
}

void StepFastening::OnSetScrewCount(int32_t n) {
  ScrewCount = n;
  Application::Device()->SetFastenNoScrews(Sdx, n);
}

void StepFastening::OnSetSelectedPreset(int32_t p) {
  SelectedPreset = p;
  if (p >= 0 && p <= 16) PresetBox->Text->SetString(PresetText(p));
  Application::Device()->SetFastenPresetNo(Sdx, p);
}

// ---- tool ---------------------------------------------------------------------------

void StepFastening::OpenSelectTool(Core::Object*) {
  // One chooser at a time: the member stays set until CloseSelectTool resets it.
  if (SelectTool) return;
  auto self = SelfAs<StepFastening>();
  SelectTool = Core::New<Unit::SelectFastenTool>();
  SelectTool->OnSelect = Core::Slot(self, &StepFastening::CloseSelectTool);
  SelectTool->CancelButton->OnRelease = Core::Slot(self, &StepFastening::CloseSelectTool);
  // The chooser opens on the tool shown in the box.
  SelectTool->Preselect(ToolBox->Text->GetString());
  if (Core::Root* root = GetRoot()) SelectTool->Open(*root);
}

void StepFastening::CloseSelectTool(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!SelectTool) return;
  // Held locally so the chooser lives to the end of this call whatever Close does with it.
  auto chooser = SelectTool;
  Core::String name;
  // Cancel, or a chooser with no chosen name, leaves the tool as it was.
  if (sender != chooser->CancelButton.get() && chooser->ChosenName(name)) OnSetToolName(name);
  chooser->Close();
  SelectTool.reset();
}

// ---- preset -------------------------------------------------------------------------

void StepFastening::OpenSelectPreset(Core::Object*) {
  if (SelectPreset) return;
  auto self = SelfAs<StepFastening>();
  SelectPreset = Core::New<Unit::SelectPreset>();
  SelectPreset->OnSelect = Core::Slot(self, &StepFastening::CloseSelectPreset);
  SelectPreset->CancelButton->OnRelease = Core::Slot(self, &StepFastening::CloseSelectPreset);
  // A text that is no number counts as preset 1.
  SelectPreset->OnSetSelected(std::max(0, Unit::SelectPreset::ValueOfText(PresetBox->Text->GetString())));
  if (Core::Root* root = GetRoot()) SelectPreset->Open(*root);
}

void StepFastening::CloseSelectPreset(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!SelectPreset) return;
  auto chooser = SelectPreset;
  // Any sender but Cancel takes the chooser's selection.
  if (sender != chooser->CancelButton.get()) OnSetSelectedPreset(chooser->Selected);
  chooser->Close();
  SelectPreset.reset();
}

// ---- picture and screw positions ----------------------------------------------------

void StepFastening::TouchHandler(Core::Object* sender) {
  if (sender != PictureTouch.get()) {
    std::printf("Page::StepFastening.TouchHandler(line.8) : Unknown sender\n");
    return;
  }
  // A touch released outside the picture opens nothing.
  if (!PictureTouch->ReleasedOver()) return;
  Application::Device()->SoundTap();
  OpenScrewPosition(Sdx);
}

void StepFastening::OpenScrewPosition(int32_t sdx) {
  if (ScrewPosition) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto data = Application::Device()->GetFastenData(sdx);
  bool picture = data->UseImage;
  Core::String file = data->ImageFile;
  ScrewPosition = Core::New<Page::ScrewPosition>();
  ScrewPosition->StepIdx = sdx;
  // The screen starts with the bar's current count rather than a fresh read from the device.
  ScrewPosition->OnSetNoScrews(ScrewBar->Value);
  ScrewPosition->OnClose = Core::Slot(SelfAs<StepFastening>(), &StepFastening::CloseScrewPosition);
  // Saving there keeps the step's picture.
  if (picture) ScrewPosition->Tuner->ImageBox->OnSetString(file);
  root->PresentDialog(ScrewPosition);
  // Presented first, then made modal; CloseScrewPosition undoes this in reverse order.
  ScrewPosition->BeginModal();
}

void StepFastening::CloseScrewPosition(Core::Object*) {
  Application::Device()->SoundTap();
  if (!ScrewPosition) return;
  auto screen = ScrewPosition;
  // The member is cleared first so the guard in OpenScrewPosition lets a new screen open, while
  // screen keeps this one alive through EndModal and the dismiss.
  ScrewPosition.reset();
  // The count and the picture may have changed there.
  OnSetSdx(Sdx);
  screen->EndModal();
  if (auto owner = screen->Owner()) owner->DismissDialog(screen);
}

}  // namespace Page

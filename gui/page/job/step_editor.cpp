/*
 * Builds and runs the step editor screen: a sliding list of the job's steps on the left, five
 * stacked step editors on the right with at most one shown, and add and edit button rows above and
 * below the list. Every change goes to Application::Device() by step index, after which
 * RefreshSteps re-reads the count and redraws rows through OnLoadSteps. The list's selected row is
 * the shared state: the add, copy, move, delete and rename paths read it through Selected(), and
 * SwitchEditDialog and LoadEditor point the shown editor at it, so the selection must be set
 * before an editor is switched. Confirm, name and error pop-ups live in Popups and report back
 * through tagged slots.
 */
#include "gui/page/job/step_editor.hpp"

#include "gui/application/device.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/bitmap.hpp"
#include "gui/unit/step_table_item.hpp"
#include "kit/views/put.hpp"
#include "kit/widgets/default_looks.hpp"
#include "native/result_status.h"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

// Rectangles are corner pairs; the list spans y 115..720, which leaves the strips above and below
// it for the add and edit rows.
constexpr Core::Rect kListArea{10, 115, 520, 720};
constexpr Core::Rect kEditorArea{520, 120, 1280, 800};
const Graphics::Color kIconTint = Palette::DarkRed;
const Graphics::Color kLine = Palette::BorderGrey;
const Graphics::Color kSeparator = Hex(0xCCCCCC);
// The device's step type numbers; EditorOf, LoadEditor and the Init loop depend on them running
// 0..4 without gaps.
enum Kind : int32_t { kFastening = 0, kInput, kOutput, kDelay, kMessage };

}  // namespace

void StepEditor::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<StepEditor>();
  auto dev = Application::Device();

  // Sliding starts off and RefreshSteps turns it on only when the rows overflow; SnapNext makes a
  // slide stop on row boundaries.
  SlideHandler = Core::Put<Core::SlideTouchHandler>(*this, kListArea, "SlideHandler");
  SlideHandler->SnapNext = {0, kRowHeight};
  SlideHandler->SetEnabled(false);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, kListArea, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->RetargetCondition = Core::WipeUp | Core::WipeDown;
  Touch->OnRelease = Core::Slot(self, &StepEditor::TouchHandler);

  Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  Views::PutFrame(*this, {10, 45, 520, 795}, "Panel", "BitmapRoundRectTop", Palette::TileGrey);
  Views::PutFrame(*this, {10, 45, 520, 790}, "Border", "BitmapRoundBorderThin", kLine);
  Views::PutRect(*this, {11, 115, 519, 720}, "ListFace", Palette::Panel);

  List = Core::Put<Core::VerticalList>(*this, kListArea, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<Unit::StepTableItem>();
  List->OnLoadItem = Core::Slot(self, &StepEditor::OnLoadSteps);
  List->SetSlideHandler(SlideHandler);

  // Bottom to top: message, delay, output, input, fastening.
  Message = Core::Put<Page::StepMessage>(*this, kEditorArea, "StepMessage");
  Delay = Core::Put<Page::StepDelay>(*this, kEditorArea, "StepDelay");
  Output = Core::Put<Page::StepOutput>(*this, kEditorArea, "StepOutput");
  Input = Core::Put<Page::StepInput>(*this, kEditorArea, "StepInput");
  Fastening = Core::Put<Page::StepFastening>(*this, kEditorArea, "StepFastening");
  // Every editor starts hidden and disabled; only SwitchEditDialog shows one, so touches never
  // reach the editors stacked beneath it.
  for (int32_t k = kFastening; k <= kMessage; k++) {
    EditorOf(k)->SetVisible(false);
    EditorOf(k)->SetEnabled(false);
  }

  JobName = Core::Put<Unit::TextBoxRound>(*this, {525, 40, 1035, 120}, "JobName");
  JobName->OnSetDisplayOnly();  // shows the name only
  JobName->AsIs = true;
  CancelButton = Unit::PutBarButton(*this, {1040, 45, 1150, 115}, "Cancel", "BitmapCommonIcons30", 26, kIconTint,
                                    Core::Slot(self, &StepEditor::CancelSlot));
  SaveButton = Unit::PutBarButton(*this, {1160, 45, 1270, 115}, "Save", "BitmapCommonIcons30", 33, Palette::ValueGreen,
                                  Core::Slot(self, &StepEditor::SaveSlot));
  for (auto& b : {CancelButton, SaveButton}) {
    b->OnSetButtonBorder(true);
    b->IconAbove = true;
    b->OnSetLabelFont(Resources::FontN19());
    b->UpdateLayout(b->Bounds().Size());
  }

  // The add row and the edit row: five buttons 102 pixels apart each.
  const struct {
    const char* label;
    int frame;
    void (StepEditor::*slot)(Core::Object*);
  } adds[] = {{"Fastening", 3, &StepEditor::FasteningSlot},
              {"Input", 29, &StepEditor::InputSlot},
              {"Output", 30, &StepEditor::OutputSlot},
              {"Delay", 31, &StepEditor::DelaySlot},
              {"Message", 32, &StepEditor::MessageSlot}},
    edits[] = {{"Down", 21, &StepEditor::DownSlot},
               {"Up", 22, &StepEditor::UpSlot},
               {"Delete", 26, &StepEditor::DeleteSlot},
               {"Copy", 27, &StepEditor::CopySlot},
               {"Rename", 42, &StepEditor::RenameSlot}};
  // Column i starts at 10 + i * 102, so the fifth (i = 4) spans 418..520 and ends on the list's
  // right edge; separators go only between columns, hence i > 0.
  for (int i = 0; i < 5; i++) {
    int32_t x = 10 + i * 102;
    AddButtons[(size_t)i] = Unit::PutBarButton(*this, {x, 45, x + 102, 115}, adds[i].label, "BitmapCommonIcons40",
                                               adds[i].frame, kIconTint, Core::Slot(self, adds[i].slot));
    AddButtons[(size_t)i]->IconAbove = true;
    EditButtons[(size_t)i] = Unit::PutBarButton(*this, {x, 720, x + 102, 790}, edits[i].label, "BitmapCommonIcons30",
                                                edits[i].frame, kIconTint, Core::Slot(self, edits[i].slot));
    EditButtons[(size_t)i]->IconAbove = true;
    for (auto& b : {AddButtons[(size_t)i], EditButtons[(size_t)i]}) {
      b->OnSetLabelFont(Resources::FontN19());
      b->UpdateLayout(b->Bounds().Size());
    }
    if (i > 0) {
      Unit::PutLine(*this, {x, 60}, {x, 100}, kSeparator);
      Unit::PutLine(*this, {x, 735}, {x, 775}, kSeparator);
    }
  }
  Unit::PutLine(*this, {10, 115}, {520, 115}, kLine);
  Unit::PutLine(*this, {10, 720}, {520, 720}, kLine);

  // Tool and barcode events arrive through these two handlers; both end in TakeCode when they
  // carry a code.
  FastenHandler = Core::New<Core::SystemEventHandler>();
  FastenHandler->OnEvent = Core::Slot(self, &StepEditor::BackupEventProc);
  FastenHandler->SetEvent(dev->FastenEvent);
  BarcodeHandler = Core::New<Core::SystemEventHandler>();
  BarcodeHandler->OnEvent = Core::Slot(self, &StepEditor::OnBarcodeEvent);
  BarcodeHandler->SetEvent(dev->BcodeEvent);

  Scrollbar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {493, 114, 523, 718}, "Scrollbar");
  Scrollbar->SetAppearance(WidgetSet::ScrollbarSmall());
  Scrollbar->SnapNext = kRowHeight;
  Scrollbar->SetVisible(false);
  WidgetSet::CoupleScrollbar(List, Scrollbar);

  // The job manager hands over its own; this one serves a step editor alone.
  Results = Core::New<Unit::PendingResults>();
  Results->Setup(Unit::PendingResults::Management(false), *this);

  // Runs last because it touches the list, slide handler and scrollbar, and on an empty job the
  // editors too.
  RefreshSteps();
}

Core::Ref<Core::Group> StepEditor::EditorOf(int32_t kind) const {
  switch (kind) {
    case kFastening: return Fastening;
    case kInput: return Input;
    case kOutput: return Output;
    case kDelay: return Delay;
    case kMessage: return Message;
    // Any other kind, -1 included, gives no editor, which is how SwitchEditDialog(-1) stops after
    // hiding everything.
    default: return nullptr;
  }
}

// ---- the list -----------------------------------------------------------------

void StepEditor::RefreshSteps() {
  int32_t n = Application::Device()->GetStepsLen();
  List->SetNoOfItems(n);
  // With kRowHeight 60 and a list 605 pixels high, 605 / 60 = 10 rows fit; an eleventh step turns
  // on sliding and the scrollbar, while a job that fits is scrolled back to the top.
  bool fits = n <= List->Bounds().H() / kRowHeight;
  if (fits) List->SetScrollOffset(0);
  SlideHandler->SetEnabled(!fits);
  Scrollbar->SetVisible(!fits);
  // An empty job has no step to edit, so every editor is hidden instead.
  if (n > 0) List->InvalidateAll();
  else SwitchEditDialog(-1);
  // Keeps a remaining selection on screen after the row count changed.
  if (Selected() >= 0) List->EnsureItemVisible(Selected());
}

void StepEditor::OnLoadSteps(Core::Object*) {
  // Called by the list for each row it lays out; CurrentView and CurrentItem name that row.
  auto row = std::dynamic_pointer_cast<Unit::StepTableItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  auto dev = Application::Device();
  row->ShowStep(i, dev->GetStepType(i), dev->GetStepName(i));
  row->SetSize({List->Bounds().W(), kRowHeight});
}

void StepEditor::TouchHandler(Core::Object*) {
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  Application::Device()->SoundTap();
  int32_t row = List->TappedItem(*Touch);
  if (row < 0) return;
  List->SetSelectedItem(row);
  auto view = std::dynamic_pointer_cast<Unit::StepTableItem>(List->ViewForItem(row));
  // Takes the kind from the row view when there is one, otherwise asks the device; switching saves
  // the editor shown so far before loading this step.
  SwitchEditDialog(view ? view->StepType : Application::Device()->GetStepType(row));
}

bool StepEditor::ValidSelection() const {
  int32_t s = Selected();
  // Selection -1 means none; the upper bound also rejects an index past the last row.
  return s >= 0 && s < List->NoOfItems();
}

// ---- editors -------------------------------------------------------------------

void StepEditor::SaveVisibleEditor() {
  // Fastening is absent because its editor writes each change to the device at once.
  if (Input->Visible()) Input->Save();
  if (Output->Visible()) Output->Save();
  if (Delay->Visible()) Delay->Save();
}

void StepEditor::SwitchEditDialog(int32_t kind) {
  auto hide = [](const Core::Ref<Core::Group>& g) {
    g->SetVisible(false);
    g->SetEnabled(false);
  };
  hide(Fastening);
  // The preview names are cleared because an editor only sets a name when its step uses a picture,
  // so a step without one would otherwise show the previous picture.
  Bitmap::BitmapFasteningStepPreview()->OnSetName(u"");
  // Saving comes before the hides below, since Visible() is what tells which editor holds edits;
  // -1 skips it, as after a delete the shown step is gone.
  if (kind != -1) SaveVisibleEditor();
  hide(Input);
  hide(Output);
  hide(Delay);
  hide(Message);
  Bitmap::BitmapMessageStepPreview()->OnSetName(u"");
  auto editor = EditorOf(kind);
  if (!editor) return;
  editor->SetVisible(true);
  editor->SetEnabled(true);
  // Loads with Selected(), so callers set the list selection first, as AddStep does.
  LoadEditor(kind, Selected());
}

void StepEditor::LoadEditor(int32_t kind, int32_t sdx) {
  switch (kind) {
    case kFastening: Fastening->OnSetSdx(sdx); break;
    case kInput: Input->OnSetSdx(sdx); break;
    case kOutput: Output->OnSetSdx(sdx); break;
    case kDelay: Delay->OnSetSdx(sdx); break;
    case kMessage: Message->OnSetSdx(sdx); break;
    default: break;
  }
}

// ---- adding, copying, deleting, moving, renaming ----------------------------------

void StepEditor::AddStep(int32_t kind) {
  auto dev = Application::Device();
  // kStepLimit is 255: with 255 steps an add is refused before the device is asked.
  if (dev->GetStepsLen() >= kStepLimit) {
    OpenDialog1(u"Error", u"Step limit exceeded.");
    return;
  }
  // A nonzero return is a failure; the list and editors are then left untouched.
  if (dev->StepCreateNew(kind) != 0) return;
  RefreshSteps();
  // New steps are appended, so the last row is the new one; it is selected before SwitchEditDialog
  // loads it.
  int32_t last = List->NoOfItems() - 1;
  List->SetSelectedItem(last);
  List->EnsureItemVisible(last);
  SwitchEditDialog(kind);
}

void StepEditor::FasteningSlot(Core::Object*) { AddStep(kFastening); }
void StepEditor::InputSlot(Core::Object*) { AddStep(kInput); }
void StepEditor::OutputSlot(Core::Object*) { AddStep(kOutput); }
void StepEditor::DelaySlot(Core::Object*) { AddStep(kDelay); }
void StepEditor::MessageSlot(Core::Object*) { AddStep(kMessage); }

void StepEditor::CopySlot(Core::Object*) {
  if (!ValidSelection()) return;
  auto dev = Application::Device();
  // Same limit as AddStep: GetStepsLen() > 254 is the same as >= 255.
  if (dev->GetStepsLen() > kStepLimit - 1) {
    OpenDialog1(u"Error", u"Step limit exceeded.");
    return;
  }
  // The copy is appended as the last row and selected; the shown editor is not switched.
  if (dev->StepCopy(Selected()) != 0) return;
  RefreshSteps();
  int32_t last = List->NoOfItems() - 1;
  List->SetSelectedItem(last);
  List->EnsureItemVisible(last);
}

void StepEditor::DeleteSlot(Core::Object*) {
  // An open confirmation blocks a second one; the delete itself waits for its OK in CloseConfirm.
  if (!ValidSelection() || Popups.Confirm) return;
  OpenConfirm(u"Delete?", u"delete");
}

void StepEditor::DeleteProc() {
  // Checked again when the OK arrives, since the selection is read only now.
  if (!ValidSelection()) return;
  if (Application::Device()->StepDelete(Selected()) != 0) return;
  // The selection is cleared before RefreshSteps so it does not try to bring a deleted row into
  // view.
  List->SetSelectedItem(-1);
  RefreshSteps();
  SwitchEditDialog(-1);
}

void StepEditor::DownSlot(Core::Object*) {
  int32_t s = Selected();
  // The last row cannot move down; no selection or an out-of-range one is rejected as well.
  if (!ValidSelection() || s >= List->NoOfItems() - 1) return;
  int32_t kind = Application::Device()->GetStepType(s);
  // The editor is saved while it still points at index s, so its edits land on the step before it
  // moves; fastening already wrote its changes.
  if (kind == kOutput) Output->Save();
  else if (kind == kDelay) Delay->Save();
  else if (kind == kInput) Input->Save();
  if (Application::Device()->StepMoveDown(s) != 0) return;
  List->SetSelectedItem(s + 1);
  RefreshSteps();
  // Re-points the editor at the step's new index: with s = 3 it now edits step 4.
  LoadEditor(kind, s + 1);
}

void StepEditor::UpSlot(Core::Object*) {
  int32_t s = Selected();
  // Row 0 cannot move up, and s < 1 also rejects no selection (-1).
  if (s < 1 || s >= List->NoOfItems()) return;
  int32_t kind = Application::Device()->GetStepType(s);
  if (kind == kOutput) Output->Save();
  else if (kind == kDelay) Delay->Save();
  else if (kind == kInput) Input->Save();
  if (Application::Device()->StepMoveUp(s) != 0) return;
  List->SetSelectedItem(s - 1);
  RefreshSteps();
  LoadEditor(kind, s - 1);
}

void StepEditor::RenameSlot(Core::Object*) {
  if (!ValidSelection()) return;
  OpenInputName(u"Rename", u"Enter new name", Application::Device()->GetStepName(Selected()), u"rename");
}

void StepEditor::OpenInputName(const Core::String& title, const Core::String& prompt, const Core::String& text,
                               const Core::String& tag) {
  Popups.OpenInputName(*this, title, prompt, text, tag,
                       Core::Slot(SelfAs<StepEditor>(), &StepEditor::InputNameHandler));
}

std::optional<NameRefusal> StepEditor::CurrentNames(const Core::String& name, const Core::String&,
                                                    const Core::String&) {
  // Both refusals clear the text box; InputNameHandler shows the refusal text in an error pop-up.
  if (name.empty()) return NameRefusal{u"Please enter a step name.", true};
  if (Application::Device()->CheckOnlySpace(name)) return NameRefusal{u"Invalid input.", true};
  return std::nullopt;
}

void StepEditor::InputNameHandler(Core::Object* sender) {
  auto& dlg = Popups.InputName;
  if (!dlg) return;
  auto dev = Application::Device();
  dev->SoundTap();
  if (sender == dlg->OkButton.get() && dlg->Tag == u"rename") {
    const Core::String name = dlg->TextBox->OnGetString();
    // An edition may supply its own name rule; without one CurrentNames applies.
    NameRule rule = EditionScreens().stepNames ? EditionScreens().stepNames : &StepEditor::CurrentNames;
    // On refusal the dialog stays open for another try; only a passing name, or any other button
    // or tag, reaches CloseInputName.
    if (auto refusal = rule(name, dlg->Tag, dlg->OldName)) {
      if (refusal->clear) dlg->TextBox->OnSetString(u"");
      if (!refusal->text.empty()) OpenDialog1(u"Error", refusal->text);
      return;
    }
    // A failed SetStepName leaves the list as it was but still closes the dialog.
    if (dev->SetStepName(Selected(), name) == 0) RefreshSteps();
  }
  Popups.CloseInputName();
}

// ---- the whole job -------------------------------------------------------------------

void StepEditor::CancelSlot(Core::Object*) {
  if (!Popups.Confirm) OpenConfirm(u"Cancel?", u"cancel");
}

void StepEditor::SaveSlot(Core::Object*) {
  if (!Popups.Confirm) OpenConfirm(u"Save?", u"save");
}

void StepEditor::OpenConfirm(const Core::String& text, const Core::String& tag) {
  Popups.OpenConfirm(*this, text, tag, Core::Slot(SelfAs<StepEditor>(), &StepEditor::CloseConfirm));
}

void StepEditor::CloseConfirm(Core::Object* sender) {
  if (!Popups.Confirm) return;
  Application::Device()->SoundTap();
  // The tag and the pressed button are read while the pop-up still exists, since it is closed
  // before they are acted on.
  const Core::String tag = Popups.Confirm->Tag;
  bool ok = sender == Popups.Confirm->OkButton.get();
  // The pop-up goes first: OnCancel and OnSave dismiss this screen.
  Popups.CloseConfirm();
  if (!ok) return;
  if (tag == u"cancel") Core::signal(OnCancel, this);
  else if (tag == u"save") Core::signal(OnSave, this);
  else if (tag == u"delete") DeleteProc();
}

void StepEditor::OpenDialog1(const Core::String& title, const Core::String& text) {
  // The edition's NG sound once it is open.
  if (Unit::OpenMessage(*this, Popups.Error, title, text, {},
                        Core::Slot(SelfAs<StepEditor>(), &StepEditor::CloseDialog1),
                        {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::None}) &&
      EditionScreens().stepErrorSound)
    Application::Device()->SoundNg();
}

void StepEditor::CloseDialog1(Core::Object*) { Unit::CloseMessage(Popups.Error); }

// ---- results and barcodes ----------------------------------------------------------

void StepEditor::TakeCode(const Core::String& code) {
  // DelayType 2 is the barcode delay; other delay kinds and a hidden editor ignore codes. Each new
  // code resets the range mode to 0.
  if (!Delay->Visible() || Delay->DelayType != 2) return;
  Delay->CodeBox->OnSetString(code);
  Delay->OnSetBarcodeRange(0);
}

void StepEditor::BackupEventProc(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  // Only a context of TdxData is used; any other sender or context is ignored.
  auto data = h ? std::dynamic_pointer_cast<Unit::TdxData>(h->Context) : nullptr;
  if (!data) return;
  auto dev = Application::Device();
  dev->SoundEtc();
  // t indexes PendingResults; an index outside it is not skipped here and goes on to TakeResult.
  int32_t t = data->Tdx;
  // Stored results are the job manager's, below.
  if (t >= 0 && t < int32_t(dev->PendingResults.size()) && dev->PendingResults[(size_t)t] > 0) return;
  // An acknowledged result is gone from the tool: it is logged too.
  auto result = Results->TakeResult(t, -1, -1, Results->BarcodeMode());
  // Only a result with barcode status feeds the delay editor; any other result is just taken.
  if (result && result->ResultStatus == uint16_t(FetStatus::Barcode)) TakeCode(result->Barcode);
}

void StepEditor::OnBarcodeEvent(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::BarcodeData>(h->Context) : nullptr;
  if (data) TakeCode(data->Code);
}

}  // namespace Page

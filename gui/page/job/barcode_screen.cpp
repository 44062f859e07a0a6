/*
 * Holds the machinery the barcode table screens share: column heads, pending results, event
 * handlers, turning a fastening event into a tool's code, the rule editor over a scrim, and the
 * confirm and error pop-ups. PresentEditor sets Editor and EditorScrim, and CloseEditor clears
 * them; subclasses test Editor to decide whether a new code goes to an open editor. Closing the
 * confirm pop-up hands its tag, and whether "OK" was pressed, to ConfirmAnswered, which subclasses
 * override.
 */
#include "gui/page/job/barcode_screen.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "native/result_status.h"
#include "resources/palette.hpp"

namespace Page {

void BarcodeScreen::PutHeads(int32_t y1, int32_t y2,
                             const std::vector<std::pair<const char*, std::array<int32_t, 2>>>& heads,
                             Graphics::Color line) {
  auto put = [&](Core::Point a, Core::Point b) {
    auto l = Core::New<Views::Line>();
    l->SetPoints(a, b);
    l->SetColor(line);
    Add(l);
  };
  // The first head gets no separator at its left. Each later head gets one at its left edge, from
  // y1 to y2 - 1, and the second is padded by 20.
  for (size_t i = 0; i < heads.size(); i++) {
    auto& [text, x] = heads[i];
    auto t = Views::PutText(*this, {x[0], y1, x[1], y2}, text, text, Resources::FontN25(), Palette::Ink,
                            i == 1 ? Views::AlignHorzLeft | Views::AlignVertCenter
                                   : Views::AlignHorzCenter | Views::AlignVertCenter);
    if (i == 1) t->SetPadding(20);
    if (i > 0) put({x[0], y1}, {x[0], y2 - 1});
  }
  // The underline runs from the first head's left edge to one short of the last head's right edge.
  // On the job screen that is x 20..1259 at y 160.
  put({heads.front().second[0], y2}, {heads.back().second[1] - 1, y2});
}

// ---- results ------------------------------------------------------------------------

void BarcodeScreen::SetupResults() {
  Results = Core::New<Unit::PendingResults>();
  Results->Setup(Unit::PendingResults::Management(true), *this);
  // The weak reference does not keep the screen alive; a dialog requested after the screen is gone
  // does nothing.
  Results->OpenDialog = [weak = Core::WeakRef<BarcodeScreen>(SelfAs<BarcodeScreen>())](
                            int kind, const Core::String& title, const Core::String& text) {
    if (auto s = weak.lock()) s->OpenDialogOfKind(kind, title, text);
  };
}

void BarcodeScreen::SwitchHandlers(std::initializer_list<Core::Ref<Core::SystemEventHandler>> handlers, bool on) {
  // Null handlers are skipped.
  for (auto& h : handlers)
    if (h) h->Enabled = on;
}

Core::Ref<Core::SystemEventHandler> BarcodeScreen::Handle(const Core::Ref<Core::SystemEvent>& event,
                                                          const Core::Slot& slot) {
  // The handler is not added to any group; the caller keeps the returned reference.
  auto h = Core::New<Core::SystemEventHandler>();
  h->OnEvent = slot;
  h->SetEvent(event);
  return h;
}

bool BarcodeScreen::ToolCode(Core::Object* sender, bool storedHere, Core::String& code, int32_t& tdx) {
  // A sender that is not a handler, or whose context is not TdxData, gives false with code and tdx
  // unchanged.
  auto data = ContextOf<Unit::TdxData>(sender);
  if (!data) return false;
  auto dev = Application::Device();
  tdx = data->Tdx;
  // When FastenEventProc returns true, Results has handled the event and no code is returned.
  if (storedHere) {
    if (Results->FastenEventProc(tdx)) return false;
  } else if (tdx >= 0 && tdx < int32_t(dev->PendingResults.size()) && dev->PendingResults[(size_t)tdx] > 0) {
    return false;  // a stored result: the screen beneath takes it
  }
  // The sound plays before the result is taken, so it plays even when the result is not a code.
  dev->SoundEtc();
  auto result = Results->TakeResult(tdx, -1, -1, Results->BarcodeMode());
  // Only a result with Barcode status yields a code; otherwise the result is false, though tdx has
  // already been set.
  if (!result || result->ResultStatus != uint16_t(FetStatus::Barcode)) return false;
  code = result->Barcode;
  return true;
}

// ---- the editor -------------------------------------------------------------------

void BarcodeScreen::PresentEditor(Core::Group& host, const Core::Ref<BarcodeEditor>& editor, bool modal) {
  // Editor is set before presenting, so a code arriving meanwhile reaches this editor.
  Editor = editor;
  EditorScrim = Core::New<Unit::Scrim>();
  // The scrim is presented before the editor, so the editor lies above it.
  host.PresentDialog(EditorScrim);
  host.PresentDialog(editor, nullptr, nullptr, true);
  if (!modal) return;
  editor->BeginModal();
  SetEnabled(false);
}

void BarcodeScreen::CloseEditor(Core::Group& host, bool modal) {
  // The members are cleared before dismissing, so a nested call finds no editor. Without an editor
  // nothing is dismissed.
  auto editor = Editor;
  auto scrim = EditorScrim;
  Editor.reset();
  EditorScrim.reset();
  if (!editor) return;
  if (modal) {
    editor->EndModal();
    SetEnabled(true);
  }
  host.DismissDialog(editor);
  if (scrim) host.DismissDialog(scrim);
}

// ---- pop-ups ------------------------------------------------------------------------

void BarcodeScreen::OpenConfirm(const Core::String& text, const Core::String& tag) {
  Core::Root* root = GetRoot();
  // Only one confirm pop-up is open at a time, and none opens without a root.
  if (Confirm || !root) return;
  auto self = SelfAs<BarcodeScreen>();
  // The setup lambda runs inside OpenPopup, while text and tag are still valid.
  Unit::OpenPopup(Confirm, *root, [&](Unit::ConfirmPopup& p) {
    p.SetMessage(text);
    p.Tag = tag;
    p.OkButton->OnActivate = Core::Slot(self, &BarcodeScreen::CloseConfirm);
    p.CancelButton->OnActivate = Core::Slot(self, &BarcodeScreen::CloseConfirm);
  });
}

void BarcodeScreen::CloseConfirm(Core::Object* sender) {
  if (!Confirm) return;
  Application::Device()->SoundTap();
  // The popup handed back here still holds the tag and the OK button after Confirm is closed.
  auto popup = Unit::ClosePopup(Confirm);
  // Any sender other than its OK button, such as Cancel, answers false.
  ConfirmAnswered(popup->Tag, sender == popup->OkButton.get());
}

// The messages open over the root only, with the NG sound; OK answers a release inside it.
constexpr Unit::MessageWay kDialogWay{.host = Unit::MessageHost::Root, .sound = Unit::Sound::Ng, .okOnActivate = true};

void BarcodeScreen::OpenDialog1(const Core::String& title, const Core::String& text) {
  Unit::OpenMessage(*this, Dialog1, title, text, {}, Core::Slot(SelfAs<BarcodeScreen>(), &BarcodeScreen::CloseDialog1),
                    kDialogWay);
}

void BarcodeScreen::OpenDialog2(const Core::String& title, const Core::String& text) {
  Unit::OpenMessage(*this, Dialog2, title, text, {}, Core::Slot(SelfAs<BarcodeScreen>(), &BarcodeScreen::CloseDialog2),
                    kDialogWay);
}

// The tap sound only when one is open.
void BarcodeScreen::CloseDialog1(Core::Object*) {
  if (Dialog1) Unit::CloseMessage(Dialog1);
}
void BarcodeScreen::CloseDialog2(Core::Object*) {
  if (Dialog2) Unit::CloseMessage(Dialog2);
}

void BarcodeScreen::OpenDialogOfKind(int kind, const Core::String& title, const Core::String& text) {
  // Kind 1 goes to the first pop-up; any other kind goes to the second.
  if (kind == 1)
    OpenDialog1(title, text);
  else
    OpenDialog2(title, text);
}

}  // namespace Page

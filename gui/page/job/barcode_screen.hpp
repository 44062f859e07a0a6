// What the three barcode table screens share: the column heads, the rule
// editor over a scrim, the confirm pop-up and two error pop-ups, one of
// each at a time.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "gui/page/job/barcode_editor.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/pending_results.hpp"

namespace Page {

class BarcodeScreen : public Core::Group {
 public:
  void OpenConfirm(const Core::String& text, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);
  // The two error pop-ups (title, message).
  void OpenDialog1(const Core::String& title, const Core::String& text);
  void OpenDialog2(const Core::String& title, const Core::String& text);
  void CloseDialog1(Core::Object* sender);
  void CloseDialog2(Core::Object* sender);

  Core::Ref<BarcodeEditor> Editor;
  Core::Ref<Unit::Scrim> EditorScrim;
  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Ref<Unit::ErrorPopup> Dialog1;
  Core::Ref<Unit::ErrorPopup> Dialog2;
  // Stored results on entry and while the screen is shown; live ones are
  // read, acknowledged and logged through it too.
  Core::Ref<Unit::PendingResults> Results;

 protected:
  // Results with the management screens' policy (the manager opened at once)
  // and this screen's error pop-ups.
  void SetupResults();
  // Switches the event handlers of an embedded page with its visibility.
  static void SwitchHandlers(std::initializer_list<Core::Ref<Core::SystemEventHandler>> handlers, bool on);
  // A handler of event calling slot.
  static Core::Ref<Core::SystemEventHandler> Handle(const Core::Ref<Core::SystemEvent>& event, const Core::Slot& slot);
  // The context of the event a handler delivers, null when of another kind.
  template <class T>
  static Core::Ref<T> ContextOf(Core::Object* sender) {
    auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
    return h ? std::dynamic_pointer_cast<T>(h->Context) : nullptr;
  }
  // A fastening event: a stored result goes to Results (storedHere) or is left
  // to the screen beneath; a live one is taken with the etc sound. True, with
  // the code and the tool, when the result was a code a tool read.
  bool ToolCode(Core::Object* sender, bool storedHere, Core::String& code, int32_t& tdx);
  // After the confirm pop-up closed on tag (ok: its "OK").
  virtual void ConfirmAnswered(const Core::String& tag, bool ok) {}
  // Column heads in the band from y1 to y2 (the second left-aligned), a line
  // under them and separators between them.
  void PutHeads(int32_t y1, int32_t y2, const std::vector<std::pair<const char*, std::array<int32_t, 2>>>& heads,
                Graphics::Color line);
  // Presents the editor over a scrim on host; modal: the editor takes every
  // touch and this screen is disabled meanwhile.
  void PresentEditor(Core::Group& host, const Core::Ref<BarcodeEditor>& editor, bool modal);
  // The editor and its scrim dismissed from host (modal: its modal state
  // ended and this screen enabled again) and forgotten.
  void CloseEditor(Core::Group& host, bool modal);
  // The pop-ups' hooks for the pending-result glue (kind 1 or 2).
  void OpenDialogOfKind(int kind, const Core::String& title, const Core::String& text);
};

}  // namespace Page

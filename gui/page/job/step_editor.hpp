// The step editor: the steps of the loaded job on the left, the editor of the
// selected step on the right. Steps are added (one button per kind), copied,
// deleted, ordered and renamed in the loaded job; "Save" and "Cancel" hand
// the job back to the job manager, which writes or drops it.
#pragma once

#include <array>

#include "gui/page/job/step_delay.hpp"
#include "gui/page/job/step_fastening.hpp"
#include "gui/page/job/step_input.hpp"
#include "gui/page/job/step_message.hpp"
#include "gui/page/job/step_output.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/pending_results.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Page {

class StepEditor : public Core::Group {
 public:
  void Init() override;

  // Set by the job manager.
  Core::Slot OnCancel, OnSave;

  void RefreshSteps();
  void OnLoadSteps(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  // Shows the editor of a step kind (0..4) loaded with the selected step,
  // after saving the input, output or delay editor that was shown; -1 hides
  // every editor without saving.
  void SwitchEditDialog(int32_t kind);
  // Saves the input, output or delay editor when it is shown.
  void SaveVisibleEditor();

  void FasteningSlot(Core::Object* sender);
  void InputSlot(Core::Object* sender);
  void OutputSlot(Core::Object* sender);
  void DelaySlot(Core::Object* sender);
  void MessageSlot(Core::Object* sender);
  void DownSlot(Core::Object* sender);
  void UpSlot(Core::Object* sender);
  void DeleteSlot(Core::Object* sender);
  void CopySlot(Core::Object* sender);
  void RenameSlot(Core::Object* sender);
  void CancelSlot(Core::Object* sender);
  void SaveSlot(Core::Object* sender);

  void OpenConfirm(const Core::String& text, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);
  void DeleteProc();
  void OpenInputName(const Core::String& title, const Core::String& prompt, const Core::String& text,
                     const Core::String& tag);
  void InputNameHandler(Core::Object* sender);
  void OpenDialog1(const Core::String& title, const Core::String& text);
  void CloseDialog1(Core::Object* sender);

  void BackupEventProc(Core::Object* sender);
  void OnBarcodeEvent(Core::Object* sender);

  static constexpr int32_t kStepLimit = 255;
  static constexpr int32_t kRowHeight = 60;

  int32_t Selected() const { return List->SelectedItem(); }

  Core::Ref<Core::SlideTouchHandler> SlideHandler;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Page::StepMessage> Message;
  Core::Ref<Page::StepDelay> Delay;
  Core::Ref<Page::StepOutput> Output;
  Core::Ref<Page::StepInput> Input;
  Core::Ref<Page::StepFastening> Fastening;
  Core::Ref<Unit::TextBoxRound> JobName;
  Core::Ref<Unit::ButtonRect> CancelButton, SaveButton;
  std::array<Core::Ref<Unit::ButtonRect>, 5> AddButtons;
  std::array<Core::Ref<Unit::ButtonRect>, 5> EditButtons;
  Core::Ref<Core::SystemEventHandler> FastenHandler, BarcodeHandler;
  Core::Ref<WidgetSet::VerticalScrollbar> Scrollbar;

  Unit::JobPopups Popups;
  // Reads, acknowledges and logs the live results (the job manager's).
  Core::Ref<Unit::PendingResults> Results;

 private:
  bool ValidSelection() const;
  void AddStep(int32_t kind);
  // Points the editor of a kind at step sdx.
  void LoadEditor(int32_t kind, int32_t sdx);
  // A scanned code for the delay editor, when it shows a barcode delay.
  void TakeCode(const Core::String& code);
  Core::Ref<Core::Group> EditorOf(int32_t kind) const;
  // The current edition's check of a typed step name.
  static std::optional<NameRefusal> CurrentNames(const Core::String& name, const Core::String& tag,
                                                 const Core::String& oldName);
};

}  // namespace Page

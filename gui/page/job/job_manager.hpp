// The job manager: every stored job with its step and screw counts; jobs are
// created, copied, renamed, deleted, ordered and opened in the step editor.
// While it is open it takes the fastening results of the connected tools.
#pragma once

#include <array>

#include "gui/page/job/barcode.hpp"
#include "gui/page/job/step_editor.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/pending_results.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Page {

class JobManager : public Core::Group {
 public:
  void Init() override;

  // Signalled to leave the screen; set by the opener.
  Core::Slot OnBack;

  void RefreshJobs();
  void OnLoadJob(Core::Object* sender);
  void TouchHandler(Core::Object* sender);

  void DownSlot(Core::Object* sender);
  void UpSlot(Core::Object* sender);
  void NewSlot(Core::Object* sender);
  void DeleteSlot(Core::Object* sender);
  void CopySlot(Core::Object* sender);
  void EditSlot(Core::Object* sender);
  void RenameSlot(Core::Object* sender);
  void BarcodeSlot(Core::Object* sender);
  void PresentBarcode();
  void DismissBarcode(Core::Object* sender);
  void BackHome(Core::Object* sender);

  void OpenInputName(const Core::String& title, const Core::String& prompt, const Core::String& text,
                     const Core::String& tag);
  void InputNameHandler(Core::Object* sender);
  void OpenConfirm(const Core::String& text, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);
  void DeleteProc();
  void OpenDialog1(const Core::String& title, const Core::String& text);
  void OpenDialog2(const Core::String& title, const Core::String& text);
  void CloseDialog1(Core::Object* sender);

  void OpenStepEditor();
  void CancelStepEditor(Core::Object* sender);
  void SaveStepEditor(Core::Object* sender);

  // Fastening results of the tools while the screen is open: stored ones
  // through the backup data manager, live ones acknowledged and logged.
  void BackupEventProc(Core::Object* sender);
  void RegToolEventProc(Core::Object* sender);

  // At most this many jobs are stored.
  static constexpr int32_t kJobLimit = 1000;
  static constexpr int32_t kRowHeight = 60;

  int32_t Selected() const { return List->SelectedItem(); }

  Core::Ref<Core::SlideTouchHandler> SlideHandler;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<WidgetSet::VerticalScrollbar> Scrollbar;
  std::array<Core::Ref<Unit::ButtonRect>, 8> Buttons;
  Core::Ref<Unit::ButtonRect> HomeButton;
  Core::Ref<Core::SystemEventHandler> FastenHandler, RegToolHandler;

  Core::Ref<Page::StepEditor> StepEditor;
  Core::Ref<Page::Barcode> Barcode;
  Unit::JobPopups Popups;
  // Stored results: entry check, backup data manager, transfer.
  Core::Ref<Unit::PendingResults> Results;

 private:
  // Switches the step editor's event handlers off and drops it.
  void CloseStepEditor();
  bool ValidSelection() const;
  // A name proposal: base + suffix, the first n (from first to 255) whose
  // job file does not exist; empty when all exist.
  static Core::String FreeName(const Core::String& base, int first);
  static bool JobFileExists(const Core::String& name);
  // The current edition's check of a typed job name.
  static std::optional<NameRefusal> CurrentNames(const Core::String& name, const Core::String& tag,
                                                 const Core::String& oldName);
  // Selects the last row and scrolls it into view.
  void SelectLast();
  Core::Group& Host();
};

}  // namespace Page

// The panel pulled down from the status bar over any screen: brightness and
// volume, the registered tools with their network data and a reading, the
// choice of the current tool, and for the administrator the tool-list editor
// and the per-tool parameter backup and restore.
#pragma once

#include <array>
#include <functional>

#include "gui/page/operation/param_file.hpp"
#include "gui/unit/p2p_select_file.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/please_wait.hpp"
#include "gui/unit/select_tools_item.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class TopDownBox : public Core::Group {
 public:
  void Init() override;

  void RefreshTools(Core::Object* sender);
  void UpdateRegtoolsProc(Core::Object* sender);
  void OnLoadTools(Core::Object* sender);
  void TempTimerProc(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  void OnTop(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void DismissEditWin(Core::Object* sender);
  void OpenDialog1(const Core::String& title, const Core::String& text, const Core::String& tag);
  void CloseDialog1(Core::Object* sender);
  // Parameter backup and restore of a tool.
  void OpenSelectFolder(const Core::String& fileName);
  void CloseSelectFolder(Core::Object* sender);
  void OpenSelectFile(const Core::String& extension);
  void CloseSelectFile(Core::Object* sender);
  void TimerDownProc(Core::Object* sender);
  void TimerUpProc(Core::Object* sender);

  // Signalled to close the panel (set by the root object).
  Core::Slot OnClose;
  // Makes the tool-list editor with its close slot; empty while the program has none.
  std::function<Core::Ref<Core::Group>(const Core::Slot& onClose)> MakeEditToolList;
  // Where a tool's parameter backup and restore take its registers, by model
  // type (any may be null: none).
  struct ParamAreas {
    void (*load)() = nullptr;                         // makes them readable, first
    Core::String (*version)(int32_t type) = nullptr;  // empty: the type has no areas
    Core::String (*backup)(int32_t type) = nullptr;   // "first~last": what a backup reads
    Core::String (*restore)(int32_t type) = nullptr;  // the registers a restore leaves out
    // In place of the above: fixed register blocks (first, count) a backup
    // reads in this order, empty for a type that has none; the file has the
    // short header, and a restore writes nothing outside these blocks and the
    // barcode table's registers (and never 251, 252, 260).
    ParamFile::Ranges (*fixed)(int32_t type) = nullptr;
    // A backup's file name is refused only when empty or holding "/" (else
    // by the device layer's name check).
    bool plainNames = false;
  };
  // This program's (TopDownBoxAreas()) from Init on.
  ParamAreas Areas;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Core::WipeTouchHandler> WipeHandler;
  Core::Ref<Core::SimpleTouchHandler> EditArea, ListArea, BackupArea, RestoreArea;
  Core::Ref<Views::Image> EditIcon;
  std::array<Core::Ref<WidgetSet::RadioButton>, 4> BrightnessButtons;
  std::array<Core::Ref<WidgetSet::RadioButton>, 5> VolumeButtons;
  Core::Ref<Core::VerticalList> ToolList;
  Core::Ref<Views::Text> CountText;
  Core::Ref<Core::Timer> TempTimer;
  Core::Ref<Core::SystemEventHandler> ToolEventHandler;
  Core::Ref<Core::Group> EditWin;
  Core::Ref<Unit::ErrorPopup> ErrorPopup;
  Core::Ref<Unit::P2P_SelectFolder> SelectFolder;
  Core::Ref<Unit::P2P_SelectFile> SelectFile;
  Core::Ref<Unit::Scrim> PickerScrim;
  Core::Ref<Unit::PleaseWait> Wait;
  Core::Ref<Core::Timer> DownTimer, UpTimer;
  int32_t ParamTdx = -1;
  Core::String BackupPath, RestorePath;
  bool BarcodeOnly = false;
  // Readings shown in the rows, by tool index.
  std::array<Core::String, 8> Temperatures;

 private:
  void ClosePicker(const Core::Ref<Core::Group>& picker);
  void OpenWait();
  // Closes the wait pop-up (OK sound when ok) and restarts the reading timer.
  void EndRun(bool ok);
  // Ends a failed run: the error pop-up with its NG sound, or the NG sound
  // alone when there is no message.
  void Fail(const Core::String& message, const Core::String& tag);
  Core::Ref<Core::SimpleTouchHandler> Area(Core::Rect r, const char* name);
  // The backup of the fixed layout's blocks; the barcode table and the file.
  void TimerDownFixed(int32_t tdx, const Unit::RegToolInfo& tool);
  void FinishBackup(int32_t tdx, int32_t type, std::string& text);
  int32_t ToolAt(const Core::SimpleTouchHandler& area) const;
  // Whether backup and restore are offered for a tool (a fixed layout has
  // blocks for some types only, and offers them for a connected tool).
  bool Offered(int32_t tdx, const Unit::RegToolInfo& tool) const;
};

// The parameter areas of this program's tools.
TopDownBox::ParamAreas TopDownBoxAreas();

}  // namespace Page

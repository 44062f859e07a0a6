// The full-screen file browser: the folders and files of one storage (internal
// storage, the micro SD card or a USB drive), walked down and up, with disk
// use, a picture preview, and new folder, rename, delete, copy and move with
// paste. Opened by the home screen as the file manager and by other screens as
// a picker; the owner writes the slots of OK and Cancel and reads the choice.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "gui/unit/button_rect.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/select_drvs.hpp"
#include "gui/unit/string_input.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/widgets.hpp"

struct BrowserItem_t;

namespace Unit {

// A row of the list: folder icon, name and, in select mode, a check mark.
class FileItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Line> Line;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> Name;
  Core::Ref<Views::Image> Check;
  uint8_t Kind = 0;  // 1 folder
};

// A bar of icon buttons under the list; the k-th button signals OnMenu[k].
class BrowserMenu : public Core::Group {
 public:
  // Signals OnMenu[k] with the bar as sender.
  void Menu(int k);
  void Menu1(Core::Object*) { Menu(0); }
  void Menu2(Core::Object*) { Menu(1); }
  void Menu3(Core::Object*) { Menu(2); }
  void Menu4(Core::Object*) { Menu(3); }
  void Menu5(Core::Object*) { Menu(4); }
  void Menu6(Core::Object*) { Menu(5); }
  std::array<Core::Slot, 6> OnMenu;
  std::vector<Core::Ref<ButtonRect>> Buttons;

 protected:
  struct Entry {
    const char* label;
    int32_t frame;
  };
  void Build(std::initializer_list<Entry> entries);
};

// Browsing: Up, New, Select.
class BrowserMenu1 : public BrowserMenu {
 public:
  void Init() override;
};
// Selecting: Select All, Cancel, Delete, Copy, Move, Rename.
class BrowserMenu2 : public BrowserMenu {
 public:
  void Init() override;
};
// Pasting: Up, New, Paste, Cancel.
class BrowserMenu3 : public BrowserMenu {
 public:
  void Init() override;
};

class Browser : public Core::Group {
 public:
  void Init() override;

  void OnSetRoot(const Core::String& root);
  void UpdateFiles();
  void OnLoadFiles(Core::Object* sender);
  void RefreshDiskInfo();
  void Up(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  void TouchOnHold(Core::Object* sender);
  void SelectMenuVisible(int32_t bar);
  int32_t GetNoSelected();
  void ClearSelection();
  void New(Core::Object* sender);
  void Select(Core::Object* sender);
  void SelectCancel(Core::Object* sender);
  void SelectAll(Core::Object* sender);
  void Delete(Core::Object* sender);
  void DeleteProc();
  void Copy(Core::Object* sender);
  void Move(Core::Object* sender);
  void Rename(Core::Object* sender);
  void Paste(Core::Object* sender);
  void PasteCancel(Core::Object* sender);
  void OpenCR(const Core::String& title, const Core::String& prompt, const Core::String& text,
              const Core::String& tag);
  void HandleCR(Core::Object* sender);
  void OpenConfirm(const Core::String& message, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);
  void PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag);
  void DismissDialog1(Core::Object* sender);
  void OpenSelectDrvs();
  void SelectDrvsHandler(Core::Object* sender);
  void onDrvUpdate(Core::Object* sender);
  void ImgTooLargeProc(Core::Object* sender);
  void PresentLogViewer();
  void DismissLogViewer(Core::Object* sender);

  // The current folder (Root and the first Depth entries of Path) and its display form.
  Core::String CurrentFolder() const;
  Core::String DisplayFolder() const;
  // The name of the list row (folders first, then files); empty when none.
  Core::String NameAt(int32_t row) const;
  // Whether the preview shows a picture (its bitmap has a name).
  static bool PreviewShown();
  // This program's rule for a typed name (browser_rules.cpp of each
  // program): error empty when the name may be used; quiet: the dialog stays
  // as it is without a word; keep: the typed text stays in the dialog.
  struct NameRefusal {
    Core::String error;
    bool quiet = false, keep = false;
  };
  static NameRefusal RefuseName(const Core::String& name, const Core::String& tag);
  // The select-all button's label while it deselects.
  static const char16_t* DeselectAllLabel();
  // Whether a tapped day log (".csv") offers to open the log viewer.
  static bool OffersLogs();
  // A picture picker over root, rooted at folder as "internal storage", modal;
  // OK and Cancel both signal onClose.
  static Core::Ref<Browser> OpenPicker(Core::Root& root, const Core::String& folder, const Core::Slot& onClose);
  // The file manager of the home menu: the browser on internal storage
  // ("./files"), its OK button labelled "Close" signalling onDismiss, no
  // Cancel button; listed, not yet presented.
  static Core::Ref<Browser> MakeManager(const Core::Slot& onDismiss);

  // Signalled after a file row was touched outside select mode (pickers show the choice).
  Core::Slot OnFileTouched;
  // Signalled after every UpdateFiles (the current folder may have changed).
  Core::Slot OnUpdate;
  // Makes the log viewer of a day's log file on the storage root with its close
  // slot (null when it cannot, the log then closed again); empty while the
  // program has none.
  std::function<Core::Ref<Core::Group>(const Core::String& path, const Core::String& root, const Core::Slot& onClose)>
      MakeLogViewer;

  Core::String Root, InternalRoot, RootName;
  std::array<Core::String, 100> Path;
  int32_t Depth = 0;
  int32_t NoOfDirs = 0, NoOfFiles = 0;
  bool ManagerMode = true;
  bool SelectMode = false;
  Core::String SourcePath, PasteMode, CsvPath;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Rectangle> Cover;
  Core::Ref<Views::Frame> DriveFrame;
  Core::Ref<Views::Image> DriveIcon;
  Core::Ref<Core::SimpleTouchHandler> DriveTouch;
  Core::Ref<Views::Text> PathText;
  Core::Ref<Core::VerticalList> FileList;
  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<Core::SimpleTouchHandler> ListTouch;
  Core::Ref<BrowserMenu1> Menu1;
  Core::Ref<BrowserMenu2> Menu2;
  Core::Ref<BrowserMenu3> Menu3;
  Core::Ref<Views::Text> CapacityText, FreeText, UsedText, PercentText;
  Core::Ref<WidgetSet::Gauge> Gauge;
  Core::Ref<Views::Image> Preview;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<Core::SystemEventHandler> DrvEventHandler;
  Core::Ref<Core::SystemEventHandler> ImgEventHandler;

  Core::Ref<Unit::StringInput> StringInput;
  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Ref<Unit::SelectDrvs> SelectDrvs;
  Core::Ref<Unit::ErrorPopup> Error;
  Core::Ref<Core::Group> LogViewer;

 private:
  // Pastes the entries of the selection list from index i on, stopping to ask
  // before one would replace an entry of the same name.
  void PasteFrom(int32_t i);
  void PasteOne(int32_t i, bool replace);
  // Refreshes after a paste and names the entries that could not be pasted.
  void PasteDone();
  // The entry of the list row, null when none.
  BrowserItem_t* ItemAt(int32_t row) const;
  void ToInternal();
  int32_t pasteAt_ = -1;  // the entry whose replacement is being asked
  std::vector<Core::String> pasteFailed_;  // names the paste could not copy or move
};

}  // namespace Unit

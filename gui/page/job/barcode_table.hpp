// What the two rule tables (the job barcode table and a tool's preset barcode
// table) share: the list of rules with its slide and touch handlers and
// scroll bar, the button bar (Up, Down, Top, End, Add, Delete, Edit, Select,
// Select All, Cancel), select mode with the entries' select flags, and the
// confirm pop-up. The screens say which table, how a row shows and how the
// editor opens and stores.
#pragma once

#include "gui/page/job/barcode_screen.hpp"
#include "gui/unit/barcode_menu.hpp"
#include "kit/core/list.hpp"

namespace Page {

class BarcodeTable : public BarcodeScreen {
 public:
  // Reloads the list from the table.
  virtual void RefreshBarcodes();
  // Opens the editor for entry index (-1: a new one) with code proposed;
  // an open editor only takes the code (area "All").
  virtual void PresentBarcodeEditor(const Core::String& code, int32_t index) = 0;
  virtual void DismissBarcodeEditor(Core::Object* sender) = 0;

  void UpSlot(Core::Object* sender);
  void DownSlot(Core::Object* sender);
  void TopSlot(Core::Object* sender);
  void EndSlot(Core::Object* sender);
  void AddSlot(Core::Object* sender);
  void DeleteSlot(Core::Object* sender);
  void EditSlot(Core::Object* sender);
  void SelectSlot(Core::Object* sender);
  void DeSelectAllSlot(Core::Object* sender);
  void CancelSlot(Core::Object* sender);

  void DeleteProc();
  void TopProc();
  void EndProc();
  void SetSelectFlagAll(int32_t value);

  void TouchHandler(Core::Object* sender);
  void OnScroll(Core::Object* sender);
  void OnUpdate(Core::Object* sender);
  void OnBarcodeEvent(Core::Object* sender);

  // The table the screen shows (8, or a tool index; -1 for none).
  virtual int32_t Table() const = 0;

  bool SelectMode = false;

  Core::Ref<Core::SlideTouchHandler> SlideHandler;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Unit::BarcodeMenu> Menu;
  Core::Ref<WidgetSet::VerticalScrollbar> Scrollbar;
  Core::Ref<Core::SystemEventHandler> BcodeHandler;

 protected:
  // The slide and touch handlers over the list area.
  void PutTouch(const Core::Rect& listArea, int32_t rowHeight);
  // The list with its rows, the bar's slots and the scroll bar.
  void PutList(const Core::Rect& area, int32_t rowHeight, const Core::Ref<Unit::BarcodeMenu>& menu,
               const Core::Rect& scrollbar);
  // "delete", "top" and "end" answered.
  void ConfirmAnswered(const Core::String& tag, bool ok) override;
  // A scanned code is written to the debug log first.
  bool traceScans = false;
  // Fills a new editor for entry index (a new one with code when -1), wires
  // its "OK" and "Cancel" to DismissBarcodeEditor and presents it on host.
  // The entry read for index, null for a new one (read it before presenting).
  Core::Ref<Unit::BarcodeData> FillEditor(BarcodeEditor& editor, const Core::String& code, int32_t index);
  // A changed table is saved at once (the tools' tables) or on leaving.
  virtual void Save() {}
  // Rows that fit without the scroll bar.
  int32_t fitRows = 9;
  // The ninth button's label once everything is ticked.
  const char16_t* deselectLabel = u"Deselect All";
  // Entries of the table (0 without one).
  int32_t Count() const;
  int32_t Selected() const { return List->SelectedItem(); }
  void Select(int32_t row);
  // Select mode off, flags cleared, label reset, selection -1, rows redrawn.
  void EndSelectMode();
  void SetSelectLabel(const Core::String& label);
  Core::String SelectLabel() const;
};

}  // namespace Page

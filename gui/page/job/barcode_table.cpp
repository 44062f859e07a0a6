/*
 * Supplies the list behaviour of a barcode table whose index Table() gives. It sets up touch and
 * slide handling, the list with its scrollbar, and ten menu slots: up, down, top, end, add,
 * delete, edit, select, select or deselect all, and cancel. The entries live in the device,
 * addressed by table and row; every change goes through a device call, and RefreshBarcodes then
 * redraws the list. Up and down act at once and save; top, end and delete ask through the confirm
 * pop-up first and act in ConfirmAnswered. In select mode a tap ticks an entry's select flag, and
 * EndSelectMode clears all the flags.
 */
#include "gui/page/job/barcode_table.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/fit_text.hpp"
#include "kit/views/put.hpp"
#include "kit/widgets/default_looks.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
const char16_t* const kSelectAll = u"Select All";
// This is the index in Menu->Buttons of the button whose label switches between "Select All" and
// the deselect label.
constexpr size_t kSelectAllButton = 8;
}  // namespace

// ---- layout ----------------------------------------------------------------------

void BarcodeTable::PutTouch(const Core::Rect& listArea, int32_t rowHeight) {
  auto self = SelfAs<BarcodeTable>();
  SlideHandler = Core::Put<Core::SlideTouchHandler>(*this, listArea, "SlideHandler");
  // Slides snap to whole rows.
  SlideHandler->SnapNext = {0, rowHeight};
  // Sliding stays off until RefreshBarcodes finds more rows than fit.
  SlideHandler->SetEnabled(false);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, listArea, "Touch");
  Touch->MaxStrikeCount = 100;
  // A vertical wipe retargets the touch, which then ends in TouchHandler without a release over
  // it.
  Touch->RetargetCondition = Core::WipeUp | Core::WipeDown;
  Touch->OnRelease = Core::Slot(self, &BarcodeTable::TouchHandler);
}

void BarcodeTable::PutList(const Core::Rect& area, int32_t rowHeight, const Core::Ref<Unit::BarcodeMenu>& menu,
                           const Core::Rect& scrollbar) {
  auto self = SelfAs<BarcodeTable>();
  Menu = menu;
  Menu->OnMenu1 = Core::Slot(self, &BarcodeTable::UpSlot);
  Menu->OnMenu2 = Core::Slot(self, &BarcodeTable::DownSlot);
  Menu->OnMenu3 = Core::Slot(self, &BarcodeTable::TopSlot);
  Menu->OnMenu4 = Core::Slot(self, &BarcodeTable::EndSlot);
  Menu->OnMenu5 = Core::Slot(self, &BarcodeTable::AddSlot);
  Menu->OnMenu6 = Core::Slot(self, &BarcodeTable::DeleteSlot);
  Menu->OnMenu7 = Core::Slot(self, &BarcodeTable::EditSlot);
  Menu->OnMenu8 = Core::Slot(self, &BarcodeTable::SelectSlot);
  Menu->OnMenu9 = Core::Slot(self, &BarcodeTable::DeSelectAllSlot);
  Menu->OnMenu10 = Core::Slot(self, &BarcodeTable::CancelSlot);
  List = Core::Put<Core::VerticalList>(*this, area, "List");
  List->SetItemHeight(rowHeight);
  List->OnUpdate = Core::Slot(self, &BarcodeTable::OnUpdate);
  // The slide handler comes from PutTouch, which must run first.
  List->SetSlideHandler(SlideHandler);
  // Every table screen opens its editor on a scanner event.
  BcodeHandler = Handle(Application::Device()->BcodeEvent, Core::Slot(self, &BarcodeTable::OnBarcodeEvent));
  Scrollbar = Core::Put<WidgetSet::VerticalScrollbar>(*this, scrollbar, "Scrollbar");
  Scrollbar->SetAppearance(WidgetSet::ScrollbarSmall());
  // The scrollbar steps by whole rows, like the slide handler.
  Scrollbar->SnapNext = rowHeight;
  Scrollbar->SetVisible(false);
  Scrollbar->OnScroll = Core::Slot(self, &BarcodeTable::OnScroll);
}

// ---- the list ----------------------------------------------------------------------

int32_t BarcodeTable::Count() const {
  int32_t t = Table();
  // A negative table gives 0 rows without asking the device.
  return t < 0 ? 0 : Application::Device()->BarcodeGetLen(t);
}

void BarcodeTable::RefreshBarcodes() {
  int32_t n = Count();
  List->SetNoOfItems(n);
  // When every row fits, the offset returns to 0, and both sliding and the scrollbar are turned
  // off.
  bool fits = n <= fitRows;
  if (fits) List->SetScrollOffset(0);
  SlideHandler->SetEnabled(!fits);
  Scrollbar->SetVisible(!fits);
  OnUpdate(nullptr);
  List->InvalidateAll();
  // The selected row is scrolled into view when there is one.
  if (Selected() >= 0) List->EnsureItemVisible(Selected());
}

void BarcodeTable::OnUpdate(Core::Object*) {
  // The scrollbar position is the negated scroll offset. At offset -120, two 60-high rows down,
  // the position is 120; OnScroll turns it back.
  Scrollbar->SetContentArea(List->ContentHeight());
  Scrollbar->SetViewArea(List->Bounds().H());
  Scrollbar->SetPosition(-List->ScrollOffset());
}

void BarcodeTable::OnScroll(Core::Object*) { List->SetScrollOffset(-Scrollbar->Position()); }

void BarcodeTable::Select(int32_t row) { List->SetSelectedItem(row); }

void BarcodeTable::TouchHandler(Core::Object*) {
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  auto dev = Application::Device();
  dev->SoundTap();
  int32_t row = List->TappedItem(*Touch);
  // A negative row, from a tap below the last row, is ignored.
  if (row < 0) return;
  if (!SelectMode) {
    Select(row);
    return;
  }
  // The flag is read from the device's copy of the entry and written back inverted; only that row
  // is redrawn.
  bool ticked = dev->UpdateCurrBarcode(Table(), row)->Select;
  dev->BarcodeSetSelect(Table(), row, ticked ? 0 : 1);
  List->InvalidateItems(row, row);
}

void BarcodeTable::SetSelectFlagAll(int32_t value) {
  auto dev = Application::Device();
  int32_t t = Table(), n = Count();
  for (int32_t i = 0; i < n; i++) dev->BarcodeSetSelect(t, i, value);
}

void BarcodeTable::SetSelectLabel(const Core::String& label) {
  auto& button = *Menu->Buttons[kSelectAllButton];
  button.OnSetLabel(label);
  // A label too wide for the bar's face takes a smaller one.
  std::vector<Core::Ref<Resources::Font>> faces{button.LabelFont};
  for (auto& face : {Resources::FontN22(), Resources::FontN19()})
    if (face->Height() < button.LabelFont->Height()) faces.push_back(face);
  Unit::FitFace(*button.Caption, faces);
}

Core::String BarcodeTable::SelectLabel() const { return Menu->Buttons[kSelectAllButton]->Label; }

void BarcodeTable::EndSelectMode() {
  // Leaving select mode clears every tick, resets the label and drops the single selection.
  SetSelectFlagAll(0);
  SetSelectLabel(kSelectAll);
  SelectMode = false;
  Select(-1);
  List->InvalidateAll();
}

void BarcodeTable::OnBarcodeEvent(Core::Object* sender) {
  auto data = ContextOf<Unit::BarcodeData>(sender);
  if (!data) return;
  auto dev = Application::Device();
  if (traceScans) dev->DebugWrite(dev->OnGetDebugFlagBarcode(), u"ew receive barcode event");
  // The -1 means a new rule; the subclass decides whether an open editor takes the code instead.
  PresentBarcodeEditor(data->Code, -1);
}

Core::Ref<Unit::BarcodeData> BarcodeTable::FillEditor(BarcodeEditor& editor, const Core::String& code, int32_t index) {
  auto self = SelfAs<BarcodeTable>();
  // Both buttons share one slot, and DismissBarcodeEditor tells "OK" from "Cancel" by the sender.
  editor.OkButton->OnActivate = Core::Slot(self, &BarcodeTable::DismissBarcodeEditor);
  editor.CancelButton->OnActivate = Core::Slot(self, &BarcodeTable::DismissBarcodeEditor);
  editor.Index = index;
  // For a new rule, the code goes into the box with area "All", and there is no entry to return.
  if (index == -1) {
    editor.TakeCode(code);
    return nullptr;
  }
  // For an existing rule, the device's copy is shown and returned, so the subclass can fill its
  // own box.
  auto e = Application::Device()->UpdateCurrBarcode(Table(), index);
  editor.ShowRule(e->Code, e->Area, e->From, e->To);
  return e;
}

// ---- buttons ------------------------------------------------------------------------

void BarcodeTable::UpSlot(Core::Object*) {
  int32_t s = Selected(), n = Count();
  // Up needs a selection from row 1 up, outside select mode. With s = 3 the entry moves to row 2,
  // and the selection follows it.
  if (SelectMode || s < 1 || s >= n) return;
  Application::Device()->BarcodeMoveUp(Table(), s);
  Select(s - 1);
  RefreshBarcodes();
  Save();
}

void BarcodeTable::DownSlot(Core::Object*) {
  int32_t s = Selected(), n = Count();
  // Down needs a selection at n - 2 or below.
  if (SelectMode || s < 0 || s >= n - 1) return;
  Application::Device()->BarcodeMoveDown(Table(), s);
  Select(s + 1);
  RefreshBarcodes();
  Save();
}

void BarcodeTable::TopSlot(Core::Object*) {
  int32_t s = Selected();
  // The bounds match TopProc's; the move itself waits for "OK".
  if (!SelectMode && s >= 1 && s < Count()) OpenConfirm(u"Top ?", u"top");
}

void BarcodeTable::EndSlot(Core::Object*) {
  int32_t s = Selected();
  if (!SelectMode && s >= 0 && s < Count() - 1) OpenConfirm(u"End ?", u"end");
}

void BarcodeTable::AddSlot(Core::Object*) {
  // Adding leaves select mode first, clearing every tick.
  if (SelectMode) EndSelectMode();
  PresentBarcodeEditor({}, -1);
}

void BarcodeTable::DeleteSlot(Core::Object*) {
  // In select mode the confirm opens even when nothing is ticked; otherwise it needs a selection,
  // and DeleteProc checks the range again.
  if (SelectMode || Selected() != -1) OpenConfirm(u"Delete?", u"delete");
}

void BarcodeTable::EditSlot(Core::Object*) {
  // Editing needs a valid single selection outside select mode.
  if (!SelectMode && Selected() >= 0 && Selected() < Count()) PresentBarcodeEditor({}, Selected());
}

void BarcodeTable::SelectSlot(Core::Object*) {
  // Entering select mode resets the label and drops the single selection.
  SelectMode = true;
  SetSelectLabel(kSelectAll);
  Select(-1);
  List->InvalidateAll();
}

void BarcodeTable::DeSelectAllSlot(Core::Object*) {
  SelectMode = true;
  // The label serves as the state. "Select All" ticks every entry and shows deselectLabel; any
  // other label clears every tick. This also enters select mode.
  bool all = SelectLabel() == kSelectAll;
  SetSelectFlagAll(all ? 1 : 0);
  SetSelectLabel(all ? deselectLabel : kSelectAll);
  List->InvalidateAll();
}

void BarcodeTable::CancelSlot(Core::Object*) { EndSelectMode(); }

void BarcodeTable::DeleteProc() {
  auto dev = Application::Device();
  int32_t s = Selected();
  // Select mode deletes the ticked entries; otherwise the selected row is deleted. If neither
  // applies, nothing is deleted, but Save and EndSelectMode still run.
  if (SelectMode)
    dev->BarcodeDeleteSelOn(Table());
  else if (s >= 0 && s < Count())
    dev->BarcodeDelete(Table(), s);
  Save();
  // Ending select mode here clears the flags of the remaining entries and the selection.
  EndSelectMode();
  RefreshBarcodes();
}

void BarcodeTable::TopProc() {
  int32_t s = Selected();
  // The bounds are checked again because the table may have changed while the pop-up was open.
  if (s < 1 || s >= Count()) return;
  Application::Device()->BarcodeMoveTop(Table(), s);
  Select(0);
  RefreshBarcodes();
  Save();
}

void BarcodeTable::EndProc() {
  int32_t s = Selected(), n = Count();
  if (s < 0 || s >= n - 1) return;
  Application::Device()->BarcodeMoveEnd(Table(), s);
  // The selection follows the entry to the last row, n - 1.
  Select(n - 1);
  RefreshBarcodes();
  Save();
}

void BarcodeTable::ConfirmAnswered(const Core::String& tag, bool ok) {
  // A "Cancel" answer does nothing; the tags are the ones passed to OpenConfirm by the delete, top
  // and end slots.
  if (ok && tag == u"delete") DeleteProc();
  if (ok && tag == u"top") TopProc();
  if (ok && tag == u"end") EndProc();
}

}  // namespace Page

/*
 * Shows a tool's internal barcode table, which the screen reads and writes through the device's
 * Mbus registers, kEntries rules in all. Refresh shows a wait pop-up and starts a timer, and
 * TimerProc then reads every entry into the Entries cache, redraws the list and runs the results
 * entry. Tapping a row opens a preset editor, and OK writes the rule to the current tool (or to
 * every connected KJ tool) and reads the table back. Show and Hide switch the scan, fastening and
 * tool event handlers on and off. Codes from scans, and codes arriving from the current tool as
 * results, are passed to an open editor.
 */
#include "gui/page/job/param_barcode.hpp"

#include "gui/application/device.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/barcode_item3.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "kit/widgets/default_looks.hpp"
#include "native/model.h"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
// The heads' row is 40 pixels high, but the list rows are 50.
constexpr int32_t kRowHeight = 50;
constexpr Core::Rect kListArea{20, 110, 1070, 740};
// The delay between Refresh and the start of the read.
constexpr int32_t kReadDelayMs = 300;
}  // namespace

void ParamBarcode::Init() {
  auto self = SelfAs<ParamBarcode>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1090, 760});
  SlideHandler = Core::Put<Core::SlideTouchHandler>(*this, kListArea, "SlideHandler");
  SlideHandler->SnapNext = {0, kRowHeight};
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, kListArea, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->RetargetCondition = Core::WipeUp | Core::WipeDown;
  Touch->OnRelease = Core::Slot(self, &ParamBarcode::TouchHandler);

  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutFrame(*this, {20, 70, 1070, 120}, "Header", "BitmapRoundRect", Palette::TileGrey);
  Views::PutRect(*this, kListArea, "ListFace", Palette::White);
  Views::PutFrame(*this, {20, 70, 1070, 740}, "Border", "BitmapRoundBorderThin", Palette::Grey);
  PutHeads(70, 110,
           {{"No", {20, 110}}, {"Code", {110, 600}}, {"From", {600, 700}}, {"To", {700, 800}},
            {"Preset no", {800, 1070}}},
           Palette::Grey);

  List = Core::Put<Core::VerticalList>(*this, kListArea, "List");
  List->SetItemHeight(kRowHeight);
  // The column edges are the heads' edges relative to the list's left (20) over its width (1050):
  // "Code" at 110 gives 90 / 1050.
  List->SetItemClass([] {
    auto row = Core::New<Unit::BarcodeItem3>();
    const double w = kListArea.W();
    row->Cols = {0, 90 / w, 580 / w, 680 / w, 780 / w, 1};
    return std::static_pointer_cast<Core::Group>(row);
  });
  List->OnLoadItem = Core::Slot(self, &ParamBarcode::OnLoadItem);
  // Each list change moves the bar, and each bar move (OnScroll) moves the list. The bar's
  // position is the negated list offset in both directions.
  List->OnUpdate = Core::Slot(self, &ParamBarcode::OnUpdate);
  List->SetSlideHandler(SlideHandler);
  // The row count is fixed: empty entries have rows too.
  List->SetNoOfItems(kEntries);

  Scrollbar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {1060, 180, 1080, 690}, "Scrollbar");
  Scrollbar->SetAppearance(WidgetSet::ScrollbarSmall());
  Scrollbar->SnapNext = kRowHeight;
  Scrollbar->OnScroll = Core::Slot(self, &ParamBarcode::OnScroll);
  // Brings the bar to the list's first state.
  OnUpdate(nullptr);

  ClearButton = Core::Put<WidgetSet::PushButton>(*this, {950, 10, 1070, 55}, "ClearAll");
  ClearButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  ClearButton->SetLabel("Clear All");
  ClearButton->OnActivate = Core::Slot(self, &ParamBarcode::OnRelease);

  ReadTimer = Core::New<Core::Timer>();
  ReadTimer->SetPeriod(kReadDelayMs);
  ReadTimer->OnTrigger = Core::Slot(self, &ParamBarcode::TimerProc);

  BcodeHandler = Handle(dev->BcodeEvent, Core::Slot(self, &ParamBarcode::OnLocalScan));
  FastenHandler = Handle(dev->FastenEvent, Core::Slot(self, &ParamBarcode::OnBackupEvent));
  RegToolHandler = Handle(dev->UpdateRegtoolsEvent, Core::Slot(self, &ParamBarcode::RegToolEventProc));

  Views::PutText(*this, {110, 10, 930, 60}, "Title", "KJ(V) internal memory barcode table", Resources::FontS25(),
                 Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutImage(*this, {40, 10, 90, 60}, "TitleIcon", "BitmapCommonIcons40", 3, Palette::Ink);

  SetupResults();
  SwitchHandlers({BcodeHandler, FastenHandler, RegToolHandler}, false);  // until shown
}

// ---- shown by the parameter screen ---------------------------------------------------------

void ParamBarcode::Show() {
  SetVisible(true);
  SetEnabled(true);
  SwitchHandlers({BcodeHandler, RegToolHandler}, true);
  // Fastening results reach this screen only when TakeResults is set.
  FastenHandler->Enabled = TakeResults;
  // Each time the screen is shown, the table is read again.
  Refresh();
}

void ParamBarcode::Hide() {
  SetVisible(false);
  SetEnabled(false);
  SwitchHandlers({BcodeHandler, FastenHandler, RegToolHandler}, false);
  // Stops a read that has not started yet.
  ReadTimer->SetEnabled(false);
  DismissWait();
  auto dev = Application::Device();
  // Only connected tools have data backup disabled.
  for (int32_t t = 0; t < dev->GetRegtoolsLen(); t++)
    if (dev->GetTdxToolConn(t)) dev->DisableDataBackup(t);
}

void ParamBarcode::PresentWait() {
  Core::Root* root = GetRoot();
  // Without a root, the read still runs but no wait pop-up is shown.
  if (root) Unit::OpenPopup(Wait, *root);
}

void ParamBarcode::DismissWait() { Unit::ClosePopup(Wait); }

void ParamBarcode::Refresh() {
  PresentWait();
  // The read happens on the timer's trigger 300 ms later, not inside this call.
  ReadTimer->SetEnabled(true);
}

void ParamBarcode::CheckBackupEvent() {
  if (auto entry = EditionScreens().resultsEntry) entry();
  Results->Entry();
}

// ---- the tool's table ------------------------------------------------------------------------

void ParamBarcode::TimerProc(Core::Object*) {
  // Runs once for each Refresh.
  ReadTimer->SetEnabled(false);
  auto dev = Application::Device();
  // A failed read leaves the cached values: the entry shows what was there.
  for (int32_t i = 0; i < kEntries; i++) {
    // Writing the index picks the entry. Then the four registers from RegIndex and the code window
    // are read.
    dev->MbusWrite(RegIndex, i);
    dev->MbusRead(RegIndex, 4);
    dev->MbusRead(RegCode, kCodeMax);
    Entry& e = Entries[(size_t)i];
    // Each value is kept as 16 bits.
    e.preset = uint16_t(dev->MbusGetData(RegPreset));
    e.from = uint16_t(dev->MbusGetData(RegFrom));
    e.to = uint16_t(dev->MbusGetData(RegTo));
    e.code.clear();
    for (int32_t k = 0; k < kCodeMax; k++)
      if (char16_t c = char16_t(dev->MbusGetData(RegCode + k))) e.code += c;
  }
  List->InvalidateAll();
  DismissWait();
  // Stored results are offered once the table has been read.
  CheckBackupEvent();
}

void ParamBarcode::WriteEntry(const std::function<void(int32_t, int32_t)>& write, int32_t i, const Core::String& code,
                              int32_t preset, int32_t from, int32_t to) {
  // The index comes first, to pick the entry the fields go to. RegStore = 1 comes last and follows
  // all the fields. The caller's write decides which tool receives them.
  write(RegIndex, i);
  write(RegPreset, preset);
  write(RegFrom, from);
  write(RegTo, to);
  // The window holds 32 characters: a longer code is cut.
  for (int32_t k = 0; k < kCodeMax; k++) write(RegCode + k, k < int32_t(code.size()) ? code[(size_t)k] : 0);
  write(RegStore, 1);
}

void ParamBarcode::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem3>(List->CurrentView);
  int32_t i = List->CurrentItem;
  // A row outside the cache stays as it was.
  if (!row || i < 0 || i >= kEntries) return;
  const Entry& e = Entries[(size_t)i];
  row->Show(i, e.code, e.from, e.to, e.preset);
  row->SetSize({List->Bounds().W(), kRowHeight});
}

void ParamBarcode::OnUpdate(Core::Object*) {
  Scrollbar->SetContentArea(List->ContentHeight());
  Scrollbar->SetViewArea(List->Bounds().H());
  Scrollbar->SetPosition(-List->ScrollOffset());
}

void ParamBarcode::OnScroll(Core::Object*) { List->SetScrollOffset(-Scrollbar->Position()); }

void ParamBarcode::TouchHandler(Core::Object*) {
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  // Every release over the area sounds, even one between rows.
  Application::Device()->SoundTap();
  int32_t row = List->TappedItem(*Touch);
  if (row < 0) return;
  List->SetSelectedItem(row);
  // The row is selected even while an editor is open, but only one editor opens.
  if (!Editor) PresentBarcodeEditor(row);
}

// ---- the editor ---------------------------------------------------------------------------------

void ParamBarcode::PresentBarcodeEditor(int32_t i) {
  Core::Root* root = GetRoot();
  if (Editor || !root || i < 0 || i >= kEntries) return;
  auto self = SelfAs<ParamBarcode>();
  auto editor = Core::New<BarcodeEditorPreset>();
  // Numbered from 1: row 0 gives "(No.1)".
  editor->Title->SetString(editor->Title->GetString() + u" (No." + Core::FromInt(i + 1) + u")");
  editor->Index = i;
  const Entry& e = Entries[(size_t)i];
  // An empty entry opens the editor with its own defaults and no preset set.
  if (!e.code.empty()) {
    editor->ShowRule(e.code, e.Range() ? 1 : 0, e.from, e.to);
    editor->OnSetPreset(e.preset);
  }
  editor->OkButton->OnActivate = Core::Slot(self, &ParamBarcode::DismissBarcodeEditor);
  editor->CancelButton->OnActivate = Core::Slot(self, &ParamBarcode::DismissBarcodeEditor);
  PresentEditor(*root, editor, true);
}

void ParamBarcode::DismissBarcodeEditor(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  auto editor = std::dynamic_pointer_cast<BarcodeEditorPreset>(Editor);
  if (!editor) return;
  // The editor closes for OK and Cancel alike. Cancel writes nothing.
  if (Core::Root* root = GetRoot()) CloseEditor(*root, true);
  if (sender == editor->OkButton.get()) {
    const Core::String& code = editor->CodeBox->String;
    int32_t i = editor->Index;
    bool range = editor->Area != 0;
    // With Area 0 (no range), from and to are written as 0.
    int32_t from = range ? editor->Sdx : 0, to = range ? editor->Edx : 0;
    auto current = [&](int32_t reg, int32_t value) { dev->MbusWrite(reg, value); };
    if (code.empty()) {
      // An empty code clears the entry, and preset, from and to are written as 0.
      WriteEntry(current, i, {}, 0, 0, 0);  // the slot cleared
    } else if (!editor->AddAll) {
      WriteEntry(current, i, code, editor->Preset, from, to);
    } else {
      // Every connected KJ and KJV tool; the current one only as one of them.
      for (int32_t t = 0; t < dev->GetRegtoolsLen(); t++) {
        // Tools of any other family, and tools not connected, are skipped.
        bool kj = ToolModel_Get(dev->GetToolType_ByTdx(t))->family == TOOL_FAMILY_KJ;
        if (!kj || !dev->GetTdxToolConn(t)) continue;
        WriteEntry([&](int32_t reg, int32_t value) { dev->MbusWriteTdx(t, reg, value); }, i, code, editor->Preset,
                   from, to);
      }
    }
    Refresh();  // read back
  }
}

// ---- clear all ------------------------------------------------------------------------------------

void ParamBarcode::OnRelease(Core::Object*) {
  Application::Device()->SoundTap();
  OpenConfirm(u"Clear all?", u"clear all");
}

void ParamBarcode::ConfirmAnswered(const Core::String& tag, bool ok) {
  // Only OK on the "clear all" confirm writes.
  if (!ok || tag != u"clear all") return;
  Application::Device()->MbusWrite(RegClear, 2);
  Refresh();
}

// ---- codes and results ---------------------------------------------------------------------------

void ParamBarcode::OnLocalScan(Core::Object* sender) {
  auto data = ContextOf<Unit::BarcodeData>(sender);
  // A scan with no editor open is ignored.
  if (data && Editor) Editor->TakeCode(data->Code);
}

void ParamBarcode::OnBackupEvent(Core::Object* sender) {
  Core::String code;
  int32_t t = -1;
  // Only a code from the current tool is passed on, and only to an open editor.
  if (ToolCode(sender, true, code, t) && t == Application::Device()->CurrTdx && Editor) Editor->TakeCode(code);
}

void ParamBarcode::RegToolEventProc(Core::Object* sender) {
  if (auto data = ContextOf<Unit::EwEventRegtool>(sender)) Results->UpdateRegtoolsProc(data->Tdx, data->State);
}

}  // namespace Page

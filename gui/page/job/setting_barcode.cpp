/*
 * Builds the settings hub's barcode tab for the current tool (Device CurrTdx). It shows a total
 * count, an on/off switch bound to EnableOutlet, and a headed list of rules filled row by row from
 * the device with a menu under it; when no tool is current a "select a tool" notice takes their
 * place. List selection, the confirm pop-up and the editor plumbing come from BarcodeTable, and
 * this class supplies the table index, saving and editor handling. The fasten, register-tool and
 * barcode handlers are off until Show and off again after Hide, and the CurrTdx observer returns
 * early while the tab is hidden. A code read by the current tool opens the editor for a new rule;
 * a code from another tool may instead ask whether to switch, keeping the code in PendingCode and
 * PendingTdx until ConfirmAnswered.
 */
#include "gui/page/job/setting_barcode.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/barcode_item2.hpp"
#include "gui/unit/barcode_menu2.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
// Each rule row is 50 pixels high in a list area of 1050 x 570 pixels.
constexpr int32_t kRowHeight = 50;
constexpr Core::Rect kListArea{20, 90, 1070, 660};
// The grey of the no-tool notice.
const Graphics::Color kNotice = Hex(0xBBBBBB);
}  // namespace

void SettingBarcode::Init() {
  auto self = SelfAs<SettingBarcode>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1090, 760});
  fitRows = 10;
  deselectLabel = u"Desel All";
  PutTouch(kListArea, kRowHeight);
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutFrame(*this, {20, 50, 1070, 740}, "Frame", "BitmapRoundRect", Palette::TileGrey);
  Views::PutRect(*this, {20, 90, 1070, 661}, "ListFace", Palette::White);
  Views::PutFrame(*this, {20, 50, 1070, 740}, "Border", "BitmapRoundBorderThin", Palette::Grey);
  PutHeads(50, 90,
           {{"No", {20, 110}}, {"Code", {110, 600}}, {"From", {600, 700}}, {"To", {700, 800}},
            {"Preset no", {800, 1070}}},
           Palette::Grey);
  auto bottom = Core::New<Views::Line>();
  bottom->SetPoints({20, 660}, {1069, 660});
  bottom->SetColor(Palette::Grey);
  Add(bottom);

  auto menu = Core::Put<Unit::BarcodeMenu2>(*this, {20, 660, 1070, 740}, "Menu");
  PutList(kListArea, kRowHeight, menu, {1060, 90, 1086, 660});
  // Row columns are fractions of the 1050-pixel list width: the code column starts at 90 / 1050 ≈
  // 0.086, and the check mark sits at 1000 / 1050 ≈ 0.952.
  List->SetItemClass([] {
    auto row = Core::New<Unit::BarcodeItem2>();
    const double w = kListArea.W();
    row->Cols = {0, 90 / w, 580 / w, 680 / w, 780 / w, 1000 / w};
    row->CheckAt = 1000 / w;
    return std::static_pointer_cast<Core::Group>(row);
  });
  List->OnLoadItem = Core::Slot(self, &SettingBarcode::OnLoad);

  // The handlers are created here but switched off at the end of Init until the tab is shown.
  FastenHandler = Handle(dev->FastenEvent, Core::Slot(self, &SettingBarcode::BackupEventProc));
  RegToolHandler = Handle(dev->UpdateRegtoolsEvent, Core::Slot(self, &SettingBarcode::RegToolEventProc));

  Views::PutText(*this, {20, 0, 110, 50}, "Total", " - Total   ", Resources::FontN25(), Palette::Ink);
  Views::PutText(*this, {100, 0, 120, 50}, "Colon", ":", Resources::FontN25(), Palette::Ink);
  CountText = Views::PutText(*this, {120, 0, 290, 50}, "Count", "", Resources::FontN25(), Palette::Ink,
                             Views::AlignHorzLeft | Views::AlignVertCenter);
  NoToolImage = Views::PutImage(*this, {420, 220, 676, 476}, "NoToolImage", "BitmapSelectTool", 0, kNotice);
  NoToolText =
      Views::PutText(*this, {370, 440, 730, 480}, "NoToolText", "Please select a tool.", Resources::FontN30(), kNotice);
  // Removing and re-adding the scrollbar restacks it above the texts and images added after
  // PutList.
  Remove(Scrollbar);
  Add(Scrollbar);
  Switch = Core::Put<WidgetSet::ToggleButton>(*this, {1000, 0, 1070, 50}, "Switch");
  Switch->SetAppearance(Core::Auto<OrangeWidgets::Switch40>());
  Switch->SetOutlet(Core::MakeOutlet<bool>(self, "EnableOutlet", &SettingBarcode::OnGetEnableOutlet,
                                           &SettingBarcode::OnSetEnableOutlet));
  Switch->OnRelease = Core::Slot(self, &SettingBarcode::OnRelease);

  SetupResults();
  Core::AttachObserver(Core::Slot(self, &SettingBarcode::OnCurrTdx), dev.get(), "CurrTdx");
  SwitchHandlers({BcodeHandler, FastenHandler, RegToolHandler}, false);  // until shown
  // The list is filled once here, even while the tab is still hidden.
  RefreshBarcodes();
}

// ---- shown by the settings hub ---------------------------------------------------------

void SettingBarcode::Show() {
  shown_ = true;
  // The handlers go on before the stored-results check and the refresh, so both run with the tab's
  // events live.
  SwitchHandlers({BcodeHandler, FastenHandler, RegToolHandler}, true);
  CheckBackupEvent();
  RefreshBarcodes();
  SetVisible(true);
  SetEnabled(true);
}

void SettingBarcode::Hide() {
  shown_ = false;
  SwitchHandlers({BcodeHandler, FastenHandler, RegToolHandler}, false);
  SetVisible(false);
  SetEnabled(false);
  auto dev = Application::Device();
  // Data backup is turned off on every registered tool that is connected.
  for (int32_t t = 0; t < dev->GetRegtoolsLen(); t++)
    if (dev->GetTdxToolConn(t)) dev->DisableDataBackup(t);
}

void SettingBarcode::OnCurrTdx(Core::Object*) {
  if (!shown_) return;
  CheckBackupEvent();
  RefreshBarcodes();
}

void SettingBarcode::CheckBackupEvent() {
  // The hub's results entry hook runs first, when one is set, and then Results->Entry.
  if (auto entry = EditionScreens().resultsEntry) entry();
  Results->Entry();
}

// -1 when no tool is current; RefreshBarcodes tests for -1 and Save for >= 0.
int32_t SettingBarcode::Table() const { return Application::Device()->CurrTdx; }

void SettingBarcode::Save() {
  if (Table() >= 0) Application::Device()->BarcodeSave(Table());
}

// ---- the list ----------------------------------------------------------------------------

void SettingBarcode::RefreshBarcodes() {
  auto dev = Application::Device();
  int32_t t = Table();
  bool tool = t != -1;
  NoToolImage->SetVisible(!tool);
  NoToolText->SetVisible(!tool);
  Switch->SetVisible(tool);
  Switch->SetEnabled(tool);
  if (!tool) {
    CountText->SetString(u"");
    BarcodeTable::RefreshBarcodes();
    return;
  }
  // The switch state is read from the device for table t; the notify makes the switch read
  // OnGetEnableOutlet again.
  EnableOutlet = dev->GetSettingBarcodeTdx(t);
  Core::NotifyObservers(this, "EnableOutlet");
  CountText->SetString(Core::FromInt(Count()));
  // Scrolls back to the top for the new table before the base refresh reloads the rows.
  List->SetScrollOffset(0);
  BarcodeTable::RefreshBarcodes();
}

void SettingBarcode::OnLoad(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem2>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  // Each row asks the device for entry i of the current table; the Select flag is shown as a check
  // only in SelectMode.
  auto e = Application::Device()->UpdateCurrBarcode(Table(), i);
  row->Show(i, e->Code, e->Area, e->From, e->To, e->Preset);
  row->ShowCheck(SelectMode, e->Select);
  row->SetSize({List->Bounds().W(), kRowHeight});
}

void SettingBarcode::OnSetEnableOutlet(bool on) {
  EnableOutlet = on;
  // Without a current tool only the field changes.
  if (Table() >= 0) Application::Device()->SetSettingBarcodeTdx(Table(), on);
}

void SettingBarcode::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

// ---- the editor ---------------------------------------------------------------------------

void SettingBarcode::PresentBarcodeEditor(const Core::String& code, int32_t index) {
  // An editor that is already open takes the newly read code instead of a second editor opening.
  if (Editor) {
    Editor->TakeCode(code);
    return;
  }
  Core::Root* root = GetRoot();
  if (!root) return;
  auto editor = Core::New<BarcodeEditorPreset>();
  // When FillEditor yields an entry, "add all" is hidden and disabled and the editor starts on
  // that entry's preset.
  if (auto e = FillEditor(*editor, code, index)) {
    editor->AddAllButton->SetVisible(false);
    editor->AddAllButton->SetEnabled(false);
    editor->OnSetPreset(e->Preset);
  }
  PresentEditor(*root, editor, true);
}

void SettingBarcode::DismissBarcodeEditor(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  auto editor = std::dynamic_pointer_cast<BarcodeEditorPreset>(Editor);
  if (!editor) return;
  const Core::String& code = editor->CodeBox->String;
  // Cancel or an empty code closes without a change; a code that fails CheckStorable keeps the
  // editor open.
  if (sender == editor->OkButton.get() && !code.empty()) {
    if (!editor->CheckStorable(code, u"A barcode", editor->kCodeMax)) return;
    int32_t t = Table();
    // Index -1 is a new rule; any other index replaces that rule, and the table is refreshed and
    // saved.
    if (editor->Index != -1) {
      dev->BarcodeEditPreset(t, editor->Index, code, editor->Area, editor->Sdx, editor->Edx, editor->Preset);
      RefreshBarcodes();
      Save();
    } else {
      // A new rule: every registered tool, connected or not, or the current one.
      int32_t first = editor->AddAll ? 0 : t, last = editor->AddAll ? dev->GetRegtoolsLen() - 1 : t;
      // With AddAll and three registered tools, rules are added to tools 0, 1 and 2 and each
      // tool's file is saved; without a current tool (t = -1) the loop runs no times.
      for (int32_t k = std::max(first, 0); k <= last; k++) {
        dev->BarcodeAddPreset(k, code, editor->Area, editor->Sdx, editor->Edx, editor->Preset);
        dev->BarcodeSave(k);
      }
      RefreshBarcodes();
      // The new rule is the last item, so it is selected and scrolled into view.
      Select(List->NoOfItems() - 1);
      if (List->NoOfItems() > 0) List->EnsureItemVisible(List->NoOfItems() - 1);
    }
  }
  if (Core::Root* root = GetRoot()) CloseEditor(*root, true);
}

void SettingBarcode::ConfirmAnswered(const Core::String& tag, bool ok) {
  // The base class handles its own tags first.
  BarcodeTable::ConfirmAnswered(tag, ok);
  if (tag != u"barcode") return;
  Core::String code = PendingCode;
  int32_t t = PendingTdx;
  // The pending values are cleared before acting, so a later answer finds no code.
  PendingCode.clear();
  PendingTdx = -1;
  if (!ok || t < 0) return;
  // The tool that read the code becomes current, then the editor opens with the kept code as a new
  // rule.
  Application::Device()->OnSetCurrTdx(t);
  PresentBarcodeEditor(code, -1);
}

// ---- results ------------------------------------------------------------------------------

void SettingBarcode::BackupEventProc(Core::Object* sender) {
  Core::String code;
  int32_t t = -1;
  // Returns unless ToolCode yields a code and the tool that read it.
  if (!ToolCode(sender, true, code, t)) return;
  if (t == Table()) {
    PresentBarcodeEditor(code, -1);
    return;
  }
  // Codes from other tools are ignored unless the screen policy asks to switch tools.
  if (!EditionScreens().askSwitchTool) return;
  // Any open confirm is closed, and the newest code replaces the pending one.
  Unit::ClosePopup(Confirm);
  PendingCode = code;
  PendingTdx = t;
  OpenConfirm(u"A barcode has been received from " + Views::Literal(Application::Device()->GetTdxToolName(t)) +
                  u".\n" + u"Do you want to switch target tools?",
              u"barcode");
}

void SettingBarcode::RegToolEventProc(Core::Object* sender) {
  // A tool's registration change is passed to Results with its index and state.
  if (auto data = ContextOf<Unit::EwEventRegtool>(sender)) Results->UpdateRegtoolsProc(data->Tdx, data->State);
}

}  // namespace Page

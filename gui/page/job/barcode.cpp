/*
 * Builds the job barcode table screen on table 8 and wires it to the device. Init lays out the
 * frame, the column heads, the list with its menu and the back button, then hooks row loading and
 * the fastening event. OnLoadItem draws each row on demand from the device's copy of that entry. A
 * code from a scanner or from a tool's live result opens the job editor for a new entry, or goes
 * into the editor already open. The editor is presented on the group that owns this screen;
 * closing it writes the entry through the device and reloads the list.
 */
#include "gui/page/job/barcode.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/barcode_item.hpp"
#include "gui/unit/barcode_menu1.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
constexpr int32_t kRowHeight = 60;
constexpr Core::Rect kListArea{20, 160, 1260, 700};
const Graphics::Color kLine = Palette::BorderGrey;
}  // namespace

void Barcode::Init() {
  auto self = SelfAs<Barcode>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1280, 800});
  // PutTouch must come before PutList, which hands the SlideHandler made here to the list.
  PutTouch(kListArea, kRowHeight);
  Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  Views::PutFrame(*this, {20, 120, 1260, 160}, "Header", "BitmapRoundRectTop", Palette::TileGrey);
  Views::PutRect(*this, kListArea, "ListFace", Palette::White);
  Views::PutFrame(*this, {20, 700, 1260, 780}, "Bottom", "BitmapRoundRectBottom", Palette::TileGrey);
  Views::PutFrame(*this, {20, 120, 1260, 780}, "Border", "BitmapRoundBorderThin", kLine);
  // The column spans are screen x ranges; "Code" is the second head, so PutHeads left-aligns and
  // pads it.
  PutHeads(120, 160,
           {{"No", {20, 120}}, {"Code", {120, 610}}, {"From", {610, 710}}, {"To", {710, 810}},
            {"Job name", {810, 1260}}},
           kLine);
  // The line at y 700 closes the list face above the bottom bar; it ends at 1259 to stay inside
  // the 1260 edge.
  auto bottom = Core::New<Views::Line>();
  bottom->SetPoints({20, 700}, {1259, 700});
  bottom->SetColor(kLine);
  Add(bottom);

  auto menu = Core::Put<Unit::BarcodeMenu1>(*this, {20, 700, 1260, 780}, "Menu");
  // The scrollbar strip, x 1246 to 1272, overlaps the list's right edge.
  PutList(kListArea, kRowHeight, menu, {1246, 160, 1272, 700});
  // Rows with the columns of the heads above them, the check mark at the right.
  List->SetItemClass([] {
    auto row = Core::New<Unit::BarcodeItem>();
    const double w = kListArea.W();
    // Columns are fractions of the list width. With the list 1240 wide, 590/w falls at list x 590,
    // which is screen x 610, the left edge of the "From" head.
    row->Cols = {0, 100 / w, 590 / w, 690 / w, 790 / w, 1180 / w};
    row->CheckAt = 1190 / w;
    return std::static_pointer_cast<Core::Group>(row);
  });
  List->OnLoadItem = Core::Slot(self, &Barcode::OnLoadItem);
  // With this set, OnBarcodeEvent writes a debug line for each scan.
  traceScans = true;

  Views::PutImage(*this, {20, 50, 120, 110}, "TitleIcon", "BitmapCommonIcons70", 58, Palette::DarkRed);
  BackButton = Core::Put<Unit::ButtonRect>(*this, {1110, 50, 1260, 110}, "Back");
  BackButton->OnSetBitmap(Resources::GetBitmap("BitmapCommonIcons40"));
  BackButton->OnSetFrameNo(9);
  BackButton->OnSetIconColor(Palette::DarkRed);
  BackButton->OnSetLabel(u"Back");
  BackButton->OnSetLabelOffset({15, 0});
  auto title = Views::PutText(*this, {120, 55, 320, 105}, "Title", "Barcode", Resources::FontE30(), Palette::Ink,
                              Views::AlignHorzLeft | Views::AlignVertCenter);
  title->SetPadding(10);

  // The handler is kept in a member so that it stays referenced while the screen exists.
  FastenHandler = Handle(dev->FastenEvent, Core::Slot(self, &Barcode::BackupEventProc));
  SetupResults();
  // Removing and adding the scrollbar again moves it to the end of the child order, after the
  // title views added since PutList.
  Remove(Scrollbar);
  Add(Scrollbar);  // above the title bar's views
  // This runs last, because it needs the list, the slide handler and the scrollbar all in place.
  RefreshBarcodes();
}

Core::Group& Barcode::Host() {
  // When the job manager presents this screen as a dialog, it is the owner; otherwise the screen
  // itself is used.
  if (Core::Group* owner = Owner()) return *owner;
  return *this;
}

void Barcode::OnLoadItem(Core::Object*) {
  // The list sets CurrentView and CurrentItem before this call; a row of another class or a
  // negative index is skipped.
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  // The entry is read from table 8, the same table Table() returns.
  auto e = Application::Device()->UpdateCurrBarcode(8, i);
  row->Show(i, e->Code, e->Area, e->From, e->To, e->JobName);
  // The check mark is shown only in select mode, ticked by the entry's own Select flag.
  row->ShowCheck(SelectMode, e->Select);
  row->SetSize({List->Bounds().W(), kRowHeight});
}

// ---- the editor --------------------------------------------------------------------

void Barcode::PresentBarcodeEditor(const Core::String& code, int32_t index) {
  // An open editor takes the new code into its box and switches to "All", keeping its job and its
  // Index.
  if (Editor) {
    Editor->TakeCode(code);
    return;
  }
  auto editor = Core::New<BarcodeEditorJob>();
  // FillEditor returns an entry only when editing an existing row; a new rule starts with an empty
  // job box.
  if (auto e = FillEditor(*editor, code, index)) editor->JobBox->OnSetString(e->JobName);
  PresentEditor(Host(), editor, false);
}

void Barcode::DismissBarcodeEditor(Core::Object* sender) {
  auto dev = Application::Device();
  // The tap sound plays on every press, even when no editor is found.
  dev->SoundTap();
  auto editor = std::dynamic_pointer_cast<BarcodeEditorJob>(Editor);
  if (!editor) return;
  // Only "OK" with a non-empty code stores anything; "Cancel" or an empty code just closes the
  // editor.
  if (sender == editor->OkButton.get() && !editor->CodeBox->String.empty()) {
    const Core::String& code = editor->CodeBox->String;
    const Core::String& job = editor->JobBox->String;
    // A refused text leaves the editor open behind its error pop-up; nothing is stored or closed.
    if (!editor->CheckStorable(code, u"A barcode", editor->kCodeMax) ||
        !editor->CheckStorable(job, u"A job name", editor->kJobNameMax))
      return;
    // Index -1 means a new rule, which is added; otherwise entry Index is rewritten with the area
    // and the range Sdx..Edx.
    if (editor->Index != -1)
      dev->BarcodeEditJob(8, editor->Index, code, editor->Area, editor->Sdx, editor->Edx, job);
    else
      dev->BarcodeAddJob(8, code, editor->Area, editor->Sdx, editor->Edx, job);
  }
  CloseEditor(Host(), false);
  RefreshBarcodes();
}

// ---- results -------------------------------------------------------------------------

void Barcode::BackupEventProc(Core::Object* sender) {
  Core::String code;
  int32_t tdx = -1;
  // Stored results are the job manager's, beneath this screen.
  if (ToolCode(sender, false, code, tdx)) PresentBarcodeEditor(code, -1);
}

}  // namespace Page

/*
 * Builds and runs the without-job operation screen. Init lays out a title bar with three buttons,
 * a six-cell panel for the last result, a header of the log columns switched on when the screen
 * opens, and a virtual list whose rows are read from the result ring by index. Device events reach
 * the screen through SystemEventHandlers: a fastening result goes first to PendingResults, which
 * may take it as a stored result; otherwise it fills the panel and refreshes the list.
 * PendingResults calls back through weak hooks to gate, lock or unlock tools, while the tray
 * handlers lock or preset the tray's tool. Home turns off the timer and every handler but the
 * fastening one, calls Results->Leave, then signals OnDismiss.
 */
#include "edition1/gui/page/operation/operation_without_job.hpp"

#include <algorithm>
#include <iterator>

#include "edition1/gui/application/device_ed1.hpp"
#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "native/result_status.h"
#include "resources/palette.hpp"

namespace ed1 {

namespace {

constexpr int32_t kLeft = 10, kPanelTop = 125, kHeaderTop = 300, kTitleHeight = 60;
// With kHeaderTop 300 and kTitleHeight 60 the list starts at y=360, right under the header, and
// shows kRows rows at a time.
constexpr int32_t kListTop = kHeaderTop + kTitleHeight, kRows = 11;
// The regtool State value at which UpdateRegtoolsProc goes on to check the tray's tool; any other
// state only reaches PendingResults.
constexpr int32_t kConnected = 3;
constexpr Graphics::Color kGreen = Graphics::RGBA(0, 176, 80);
const char16_t* const kMasterWarning = u"In Without job mode,\nBST should operate in Master mode";

// Yields null when the sender is not a SystemEventHandler or its Context is not a T; every caller
// returns early on null.
template <class T>
Core::Ref<T> ContextOf(Core::Object* sender) {
  auto* h = dynamic_cast<Core::SystemEventHandler*>(sender);
  return h ? std::dynamic_pointer_cast<T>(h->Context) : nullptr;
}

// The line is returned so a caller can keep it; Init keeps the header's column lines to hide the
// last one.
Core::Ref<Views::Line> PutLine(Core::Group& owner, Core::Point a, Core::Point b) {
  auto l = Core::New<Views::Line>();
  l->SetPoints(a, b);
  l->SetColor(Palette::Grey);
  owner.Add(l);
  return l;
}

// The first face of the tables in which every word of a title fits its column,
// five pixels clear of the lines on either side.
Core::Ref<Resources::Font> TitleFace(const char16_t* title, int32_t width) {
  // The +10 is the five pixels on each side. For example, with a width of 100 and a longest word
  // of 92 pixels in the first face, 102 > 100, so the next face is tried; when none fits, the last
  // face is used anyway.
  const auto& faces = Unit::FetFaces();
  for (const auto& face : faces)
    if (Unit::LongestWordWidth(title, *face) + 10 <= width) return face;
  return faces.back();
}

const char16_t* StatusName(int32_t status) {
  static const char16_t* const kNames[] = {u"Other", u"OK", u"NG", u"FL", u"PC", u"AR", u"ERR", u"Barcode", u"-1"};
  // Only 0 to 8 index the table, so a negative or larger status shows "Unknown" instead of reading
  // past it; status 2 shows "NG".
  return status >= 0 && status <= 8 ? kNames[status] : u"Unknown";
}

}  // namespace

// The order matters: the widgets, list and handlers exist before Results is set up, and the
// registration and scanner handlers are switched on only after Results->Entry has run.
void OperationWithoutJob::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<OperationWithoutJob>();
  auto dev = Application::Device();

  // The status bar shows through the top 40 pixels.
  Background = Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  TitleIcon = Views::PutImage(*this, {20, 55, 70, 105}, "TitleIcon", "BitmapAdminIcons50", 0, Palette::Ink);
  Title = Views::PutText(*this, {85, 45, 600, 115}, "Title", "Operation", Resources::FontE30(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  struct Button {
    Core::Ref<Unit::ButtonRect>* ref;
    const char* label;
    // The frame number of the button's icon in the common 40-pixel icon bitmap.
    int frame;
    Core::Rect r;
  } buttons[] = {{&ErrorCodeButton, "Error code", 40, {770, 48, 950, 116}},
                 {&ClearButton, "Clear", 12, {960, 48, 1110, 116}},
                 {&HomeButton, "Home", 57, {1120, 48, 1270, 116}}};
  for (auto& b : buttons) {
    auto btn = Core::New<Unit::ButtonRect>();
    btn->Name = std::string(b.label);
    btn->OnSetBitmap(Resources::GetBitmap("BitmapCommonIcons40"));
    btn->OnSetFrameNo(b.frame);
    btn->OnSetIconColor(Palette::Ink);
    btn->OnSetLabel(Core::S(b.label));
    btn->SetBounds(b.r);
    btn->OnRelease = Core::Slot(self, &OperationWithoutJob::TouchHandler);
    Add(btn);
    *b.ref = btn;
  }

  // The last result.
  // The tool's name (up to 32 characters) on two lines in the widest cell.
  const struct {
    const char* label;
    Core::Ref<Views::Text>* value;
    int32_t width;
  } cells[] = {{"Status", &StatusText, 160},   {"Tool name", &ToolText, 440}, {"Preset no", &PresetText, 140},
               {"Torque", &TorqueText, 190},  {"Speed", &SpeedText, 160},    {"Time", &TimeText, 170}};
  // The six cell widths (160+440+140+190+160+170) add up to 1260, the panel's width, so the last
  // cell ends at x=1270.
  PanelHeader = Views::PutRect(*this, {kLeft, kPanelTop, kLeft + 1260, kPanelTop + 50}, "PanelHeader",
                               Palette::TileGrey);
  Views::PutRect(*this, {kLeft, kPanelTop + 50, kLeft + 1260, kPanelTop + 160}, "PanelBody", Palette::White);
  int32_t cx = kLeft;
  for (size_t i = 0; i < std::size(cells); i++) {
    const auto& c = cells[i];
    PanelLabels[i] = Views::PutText(*this, {cx, kPanelTop, cx + c.width, kPanelTop + 50}, c.label, c.label,
                                    Resources::FontN25(), Palette::Ink);
    *c.value = Views::PutText(*this, {cx + 4, kPanelTop + 55, cx + c.width - 4, kPanelTop + 115},
                              std::string(c.label) + " value", "", Resources::FontE30(), Palette::Ink);
    // The unit line sits only under the torque cell: x 750 to 940 (10+160+440+140, plus 190), y
    // 240 to 280.
    if (c.value == &TorqueText)
      UnitText = Views::PutText(*this, {cx, kPanelTop + 115, cx + c.width, kPanelTop + 155}, "Unit", "",
                                Resources::FontN22(), Palette::InkSoft);
    // Dividers go between cells only, so none is drawn on the panel's left edge.
    if (i > 0) PutLine(*this, {cx, kPanelTop}, {cx, kPanelTop + 160});
    cx += c.width;
  }
  // The tool name takes a smaller face and may wrap to two lines, with an ellipsis beyond that.
  ToolText->SetFont(Resources::FontE26());
  ToolText->SetWrapText(true);
  ToolText->SetEllipsis(true);
  ShowToolName({});

  // The list's header, from the log switches of now.
  Shown = FetColumnSwitches();
  // OnLoadItem fills each row with these same Widths and Shown, so the rows stay lined up with the
  // header built here.
  Widths = FetColumnWidths(Shown);
  const int32_t y1 = kHeaderTop, y2 = kHeaderTop + kTitleHeight;
  ListHeader = Views::PutRect(*this, {kLeft, y1, kLeft + Unit::kFetRowWidth, y2}, "ListHeader", Palette::TileGrey);
  NoTitle = Views::PutText(*this, {kLeft, y1, kLeft + 70, y2}, "NoTitle", "No", Resources::FontN19(), Palette::Ink);
  TimeTitle = Views::PutText(*this, {kLeft + 70, y1, kLeft + Unit::kFetFixedWidth, y2}, "TimeTitle", "Time",
                             Resources::FontN19(), Palette::Ink);
  PutLine(*this, {kLeft + 70, y1}, {kLeft + 70, y2});
  PutLine(*this, {kLeft + Unit::kFetFixedWidth, y1}, {kLeft + Unit::kFetFixedWidth, y2});
  // Column titles start after the fixed "No" and "Time" columns; last ends up as the index of the
  // right-most shown column, or -1 when none is shown.
  int32_t x = kLeft + Unit::kFetFixedWidth, last = -1;
  for (int k = 0; k < kFetColumns; k++) {
    // Titles and TitleLines stay null for a column that is switched off.
    if (!Shown[k]) continue;
    int32_t w = Widths[k];
    Titles[k] = Views::PutText(*this, {x, y1, x + w + 1, y2}, "Title", kFetColumnTable[k].title,
                               TitleFace(kFetColumnTable[k].title, w), Palette::Ink);
    Titles[k]->SetWrapText(true);
    TitleLines[k] = PutLine(*this, {x + w, y1}, {x + w, y2});
    x += w;
    last = k;
  }
  // The right-most shown column's divider is hidden so the header does not end in a line; with no
  // column shown, nothing is hidden.
  if (last >= 0) TitleLines[last]->SetVisible(false);
  List = Core::Put<Core::VerticalList>(
      *this, {kLeft, kListTop, kLeft + Unit::kFetRowWidth, kListTop + kRows * Unit::kFetRowHeight}, "List");
  List->SetItemHeight(Unit::kFetRowHeight);
  List->SetItemClass<FetItem>();
  List->OnLoadItem = Core::Slot(self, &OperationWithoutJob::OnLoadItem);
  ListSlide = Core::Put<Core::SlideTouchHandler>(*this, List->Bounds(), "ListSlide");
  List->SetSlideHandler(ListSlide);
  // The scrollbar fills the strip from the rows' right edge to the screen edge at x=1280, over the
  // list's full height.
  ScrollBar = Core::Put<WidgetSet::VerticalScrollbar>(
      *this, {kLeft + Unit::kFetRowWidth, kListTop, 1280, List->Bounds().y2}, "ScrollBar");
  // Scrolling snaps to whole rows.
  ScrollBar->SnapNext = Unit::kFetRowHeight;
  WidgetSet::CoupleScrollbar(List, ScrollBar);

  // The device object's events; the tool and scanner handlers wait for the entry.
  auto handler = [&](const Core::Ref<Core::SystemEvent>& ev, void (OperationWithoutJob::*proc)(Core::Object*),
                     bool enabled) {
    auto h = Core::New<Core::SystemEventHandler>();
    h->OnEvent = Core::Slot(self, proc);
    h->SetEvent(ev);
    h->Enabled = enabled;
    return h;
  };
  // Fastening and tray events are handled from the start; tool registration and scanner events
  // wait until the entry below.
  FastenHandler = handler(dev->FastenEvent, &OperationWithoutJob::FastenEventProc, true);
  RegtoolsHandler = handler(dev->UpdateRegtoolsEvent, &OperationWithoutJob::UpdateRegtoolsProc, false);
  BcodeHandler = handler(dev->BcodeEvent, &OperationWithoutJob::BcodeEventProc, false);
  BstHandler = handler(dev->BstEvent, &OperationWithoutJob::OnBstEvent, true);
  BstHotplugHandler = handler(dev->BstHotplugEvent, &OperationWithoutJob::OnBstHotplug, true);
  BstTimer = Core::New<Core::Timer>();
  // BstTimerProc turns the timer off as soon as it fires, so the tray check runs only once, one
  // period after the entry.
  BstTimer->SetPeriod(100);
  BstTimer->OnTrigger = Core::Slot(self, &OperationWithoutJob::BstTimerProc);

  // The callbacks stored in Results capture only a weak reference, so they do not keep the screen
  // alive, and once it is gone they do nothing.
  Core::WeakRef<OperationWithoutJob> weak = self;
  // Turns a member taking a tool index into a plain callback that Results can call.
  auto hook = [weak](void (OperationWithoutJob::*method)(int32_t)) {
    return [weak, method](int32_t tdx) {
      if (auto s = weak.lock()) ((*s).*method)(tdx);
    };
  };
  Results = Core::New<Unit::PendingResults>();
  auto policy = Unit::PendingResults::WithoutJob();
  policy.offMode = 1;  // live results only
  Results->Setup(policy, *this);
  Results->PrepareTool = hook(&OperationWithoutJob::PrepareTool);
  Results->ReleaseTool = hook(&OperationWithoutJob::ReleaseTool);
  Results->FetchTool = hook(&OperationWithoutJob::FetchTool);
  Results->LeaveScreen = [weak] {
    if (auto s = weak.lock()) Core::signal(s->OnDismiss, s.get());
  };
  // Kinds other than 1 and 2 open nothing.
  Results->OpenDialog = [weak](int kind, const Core::String& title, const Core::String& message) {
    auto s = weak.lock();
    if (s && kind == 1) s->OpenDialog1(title, message);
    if (s && kind == 2) s->OpenDialog2(title, message);
  };

  // Entry: the ring's rows, newest shown; the tools; the tray.
  RefreshList();
  Results->Entry();
  RegtoolsHandler->Enabled = true;
  BstTimer->SetEnabled(true);
  // The scanner's own event is used only when OnGetBarcodeIF() is 0; when it is 1, barcodes come
  // with fastening results and LiveResult shows them.
  if (dev->OnGetBarcodeIF() == 0) BcodeHandler->Enabled = true;
}

// ---- results and the list ------------------------------------------------------------

void OperationWithoutJob::FastenEventProc(Core::Object* sender) {
  // Indices outside 0 to 7 are dropped before they reach Results.
  auto data = ContextOf<Unit::TdxData>(sender);
  if (!data) return;
  int32_t t = data->Tdx;
  if (t < 0 || t >= 8) return;
  if (Results->FastenEventProc(t)) return;  // a stored result, fetched and logged
  // A result that PendingResults did not take is fetched live with -1 for its two middle arguments
  // and the current barcode mode; a null result changes nothing on screen.
  auto r = Results->TakeResult(t, -1, -1, Results->BarcodeMode());
  if (r) LiveResult(t, *r);
}

void OperationWithoutJob::LiveResult(int32_t t, const Unit::FastenEventData& r) {
  auto dev = Application::Device();
  // The NG sound plays for an NG status and the tap sound for every other status, before the panel
  // is filled.
  if (FetStatus(r.ResultStatus) == FetStatus::Ng)
    dev->SoundNg();
  else
    dev->SoundTap();
  StatusText->SetString(StatusName(r.ResultStatus));
  auto status = FetStatus(r.ResultStatus);
  StatusText->SetColor(status == FetStatus::Ng || status == FetStatus::Error ? Palette::Red
                       : status == FetStatus::Ok                             ? kGreen
                                                                             : Palette::Ink);
  ShowToolName(dev->GetTdxToolName(t));
  PresetText->SetString(Core::FromInt(r.Preset));
  // Ctorque is in hundredths: 1234 shows "12.34".
  TorqueText->SetString(Core::FromFloat(r.Ctorque / 100.0, 2));
  const auto& units = Page::OperationWithoutJob::kTorqueUnits;
  int32_t unit = dev->GetTorqueUnit_ByTdx(t);
  // A unit index outside kTorqueUnits leaves the unit line empty.
  UnitText->SetString(unit >= 0 && unit < (int32_t)units.size() ? units[(size_t)unit] : u"");
  SpeedText->SetString(Core::FromInt(r.Speed));
  TimeText->SetString(Core::FromInt(r.Ftime));
  // The list is refreshed after every live result, whatever its status; only a barcode result goes
  // on past this point.
  RefreshList();
  if (status != FetStatus::Barcode) return;
  if (dev->OnGetBarcodeIF() == 1) PresentBcodeDisp(r.Barcode);
  // The preset is chosen from the barcode only for a tool with barcode setting switched on for it.
  if (dev->GetSettingBarcodeTdx(t)) Page::OperationWithoutJob::SelectPresetByBarcode(t, r.Barcode);
}

// On the line of the other values, or over the panel's height where it takes
// two lines.
void OperationWithoutJob::ShowToolName(const Core::String& name) {
  ToolText->SetString(Views::Literal(name));
  // The text is first given the full two-line height so its line count is measured there; a
  // one-line name is then moved to the same band as the other values (y 180 to 240).
  ToolText->SetBounds({kLeft + 164, kPanelTop + 52, kLeft + 596, kPanelTop + 158});
  if (ToolText->Lines().size() <= 1) ToolText->SetBounds({kLeft + 164, kPanelTop + 55, kLeft + 596, kPanelTop + 115});
}

// When the ring's length changes, SetNoOfItems takes care of the rows. When it stays the same, the
// rows shown would keep their old contents, so a redraw is asked for and UpdateViewState reloads
// them. For example, with a full ring of 100 rows and a new result, the count stays 100 and the
// flag is set.
void OperationWithoutJob::RefreshList() {
  int32_t count = Application::Device()->GetFetLen();
  if (List->NoOfItems() != count) {
    List->SetNoOfItems(count);
  } else {
    // The full ring moved up by one: every row shown is filled again, once
    // before the frame is drawn, however many results came within it.
    listMoved_ = true;
    InvalidateViewStateForRedraw();
  }
  List->SetScrollOffset(List->MinScrollOffset());  // the newest at the bottom
}

void OperationWithoutJob::UpdateViewState(uint32_t) {
  // The flag is cleared before InvalidateAll, so several results in one frame cost a single
  // reload.
  if (!listMoved_) return;
  listMoved_ = false;
  List->InvalidateAll();
}

void OperationWithoutJob::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<FetItem>(List->CurrentView);
  if (!row) return;
  FetRingItem_t item;
  // List->CurrentItem is the ring row's index; when the ring has no such row the view is left as
  // it was.
  if (!fet_get_row(List->CurrentItem, &item)) return;
  row->Fill(item, Widths, Shown);
  row->SetSize({List->Bounds().W(), Unit::kFetRowHeight});
}

void OperationWithoutJob::BcodeEventProc(Core::Object* sender) {
  // Reached only while BcodeHandler is enabled, i.e. when OnGetBarcodeIF() returned 0 at entry.
  auto data = ContextOf<Unit::BarcodeData>(sender);
  if (data) PresentBcodeDisp(data->Code);
}

void OperationWithoutJob::PresentBcodeDisp(const Core::String& code) {
  // The barcode display is made on first use and then reused.
  if (!BcodeDisp) BcodeDisp = Core::New<Unit::BcodeDisp>();
  BcodeDisp->Show(*this, code);
}

// ---- tools ---------------------------------------------------------------------------------

void OperationWithoutJob::SetGate(int32_t tdx, bool on) {
  auto dev = ed1::Device();
  // A read-modify-write of one bit of the enable mask: with a mask of 0b0101, turning tdx 1 on
  // gives 0b0111, and turning tdx 2 off gives 0b0001.
  uint32_t gate = dev->OnGetFetEnable(), bit = 1u << tdx;
  dev->OnSetFetEnable(on ? gate | bit : gate & ~bit);
}

void OperationWithoutJob::Lock(int32_t tdx, int32_t on) {
  // A negative index (no tray tool found) is ignored, so callers may pass BstTdx while it is -1.
  if (tdx >= 0) Application::Device()->SetToolLock(tdx, on);
}

void OperationWithoutJob::PrepareTool(int32_t tdx) {
  auto dev = Application::Device();
  SetGate(tdx, true);
  dev->SetToolLock(tdx, 0);
  dev->SetAutoLock(tdx, 0);
}

void OperationWithoutJob::ReleaseTool(int32_t tdx) {
  auto dev = Application::Device();
  SetGate(tdx, true);
  dev->SetAutoLock(tdx, 0);
  // When a tray is in use, its own tool is not unlocked here; the tray's alarm report is forced
  // instead, which leaves the lock to the tray's handlers.
  if (dev->OnGetBitSocketTray() && tdx == BstTdx)
    dev->SetBstAlarmForce();
  else
    dev->SetToolLock(tdx, 0);
}

void OperationWithoutJob::FetchTool(int32_t tdx) { SetGate(tdx, false); }

void OperationWithoutJob::UpdateRegtoolsProc(Core::Object* sender) {
  auto ev = ContextOf<Unit::EwEventRegtool>(sender);
  if (!ev || ev->Tdx < 0 || ev->Tdx >= 8) return;
  auto dev = Application::Device();
  // Results sees every state change; only the tray's tool reaching kConnected while a tray is in
  // use goes further.
  Results->UpdateRegtoolsProc(ev->Tdx, ev->State);
  if (ev->State != kConnected || !dev->OnGetBitSocketTray() || ev->Tdx != BstTdx) return;
  if (!dev->IsBstConnect()) {
    Lock(BstTdx, 1);
    return;
  }
  auto tray = dev->GetBstData();
  // Negative preset, alarm or mode means the tray's data has not been read. In mode 1 with no
  // alarm the tool takes the tray's preset and is unlocked; mode 0, or mode 1 with an alarm, locks
  // it; any other mode leaves the lock unchanged.
  if (tray->Preset < 0 || tray->Alarm < 0 || tray->OperationMode < 0) {
    Lock(BstTdx, 1);  // not read yet
  } else if (tray->OperationMode == 1 && tray->Alarm == 0) {
    dev->SetToolPreset(BstTdx, tray->Preset);
    Lock(BstTdx, 0);
  } else if (tray->OperationMode == 0 || tray->OperationMode == 1) {
    Lock(BstTdx, 1);
  }
}

// ---- the tray (master mode only) -------------------------------------------------------

void OperationWithoutJob::FollowTray(bool warn) {
  auto dev = Application::Device();
  auto tray = dev->GetBstData();
  // Unlike UpdateRegtoolsProc, any mode other than 0 is followed as master here.
  if (tray->OperationMode == 0) {
    Lock(BstTdx, 1);
    if (warn) OpenDialog2(u"Warning", kMasterWarning);
  } else if (tray->Alarm == 0) {
    if (BstTdx >= 0) dev->SetToolPreset(BstTdx, tray->Preset);
    Lock(BstTdx, 0);
  } else {
    Lock(BstTdx, 1);
  }
}

// Looks up the tray's tool by the tool name set for the tray; a negative result is stored as -1
// and a warning is shown, and Lock then does nothing for it.
void OperationWithoutJob::BstTimerProc(Core::Object*) {
  BstTimer->SetEnabled(false);
  auto dev = Application::Device();
  if (!dev->OnGetBitSocketTray()) return;
  BstTdx = dev->FindRegTdxByName(dev->GetBstToolName());
  if (BstTdx < 0) {
    BstTdx = -1;
    OpenDialog1(u"Warning", u"The tool specified in BST could not be found.");
  }
  if (dev->IsBstConnect() && dev->IsBstComm())
    FollowTray(true);
  else
    Lock(BstTdx, 1);
}

void OperationWithoutJob::OnBstEvent(Core::Object* sender) {
  auto dev = Application::Device();
  auto ev = ContextOf<Unit::BstEvent>(sender);
  if (!ev || !dev->OnGetBitSocketTray()) return;
  constexpr int32_t kPresetChanged = 1, kAlarmChanged = 2, kModeChanged = 4;
  // Bits of Changed: 1 preset, 2 alarm, 4 mode. Without communication, or in any mode but 1, the
  // tool is locked. In mode 1 a preset or alarm change either locks (alarm set) or sets the preset
  // and unlocks. A change of mode alone leaves the lock as it is. For example, Changed=5 in mode 1
  // with no alarm sets the preset, unlocks the tool, and shows no warning.
  if (!dev->IsBstComm() || ev->OperationMode != 1) {
    Lock(BstTdx, 1);
  } else if (ev->Changed & (kPresetChanged | kAlarmChanged)) {
    if (ev->Alarm != 0) {
      Lock(BstTdx, 1);
    } else {
      if (BstTdx >= 0) dev->SetToolPreset(BstTdx, ev->Preset);
      Lock(BstTdx, 0);
    }
  }
  // Checked apart from the lock above: a switch to mode 0 both locks the tool and shows the
  // master-mode warning.
  if ((ev->Changed & kModeChanged) && ev->OperationMode == 0) OpenDialog1(u"Warning", kMasterWarning);
}

void OperationWithoutJob::OnBstHotplug(Core::Object* sender) {
  auto dev = Application::Device();
  auto ev = ContextOf<Unit::BstHotplug>(sender);
  if (!ev || !dev->OnGetBitSocketTray()) return;
  // A State of 0 locks the tool at once; in any other state nothing is done until the tray
  // communicates.
  if (ev->State == 0) {
    Lock(BstTdx, 1);
    return;
  }
  if (!dev->IsBstComm()) return;
  // In slave mode this path only warns, with no lock of its own; otherwise FollowTray runs without
  // its own warning.
  if (dev->GetBstData()->OperationMode == 0)
    OpenDialog1(u"Warning", kMasterWarning);
  else
    FollowTray(false);
}

// ---- buttons and pop-ups ----------------------------------------------------------------

void OperationWithoutJob::TouchHandler(Core::Object* sender) {
  // Buttons are told apart by pointer, against the refs kept by Init.
  if (sender == ErrorCodeButton.get()) {
    OpenErrorCodeList();
  } else if (sender == ClearButton.get()) {
    OpenConfirm(u"Clear ?", u"clear");
  } else if (sender == HomeButton.get()) {
    // The timer and every handler but FastenHandler are switched off before Leave, so no tray,
    // registration or scanner event acts on the tools while the screen leaves.
    BstTimer->SetEnabled(false);
    for (auto& h : {RegtoolsHandler, BcodeHandler, BstHandler, BstHotplugHandler}) h->Enabled = false;
    Results->Leave();  // every tool locked, its event connection off
    Core::signal(OnDismiss, this);
  }
}

void OperationWithoutJob::OpenConfirm(const Core::String& question, const Core::String& tag) {
  // The tag travels with the question so CloseConfirm can tell which question was answered.
  Unit::OpenQuestion(*this, Confirm, {}, question, tag,
                       Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::CloseConfirm));
}

void OperationWithoutJob::CloseConfirm(Core::Object* sender) {
  if (!Confirm) return;
  // Both the button pressed and the tag are read before the pop-up is closed; only OK on the
  // "clear" question clears.
  bool clear = sender == Confirm->OkButton.get() && Confirm->Tag == u"clear";
  Unit::CloseQuestion(Confirm);  // the tap sound first
  if (!clear) return;
  // Clearing empties every panel value, the result ring and the list; the header and columns stay
  // as they were.
  for (auto& t : {StatusText, PresetText, TorqueText, SpeedText, TimeText, UnitText}) t->SetString(u"");
  ShowToolName({});
  Application::Device()->ClearFet();
  List->SetNoOfItems(0);
}

void OperationWithoutJob::OpenErrorCodeList() {
  // While the list is open, another tap does nothing.
  if (ErrorList) return;
  ErrorListScrim = Core::New<Unit::Scrim>();
  ErrorList = Core::New<ErrorCodeList>();
  ErrorList->CloseButton->OnActivate = Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::CloseErrorCodeList);
  Core::Group* root = GetRoot();
  // Both are shown on the root when there is one, else on this screen; the scrim goes first so
  // that it sits under the modal list.
  Core::Group& host = root ? *root : *this;
  host.PresentDialog(ErrorListScrim);
  host.PresentDialog(ErrorList, nullptr, nullptr, true);
  ErrorList->BeginModal();
}

void OperationWithoutJob::CloseErrorCodeList(Core::Object*) {
  // The refs are moved out first, so a second close in the same chain returns at the check above;
  // the modal loop is ended before the list is dismissed.
  if (!ErrorList) return;
  Application::Device()->SoundTap();
  auto list = std::move(ErrorList);
  auto scrim = std::move(ErrorListScrim);
  ErrorList.reset();
  ErrorListScrim.reset();
  list->EndModal();
  Core::Group* root = GetRoot();
  Core::Group& host = root ? *root : *this;
  host.DismissDialog(scrim);
  host.DismissDialog(list);
}

// There are two separate pop-up slots, each with its own close slot; both play the NG sound and
// use the root when there is one. Dialog2 takes FollowTray's warning and kind 2 from Results,
// Dialog1 every other message.
void OperationWithoutJob::OpenDialog1(const Core::String& title, const Core::String& text) {
  Unit::OpenMessage(*this, Dialog1, title, text, {},
                    Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::CloseDialog1),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Ng});
}
void OperationWithoutJob::OpenDialog2(const Core::String& title, const Core::String& text) {
  Unit::OpenMessage(*this, Dialog2, title, text, {},
                    Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::CloseDialog2),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Ng});
}
void OperationWithoutJob::CloseDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }
void OperationWithoutJob::CloseDialog2(Core::Object*) { Unit::CloseMessage(Dialog2); }

}  // namespace ed1

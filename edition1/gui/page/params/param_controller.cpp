/*
 * Builds the controller-parameter page. It has two scrolled lists whose rows are filled on demand
 * from kParams, and each row is bound to register Register(k). Refresh reads registers 238 to 266,
 * plus 355 to 359 for a type-3 tool, then reloads both lists, so the rows show the values just
 * read. A picker row's open slot calls Open, which builds the picker and a scrim and presents
 * both. The picker's close slots call Close, which dismisses it through Dismiss and then writes
 * the result. Pickers holds the open pickers: Open uses it to refuse a second copy, and
 * ClosePickers uses it to reach them all.
 */
#include "edition1/gui/page/params/param_controller.hpp"

#include "edition1/gui/unit/choice_picker.hpp"
#include "edition1/gui/unit/mask_picker.hpp"
#include "gui/application/device.hpp"
#include "kit/widgets/default_looks.hpp"

namespace ed1 {

namespace {

using Form = FixedRegisterPage::Form;
constexpr Form kSw = Form::ParamFormSwitch, kBar = Form::ParamFormLvbar, kList = Form::ParamFormListbox;
// Marks a row without a picker. Any other picker value indexes kPickerEntries and picks a case of
// MakePicker.
constexpr int32_t kNone = -1;

// One parameter row: its display row (title, form and, for a bar row, a third number) and the
// picker its list box opens, or kNone.
struct Param {
  FixedRegisterPage::Row row;
  int32_t picker;
};
// Indexed by parameter k, 0 to 33. Entries 0 to 28 are registers 238 to 266 and 29 to 33 are 355
// to 359, as Register(k) gives (k = 30 is 326 + 30 = 356). The left list shows k 0 to 15 and the
// right list k 16 onward: 13 rows (to k = 28) for a basic tool, or 18 with the crow-foot rows.
// Each picker row's register equals its entry's reg, e.g. Driver model at k = 13 is 238 + 13 =
// 251.
const Param kParams[34] = {
    {{u"Preset change by barcode", kSw}, kNone},
    {{u"Driver lock after wifi\ndisconnect (sec)", kBar, 0}, kNone},
    {{u"Select display preset\nnumber", kList}, ParamController::SelectPreset},
    {{u"L/F switch reverse", kSw}, kNone},
    {{u"Forward RUN time limit\n(sec)", kBar, 1}, kNone},
    {{u"Reverse RUN time limit\n(sec)", kBar, 1}, kNone},
    {{u"Motor stall time limit\n(sec)", kBar, 1}, kNone},
    {{u"Loosening speed (rpm)", kBar, 0}, kNone},
    {{u"Acceleration (ms)", kBar, 0}, kNone},
    {{u"Alarm reset time", kBar, 1}, kNone},
    {{u"Torque calibration (%%)", kBar, 0}, kNone},
    {{u"Initial torque preset", kBar, 0}, kNone},
    {{u"LED / Light on time (sec)", kBar, 0}, kNone},
    {{u"Driver model", kList}, ParamController::DriverModel},
    {{u"Controller parameter\ninitialize", kBar, 0}, kNone},
    {{u"Torque holding time (ms)", kBar, 0}, kNone},
    {{u"Auto speed", kSw}, kNone},
    {{u"Judged fasten min turns", kBar, 1}, kNone},
    {{u"Fastening stop error", kSw}, kNone},
    {{u"Reverse lock", kSw}, kNone},
    {{u"LCD button lock", kList}, ParamController::ButtonLock},
    {{u"Auto data output", kSw}, kNone},
    {{u"Torque unit", kList}, ParamController::TorqueUnit},
    {{u"Screw type", kList}, ParamController::ScrewType},
    {{u"Screw count", kBar, 0}, kNone},
    {{u"Sleep time (min)", kBar, 0}, kNone},
    {{u"Auto lock", kSw}, kNone},
    {{u"Select backup data type", kList}, ParamController::BackupDataType},
    {{u"Trigger start delay time", kBar, 1}, kNone},
    {{u"Crow foot enable", kSw}, kNone},
    {{u"Crow foot ratio", kBar, 2}, kNone},
    {{u"Crow foot efficiency", kBar, 0}, kNone},
    {{u"Crow foot reverse torque", kBar, 2}, kNone},
    {{u"Crow foot reverse speed", kBar, 0}, kNone},
};

// Each picker: its register, its start value without a tool, whether a
// result restarts the tool (then it is dropped, not read again), its open
// and close slots.
struct PickerEntry {
  int32_t reg;
  // Open uses noTool as the start value only while OnGetCurrTdx() is -1; otherwise it uses the
  // register's stored value.
  int32_t noTool;
  bool restarts;
  void (ParamController::*open)(Core::Object*);
  void (ParamController::*close)(Core::Object*);
};
// Indexed by the Picker enum, so the row order must follow the enum: entry 1 is DriverModel with
// register 251.
const PickerEntry kPickerEntries[ParamController::kPickers] = {
    {240, 0, false, &ParamController::OpenSelectPreset, &ParamController::CloseSelectPreset},
    {251, 65535, true, &ParamController::OpenDriverModel, &ParamController::CloseDriverModel},
    {258, 0, false, &ParamController::OpenButtonLock, &ParamController::CloseButtonLock},
    {260, 65535, true, &ParamController::OpenTorqueUnit, &ParamController::CloseTorqueUnit},
    {261, 65535, false, &ParamController::OpenScrewType, &ParamController::CloseScrewType},
    {265, 65535, false, &ParamController::OpenBackupDataType, &ParamController::CloseBackupDataType},
};

// Maps a Picker to a new picker object. Any value not among the first five, BackupDataType
// included, falls to the default case.
Core::Ref<Core::Group> MakePicker(int32_t which) {
  switch (which) {
    case ParamController::SelectPreset: return Core::New<SelectDispPreset>();
    case ParamController::DriverModel: return Core::New<DriverModel>();
    case ParamController::ButtonLock: return Core::New<ButtonLock>();
    case ParamController::TorqueUnit: return Core::New<TorqueUnit>();
    case ParamController::ScrewType: return Core::New<ScrewType>();
    default: return Core::New<BackupDataType>();
  }
}

// What a list row shows for a picker's register value.
Core::String ListText(int32_t which, uint16_t value) {
  // Only the driver model and torque unit rows show a name for their value. The modulo keeps the
  // index in 0 to 10 and 0 to 6, so a model value of 12 shows name 12 % 11 = 1. Every other picker
  // row shows a fixed prompt.
  if (which == ParamController::DriverModel) return DriverModel::Names()[value % 11];
  if (which == ParamController::TorqueUnit) return TorqueUnit::Names()[value % 7];
  return u"Select ...";
}

}  // namespace

// Puts into Content a slide handler over r that snaps by one row, a list on r fed by load, and a
// small scrollbar in barArea that also snaps by one row, then couples list and bar. The handler
// and bar are handed back through the references so the caller keeps them.
Core::Ref<Core::VerticalList> ParamController::MakeScrolledList(const Core::Rect& r, const Core::Slot& load,
                                                                Core::Ref<Core::SlideTouchHandler>& slide,
                                                                Core::Ref<WidgetSet::VerticalScrollbar>& bar,
                                                                Core::Rect barArea) {
  slide = Core::Put<Core::SlideTouchHandler>(*Content, r, "Slide");
  slide->SnapNext = {0, kRowHeight};
  auto list = MakeList(r, load);
  list->SetSlideHandler(slide);
  bar = Core::Put<WidgetSet::VerticalScrollbar>(*Content, barArea, "Scrollbar");
  bar->SetAppearance(WidgetSet::ScrollbarSmall());
  bar->SnapNext = kRowHeight;
  WidgetSet::CoupleScrollbar(list, bar);
  return list;
}

// The left list spans x 20 to 520 with its bar at 520 to 545. The right list spans 555 to 1055
// with its bar at 1055 to 1080.
void ParamController::Init() {
  FixedRegisterPage::Init();
  auto self = SelfAs<ParamController>();
  LeftList = MakeScrolledList({20, 20, 520, 740}, Core::Slot(self, &ParamController::OnLoadL), LeftSlide,
                              LeftBar, {520, 250, 545, 510});
  RightList = MakeScrolledList({555, 20, 1055, 740}, Core::Slot(self, &ParamController::OnLoadR),
                               RightSlide, RightBar, {1055, 250, 1080, 510});
}

// One read of 29 registers from 238 covers 238 to 266. The crow-foot block is read only for a
// type-3 tool, and the && skips it when the first read fails. On any failure the lists are not
// reloaded. The right list's row count decides whether rows k 29 to 33 appear.
void ParamController::Refresh() {
  auto dev = Application::Device();
  bool crowFoot = dev->GetToolType() == kKjvType;
  bool ok = ReadBlocks({{238, 29}}) && (!crowFoot || ReadBlocks({kCrowFoot}));
  ShowRead(ok);
  if (!ok) return;
  Reload(*LeftList, kLeftRows);
  Reload(*RightList, crowFoot ? kRightRows : kRightRowsBasic);
}

// Fills the row the list is asking for: first plus CurrentItem gives k, so right-list item 3 is k
// = 16 + 3 = 19, register 257. A view of another class, a negative item or a k past 33 is left
// untouched. A picker row also gets its open slot and a list-box text built from the value stored
// at the last read.
void ParamController::Load(Core::VerticalList& list, int32_t first) {
  auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(list.CurrentView);
  int32_t k = first + list.CurrentItem;
  if (!row || list.CurrentItem < 0 || k >= 34) return;
  const Param& p = kParams[k];
  int32_t reg = Register(k);
  LoadRow(*row, p.row, p.row.title, reg, list.Bounds().W());
  if (p.picker != kNone) {
    row->OnSetOpenSelector(Core::Slot(SelfAs<ParamController>(), kPickerEntries[p.picker].open));
    row->OnSetListBoxTextVal(ListText(p.picker, Application::Device()->MbusGetData(reg)));
  }
}

void ParamController::OnLoadL(Core::Object*) { Load(*LeftList, 0); }
// The right list starts at k = kLeftRows, so both lists index the one table.
void ParamController::OnLoadR(Core::Object*) { Load(*RightList, kLeftRows); }

// Returns at once if this picker is already open or the page has no root. A ChoicePicker sends
// both its report and its Cancel to the close slot, while a MaskPicker closes through OK or
// Cancel. The picker is stored in Pickers before it is presented, so Close and Dismiss can find
// it.
void ParamController::Open(Picker which) {
  if (Pickers[which]) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto dev = Application::Device();
  const PickerEntry& entry = kPickerEntries[which];
  auto close = Core::Slot(SelfAs<ParamController>(), entry.close);
  auto scrim = Core::New<Unit::Scrim>();
  auto picker = MakePicker(which);
  int32_t start = dev->OnGetCurrTdx() != -1 ? dev->MbusGetData(entry.reg) : entry.noTool;
  if (auto c = std::dynamic_pointer_cast<ChoicePicker>(picker)) {
    c->Scrim = scrim;
    c->Report = close;
    c->CancelButton->OnActivate = close;
    c->OnSetSelected(start);
    // A KJV tool takes none of the first two models.
    if (which == DriverModel && dev->GetToolType_ByTdx(dev->OnGetCurrTdx()) == kKjvType)
      for (size_t n : {1, 2}) c->Entries[n]->SetEnabled(false);
  } else if (auto m = std::dynamic_pointer_cast<MaskPicker>(picker)) {
    m->Scrim = scrim;
    m->OkButton->OnActivate = close;
    m->CancelButton->OnActivate = close;
    m->OnSetValue(start);
  }
  Pickers[which] = picker;
  root->PresentDialog(scrim);
  root->PresentDialog(picker, nullptr, nullptr, true);
  picker->BeginModal();
}

// Empties the slot before anything else, so any call made while the picker ends sees it closed; an
// already empty slot does nothing. The scrim is taken from the picker's own field, modal mode
// ends, and both are removed from the owner that holds the picker. A picker with no owner is only
// ended.
void ParamController::Dismiss(Picker which) {
  auto picker = std::move(Pickers[which]);
  Pickers[which].reset();
  if (!picker) return;
  Core::Ref<Unit::Scrim> scrim;
  if (auto c = std::dynamic_pointer_cast<ChoicePicker>(picker)) scrim = c->Scrim;
  if (auto m = std::dynamic_pointer_cast<MaskPicker>(picker)) scrim = m->Scrim;
  picker->EndModal();
  if (auto host = picker->Owner()) {
    host->DismissDialog(picker);
    if (scrim) host->DismissDialog(scrim);
  }
}

// Dismiss returns on an empty slot, so this does nothing when no picker is open.
void ParamController::ClosePickers() {
  for (int32_t p = 0; p < kPickers; p++) Dismiss(Picker(p));
}

// The tap sounds even when the picker is already gone. For a ChoicePicker, every sender except
// Cancel writes, its Report call included, with Selected cut to 16 bits. A MaskPicker writes only
// from OK. The picker is dismissed before the write, so a failed write still leaves it closed.
void ParamController::Close(Picker which, Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  auto picker = Pickers[which];
  if (!picker) return;
  bool write = false;
  uint16_t value = 0;
  if (auto c = std::dynamic_pointer_cast<ChoicePicker>(picker)) {
    write = sender != c->CancelButton.get();
    value = uint16_t(c->Selected & 0xFFFF);
  } else if (auto m = std::dynamic_pointer_cast<MaskPicker>(picker)) {
    write = sender == m->OkButton.get();
    value = m->Value;
  }
  Dismiss(which);
  if (!write) return;
  const PickerEntry& entry = kPickerEntries[which];
  int32_t rc = dev->MbusWrite(entry.reg, value);
  // A new model or torque unit restarts the tool: it is dropped and comes
  // back through discovery.
  if (entry.restarts && rc == 0) {
    dev->ToolLost(dev->OnGetCurrTdx());
    return;
  }
  // If no restart follows, or the write failed, the page reads the registers again so the row
  // shows what the tool holds; the failure notice comes after that.
  Refresh();
  if (rc != 0) ShowWriteFailed();
}

}  // namespace ed1

/*
 * Builds and drives the without-job operation screen: Init lays out the result panel, wires the
 * device object's events, the three highlight effects and the pending-results unit, and only then
 * runs the entry steps. A fasten event is either taken by Results as a stored result or shown by
 * LiveResult, which may also pick a preset from the barcode table or send a socket to the tray.
 * The tray handlers share BstTdx, resolved once by the one-shot BstTimer, and lock or release that
 * tool by the tray's mode and alarm. Leaving disables the handlers and sets leaving_, which
 * EmergencyLockProc checks before it unlocks anything.
 */
#include "gui/page/operation/operation_without_job.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/custom_effects.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "native/bst.h"
#include "native/model.h"
#include "native/result_status.h"
#include "resources/palette.hpp"

namespace Page {

// Indexed by the tool's torque unit code; LiveResult shows an empty unit for any code outside
// 0..6.
const std::array<const char16_t*, 7> OperationWithoutJob::kTorqueUnits = {
    u"Kgf.cm", u"Kgf.m", u"N.m", u"cN.m", u"Lbf.in", u"Ozf.in", u"Lbf.ft"};

namespace {

// Presets per tool: UpdatePresetTdx reads this many register blocks, and LiveResult gives a range
// only to presets 1..kPresets.
constexpr int32_t kPresets = 15;
// Register on the tray tool that SendTraySocket reads and passes on to the tray as the socket
// number.
constexpr int32_t kRegTrayPreset = 3303;
// Regtool event state on which UpdateRegtoolsProc rereads the tool's presets and runs the tray
// steps.
constexpr int32_t kConnected = 3;
// Straight up or either upward diagonal counts; used both as the wipe handler's directions and as
// the buttons' retarget condition.
constexpr uint32_t kWipeUp = Core::WipeUp | Core::WipeUpLeft | Core::WipeUpRight;

// Highlight colours of the result panel: OK, NG, other.
constexpr Graphics::Color kHighlight[3] = {Graphics::RGBA(0, 176, 80), Palette::Red,
                                           Graphics::RGBA(255, 192, 0)};

// Picture of a tool by its model type; the LN picture when the type is unknown.
int32_t ToolPicture(int32_t type) {
  int32_t icon = ToolModel_Get(type)->icon;
  return icon == TOOL_ICON_NONE ? TOOL_ICON_LN : icon;
}

// Whether a preset barcode entry matches a code: the whole code, or the
// characters from..to (1 based) of both codes.
bool BarcodeMatches(const Unit::BarcodeData& e, const Core::String& code) {
  if (e.Area == 0) return e.Code == code;
  // Rejects an empty or reversed range, a start before 1, or an end past either code, so compare
  // never reads past a string's end; From 3, To 5 against a 4-character code gives false.
  if (e.From < 1 || e.To < e.From || (int32_t)code.size() < e.To || (int32_t)e.Code.size() < e.To) return false;
  // Compares To-From+1 characters from index From-1 in both strings: From 3, To 5 compares indexes
  // 2..4.
  return e.Code.compare((size_t)e.From - 1, (size_t)(e.To - e.From + 1), code, (size_t)e.From - 1,
                        (size_t)(e.To - e.From + 1)) == 0;
}

// The event's Context cast to T; null when the sender is not a SystemEventHandler or the context
// is another type, so each event proc returns early on null.
template <class T>
Core::Ref<T> ContextOf(Core::Object* sender) {
  auto* h = dynamic_cast<Core::SystemEventHandler*>(sender);
  return h ? std::dynamic_pointer_cast<T>(h->Context) : nullptr;
}

}  // namespace

void OperationWithoutJob::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<OperationWithoutJob>();
  auto dev = Application::Device();
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;

  // The status bar shows through the top 40 pixels.
  Background = Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  // Starts at y 50, below the status bar, and reacts only to upward wipes, which open the history.
  WipeHandler = Core::Put<Core::WipeTouchHandler>(*this, {0, 50, 1280, 800}, "WipeHandler");
  WipeHandler->Directions = kWipeUp;
  WipeHandler->OnWipe = Core::Slot(self, &OperationWithoutJob::WipeOnTop);
  Title = Views::PutText(*this, {200, 40, 1080, 110}, "Title", "Operation", Resources::FontE30(), Palette::Ink);
  BackIcon = Views::PutImage(*this, {20, 50, 80, 100}, "BackIcon", "BitmapCommonIcons50", 9, Palette::Ink);
  ParamIcon = Views::PutImage(*this, {1200, 50, 1260, 100}, "ParamIcon", "BitmapCommonIcons50", 4, Palette::Ink);
  // Both buttons share TouchHandler, which tells them apart by comparing the sender with BackArea
  // and ParamArea.
  auto area = [&](Core::Rect r, const char* name) {
    auto a = Core::Put<Core::SimpleTouchHandler>(*this, r, name);
    a->OnRelease = Core::Slot(self, &OperationWithoutJob::TouchHandler);
    a->RetargetCondition = kWipeUp;  // a wipe that starts on a button still opens the history
    return a;
  };
  BackArea = area({0, 50, 110, 110}, "BackArea");
  ParamArea = area({1170, 50, 1280, 110}, "ParamArea");

  // The result panel: the tool, the torque large with its unit and range.
  ResultPanel = Views::PutRect(*this, {20, 120, 1260, 780}, "ResultPanel", Palette::White);
  ToolIcon = Views::PutImage(*this, {40, 135, 110, 205}, "ToolIcon", "BitmapCommonIcons70", 3, Palette::Ink);
  ToolIcon->SetVisible(false);  // until the first result
  ToolText = Views::PutText(*this, {125, 135, 1240, 205}, "ToolText", "", Resources::FontE30(), Palette::Ink, left);
  ToolText->SetEllipsis(true);
  TorqueText = Views::PutText(*this, {40, 215, 900, 430}, "Torque", "0.00", Resources::FontE100(), Palette::Ink,
                              Views::AlignHorzRight | Views::AlignVertCenter);
  UnitText = Views::PutText(*this, {920, 215, 1240, 430}, "Unit", "", Resources::FontE50(), Palette::Ink, left);
  RangeText = Views::PutText(*this, {40, 430, 1240, 500}, "Range", "", Resources::FontN40(), Palette::Ink);
  auto divider = Core::New<Views::Line>();
  divider->SetPoints({60, 520}, {1220, 520});
  divider->SetColor(Palette::Grey);
  Add(divider);
  // Pairs each label with the member that receives its value view, so one loop builds all four
  // columns.
  struct Value {
    const char* label;
    Core::Ref<Views::Text>* text;
  };
  const Value values[] = {{"Preset no", &PresetText},
                          {"Speed (rpm)", &SpeedText},
                          {"Time (ms)", &TimeText},
                          {"Angle (degree)", &AngleText}};
  // Four columns 310 wide from x 20: i = 3 spans 950..1260, ending on the result panel's right
  // edge.
  for (int i = 0; i < 4; i++) {
    int32_t x = 20 + i * 310;
    // The label doubles as the view's name; its value view is named label + " value".
    Views::PutText(*this, {x, 540, x + 310, 600}, values[i].label, values[i].label, Resources::FontN30(),
                   Palette::InkSoft);
    *values[i].text = Views::PutText(*this, {x, 610, x + 310, 740}, std::string(values[i].label) + " value", "0",
                                     Resources::FontE60(), Palette::Ink);
  }

  // The highlight effects.
  auto effect = [&](int32_t cycles, int32_t length, int32_t pause, bool (OperationWithoutJob::*get)() const,
                    void (OperationWithoutJob::*set)(bool), const char* property) {
    // Each effect drives a bool property through an outlet built from the getter and setter, so
    // every cycle calls an OnSetEffect* setter, which repaints through ShowHighlight.
    auto e = Core::New<Effects::BoolEffect>();
    e->NoOfCycles = cycles;
    e->SetLength(length);
    e->SetPause(pause);
    e->Outlet = Core::MakeOutlet<bool>(self, property, get, set);
    return e;
  };
  // OK lights for one 1000 ms cycle with a 1000 ms pause; NG flashes five times at 200 ms on and
  // 200 ms off; other lights once for 1000 ms with no pause.
  OkEffect = effect(1, 1000, 1000, &OperationWithoutJob::OnGetEffectOk, &OperationWithoutJob::OnSetEffectOk,
                    "EffectOk");
  NgEffect = effect(5, 200, 200, &OperationWithoutJob::OnGetEffectNg, &OperationWithoutJob::OnSetEffectNg,
                    "EffectNg");
  EtcEffect = effect(1, 1000, 0, &OperationWithoutJob::OnGetEffectEtc, &OperationWithoutJob::OnSetEffectEtc,
                     "EffectEtc");

  // The device object's events; the tool and scanner handlers wait for the entry.
  auto handler = [&](const Core::Ref<Core::SystemEvent>& ev, void (OperationWithoutJob::*proc)(Core::Object*),
                     bool enabled) {
    // Each handler calls proc with itself as sender, which is why the procs reach the event data
    // through ContextOf.
    auto h = Core::New<Core::SystemEventHandler>();
    h->OnEvent = Core::Slot(self, proc);
    h->SetEvent(ev);
    h->Enabled = enabled;
    return h;
  };
  // The regtools and barcode handlers start disabled and are switched on by the entry steps at the
  // end of Init; the fasten and tray handlers run from the start.
  RegtoolsHandler = handler(dev->UpdateRegtoolsEvent, &OperationWithoutJob::UpdateRegtoolsProc, false);
  FastenHandler = handler(dev->FastenEvent, &OperationWithoutJob::FastenEventProc, true);
  BcodeHandler = handler(dev->BcodeEvent, &OperationWithoutJob::BcodeEventProc, false);
  BstHandler = handler(dev->BstEvent, &OperationWithoutJob::OnBstEvent, true);
  BstCommFailHandler = handler(dev->BstCommFailEvent, &OperationWithoutJob::BstCommFailProc, true);
  // EmergencyLockProc runs on each change of the device's EmergencyLock property.
  Core::AttachObserver(Core::Slot(self, &OperationWithoutJob::EmergencyLockProc), dev.get(), "EmergencyLock");
  // Enabled at entry; BstTimerProc stops it first, so it fires once, about 100 ms later.
  BstTimer = Core::New<Core::Timer>();
  BstTimer->SetPeriod(100);
  BstTimer->OnTrigger = Core::Slot(self, &OperationWithoutJob::BstTimerProc);

  History = Core::New<OperationHistory>();
  // Closing the history from inside it goes through WipeOnBottom, the same path as a downward
  // close.
  History->OnClose = Core::Slot(self, &OperationWithoutJob::WipeOnBottom);

  // The Results callbacks hold only a weak reference, so they do not keep the screen alive and do
  // nothing once it is gone.
  Core::WeakRef<OperationWithoutJob> weak = self;
  // Wraps a member taking a tool index into a callable that first checks the screen still exists.
  auto hook = [weak](void (OperationWithoutJob::*method)(int32_t)) {
    return [weak, method](int32_t tdx) {
      if (auto s = weak.lock()) ((*s).*method)(tdx);
    };
  };
  Results = Core::New<Unit::PendingResults>();
  Results->Setup(Unit::PendingResults::WithoutJob(), *this);
  Results->PrepareTool = hook(&OperationWithoutJob::PrepareTool);
  Results->ReleaseTool = hook(&OperationWithoutJob::ReleaseTool);
  Results->LeaveScreen = [weak] {
    if (auto s = weak.lock()) s->LeaveScreen();
  };
  Results->RefreshHistory = [weak] {
    if (auto s = weak.lock()) s->History->Refresh();
  };
  // Kind 1 and kind 2 go to separate pop-ups, each with its own popup member; any other kind is
  // ignored.
  Results->OpenDialog = [weak](int kind, const Core::String& title, const Core::String& message) {
    auto s = weak.lock();
    if (s && kind == 1) s->OpenDialog1(title, message);
    if (s && kind == 2) s->OpenDialog2(title, message);
  };

  // Entry.
  for (auto& p : Presets) p = Core::New<Unit::Preset_t>();
  // Presets are read before Results->Entry, so a result taken during entry already finds its
  // ranges.
  UpdatePresetAll();
  Results->Entry();
  // With barcode interface 0 scanned codes come through BcodeEventProc; with 1, LiveResult shows
  // the code carried in the result.
  if (dev->OnGetBarcodeIF() == 0) BcodeHandler->Enabled = true;
  RegtoolsHandler->Enabled = true;
  BstTimer->SetEnabled(true);
  // The parameters button is enabled and visible only while the device allows parameters on
  // operation.
  bool param = dev->OnGetParamOnOperation();
  ParamArea->SetEnabled(param);
  ParamIcon->SetVisible(param);
}

// ---- presets ------------------------------------------------------------------

void OperationWithoutJob::UpdatePresetTdx(int32_t tdx) {
  auto dev = Application::Device();
  // Skips an index beyond Presets (8 entries) and a tool whose connection state is not 1, keeping
  // its old values.
  if (tdx < 0 || tdx >= (int32_t)Presets.size() || dev->GetTdxToolConn(tdx) != 1) return;
  auto& p = *Presets[(size_t)tdx];
  for (int32_t i = 0; i < kPresets; i++) {
    // Preset i starts at register 15i+1 and its first three registers are read: i = 0 reads 1..3,
    // i = 14 reads 211..213.
    int32_t reg = 15 * i + 1;
    dev->MbusReadTdx(tdx, reg, 3);
    p.First[i] = dev->MbusGetDataTdx(tdx, reg);
    // Target and tolerance are in hundredths and the tolerance is a percentage: target 1200 and
    // tolerance 500 give 12.00 ± 5 %, so Min 11.4 and Max 12.6.
    p.Target[i] = dev->MbusGetDataTdx(tdx, reg + 1) / 100.0f;
    p.Tolerance[i] = dev->MbusGetDataTdx(tdx, reg + 2) / 100.0f;
    p.Min[i] = p.Target[i] - p.Target[i] * p.Tolerance[i] / 100.0f;
    p.Max[i] = p.Target[i] + p.Target[i] * p.Tolerance[i] / 100.0f;
  }
}

void OperationWithoutJob::UpdatePresetAll() {
  // Walks every registered tool; an index past the 8 preset slots is dropped by UpdatePresetTdx's
  // bound.
  int32_t n = Application::Device()->GetRegtoolsLen();
  for (int32_t t = 0; t < n; t++) UpdatePresetTdx(t);
}

// ---- results ------------------------------------------------------------------

void OperationWithoutJob::FastenEventProc(Core::Object* sender) {
  auto data = ContextOf<Unit::TdxData>(sender);
  if (!data) return;
  int32_t t = data->Tdx;
  if (t < 0 || t >= (int32_t)Presets.size()) return;
  // When Results takes the event as a stored result, nothing is shown live.
  if (Results->FastenEventProc(t)) return;  // a stored result, fetched and logged
  auto r = Results->TakeResult(t, -1, -1, Results->BarcodeMode());
  LiveResult(t, *r);
}

void OperationWithoutJob::LiveResult(int32_t t, const Unit::FastenEventData& r) {
  auto dev = Application::Device();
  // The caption numbers tools from 1: tool index 0 shows as "1 : " followed by its name.
  ToolIcon->SetFrameNumber(ToolPicture(dev->GetToolType_ByTdx(t)));
  ToolIcon->SetVisible(true);
  ToolText->SetString(Core::FromInt(t + 1) + u" : " + Views::Literal(dev->GetTdxToolName(t)));
  // Ctorque is in hundredths: 1234 shows as 12.34.
  TorqueText->SetString(Core::FromFloat(r.Ctorque / 100.0, 2));
  int32_t unit = dev->GetTorqueUnit_ByTdx(t);
  UnitText->SetString(unit >= 0 && unit < (int32_t)kTorqueUnits.size() ? kTorqueUnits[(size_t)unit] : u"");
  PresetText->SetString(Core::FromInt(r.Preset));
  // A preset outside 1..15 has no entry in the table: no range.
  Core::String range;
  if (r.Preset >= 1 && r.Preset <= kPresets) {
    const auto& p = *Presets[(size_t)t];
    size_t i = r.Preset - 1u;
    // A range is shown only when First is 0 and the tolerance is not 0, as "Min %~ Max" with one
    // decimal each.
    if (p.First[i] == 0 && p.Tolerance[i] != 0)
      range = Core::FromFloat(p.Min[i], 1) + u" %~ " + Core::FromFloat(p.Max[i], 1);
  }
  RangeText->SetString(range);
  SpeedText->SetString(Core::FromInt(r.Speed));
  TimeText->SetString(Core::FromInt(r.Ftime));
  AngleText->SetString(Core::FromInt(r.A3));
  StatusEffect(r.ResultStatus);

  auto status = FetStatus(r.ResultStatus);
  // Live barcode display only with interface 1; with 0 the barcode handler shows scanned codes.
  if (dev->OnGetBarcodeIF() == 1 && status == FetStatus::Barcode) PresentBcodeDisp(r.Barcode);
  if (status == FetStatus::Barcode && dev->GetSettingBarcodeTdx(t)) SelectPresetByBarcode(t, r.Barcode);
  // With the tray enabled, connected and talking in mode 0, a preset change sends its socket, or 0
  // when the preset exceeds the tray's NoSocket, then forces the alarm report.
  if (status == FetStatus::PresetChange && dev->OnGetBitSocketTray() && dev->IsBstConnect() && dev->IsBstComm()) {
    auto tray = dev->GetBstData();
    if (tray->OperationMode == 0) {
      dev->BstWrite(BST_REG_SOCKET, r.Preset <= tray->NoSocket ? r.Preset : 0);
      dev->SetBstAlarmForce();
    }
  }
}

void OperationWithoutJob::SelectPresetByBarcode(int32_t t, const Core::String& code) {
  auto dev = Application::Device();
  int32_t n = dev->BarcodeGetLen(t);
  // Entries are checked in table order and the first match sets the preset; with no match the
  // tool's preset stays.
  for (int32_t i = 0; i < n; i++) {
    auto e = dev->UpdateCurrBarcode(t, i);
    if (e && BarcodeMatches(*e, code)) {
      dev->SetToolPreset(t, e->Preset);
      return;
    }
  }
}

// Clears all three highlights and stops any effect still running from the previous result, then
// starts exactly one: NG and Error share the NG effect, Ok its own, every other status the other
// effect.
void OperationWithoutJob::StatusEffect(int32_t status) {
  auto dev = Application::Device();
  OnSetEffectOk(false);
  OnSetEffectNg(false);
  OnSetEffectEtc(false);
  for (auto& e : {OkEffect, NgEffect, EtcEffect}) {
    e->SetEnabled(false);
    e->Value = false;
  }
  if (status == int32_t(FetStatus::Ng) || status == int32_t(FetStatus::Error)) {
    // lastEffect_ keeps the torque's colour once the flashing ends.
    lastEffect_ = 1;
    NgEffect->SetEnabled(true);
    dev->SoundNg();
  } else if (status == int32_t(FetStatus::Ok)) {
    lastEffect_ = 0;
    OkEffect->SetEnabled(true);
    dev->SoundOk();
  } else {
    lastEffect_ = 2;
    EtcEffect->SetEnabled(true);
    dev->SoundEtc();
  }
  // Repaints at once, so the panel follows the new status before the effect's first step.
  ShowHighlight();
}

void OperationWithoutJob::OnSetEffectOk(bool on) {
  // Repeated values return early, so ShowHighlight runs only on a real change.
  if (on == EffectOk) return;
  EffectOk = on;
  ShowHighlight();
}

void OperationWithoutJob::OnSetEffectNg(bool on) {
  if (on == EffectNg) return;
  EffectNg = on;
  ShowHighlight();
}

void OperationWithoutJob::OnSetEffectEtc(bool on) {
  if (on == EffectEtc) return;
  EffectEtc = on;
  ShowHighlight();
}

void OperationWithoutJob::ShowHighlight() {
  // When more than one flag is set, OK wins over NG and NG over other.
  int lit = EffectOk ? 0 : EffectNg ? 1 : EffectEtc ? 2 : -1;
  if (lit >= 0) {
    ResultPanel->SetColor(kHighlight[lit]);
    // While lit, the tool, torque and unit turn white on the status colour; the range and value
    // texts keep theirs.
    for (auto& v : {ToolText, TorqueText, UnitText}) v->SetColor(Palette::White);
    ToolIcon->SetColor(Palette::White);
    return;
  }
  ResultPanel->SetColor(Palette::White);
  for (auto& v : {ToolText, UnitText}) v->SetColor(Palette::Ink);
  ToolIcon->SetColor(Palette::Ink);
  // Unlit, the torque keeps the last result's colour: green after OK, red after NG or Error, ink
  // otherwise.
  TorqueText->SetColor(lastEffect_ == 0 ? kHighlight[0] : lastEffect_ == 1 ? kHighlight[1] : Palette::Ink);
}

// ---- scanned codes --------------------------------------------------------------

void OperationWithoutJob::BcodeEventProc(Core::Object* sender) {
  auto data = ContextOf<Unit::BarcodeData>(sender);
  if (data) PresentBcodeDisp(data->Code);
}

void OperationWithoutJob::PresentBcodeDisp(const Core::String& code) {
  // Created on the first code and reused for every later one.
  if (!BcodeDisp) BcodeDisp = Core::New<Unit::BcodeDisp>();
  BcodeDisp->Show(*this, code);
}

// ---- tools ------------------------------------------------------------------------

int32_t OperationWithoutJob::EmergencyLockValue() const { return Application::Device()->EmergencyLock ? 1 : 0; }

// Reached only through the PrepareTool hook set on Results in Init.
void OperationWithoutJob::PrepareTool(int32_t tdx) {
  auto dev = Application::Device();
  dev->SetToolLock(tdx, EmergencyLockValue());
  dev->SetAutoLock(tdx, 0);
}

void OperationWithoutJob::ReleaseTool(int32_t tdx) {
  auto dev = Application::Device();
  dev->SetAutoLock(tdx, 0);
  // The tray's tool is left to the tray's forced alarm report instead of being unlocked by the
  // emergency lock.
  if (dev->OnGetBitSocketTray() && tdx == BstTdx)
    dev->SetBstAlarmForce();
  else
    dev->SetToolLock(tdx, EmergencyLockValue());
}

void OperationWithoutJob::SendTraySocket() {
  auto dev = Application::Device();
  int32_t socket = 0;
  // A read that does not return 0 or a preset above NoSocket sends socket 0; the alarm report is
  // forced either way.
  if (dev->MbusReadTdx(BstTdx, kRegTrayPreset, 1) == 0) {
    int32_t preset = dev->MbusGetDataTdx(BstTdx, kRegTrayPreset);
    if (preset <= dev->GetBstData()->NoSocket) socket = preset;
  }
  dev->BstWrite(BST_REG_SOCKET, socket);
  dev->SetBstAlarmForce();
}

void OperationWithoutJob::FollowTray(bool setPreset) {
  auto dev = Application::Device();
  auto tray = dev->GetBstData();
  // While the tray reports an alarm the tool is locked and its preset left alone.
  if (tray->Alarm != 0) {
    dev->SetToolLock(BstTdx, 1);
    return;
  }
  // Every call in this file passes true.
  if (setPreset) dev->SetToolPreset(BstTdx, tray->Preset);
  dev->SetToolLock(BstTdx, EmergencyLockValue());
}

void OperationWithoutJob::UpdateRegtoolsProc(Core::Object* sender) {
  auto ev = ContextOf<Unit::EwEventRegtool>(sender);
  if (!ev) return;
  auto dev = Application::Device();
  int32_t t = ev->Tdx;
  if (t < 0 || t >= (int32_t)Presets.size()) return;
  // Presets are reread before Results sees the connection.
  if (ev->State == kConnected) UpdatePresetTdx(t);
  Results->UpdateRegtoolsProc(t, ev->State);
  if (ev->State != kConnected) return;
  if (!dev->OnGetBitSocketTray() || t != BstTdx) return;
  // A tray tool that connects while the tray is not connected or not talking stays locked.
  if (!dev->IsBstConnect() || !dev->IsBstComm()) {
    dev->SetToolLock(t, 1);
    return;
  }
  // Mode 1 follows the tray, mode 0 sends the socket, any other mode does neither.
  int32_t mode = dev->GetBstData()->OperationMode;
  if (mode == 1)
    FollowTray(true);
  else if (mode == 0)
    SendTraySocket();
}

void OperationWithoutJob::BstTimerProc(Core::Object*) {
  BstTimer->SetEnabled(false);
  auto dev = Application::Device();
  if (!dev->OnGetBitSocketTray()) return;
  BstTdx = dev->FindRegTdxByName(dev->GetBstToolName());
  // Any negative index is stored as -1 and a warning shown; the steps below still run.
  if (BstTdx < 0) {
    BstTdx = -1;
    OpenDialog1(u"Warning", u"The tool specified in BST could not be found.");
  }
  if (!dev->IsBstConnect() || !dev->IsBstComm()) {
    dev->SetToolLock(BstTdx, 1);
    return;
  }
  // Unlike UpdateRegtoolsProc, every mode other than 0 follows the tray here.
  if (dev->GetBstData()->OperationMode == 0)
    SendTraySocket();
  else
    FollowTray(true);
}

void OperationWithoutJob::OnBstEvent(Core::Object* sender) {
  auto dev = Application::Device();
  auto ev = ContextOf<Unit::BstEvent>(sender);
  if (!ev || !dev->OnGetBitSocketTray()) return;
  if (!dev->IsBstConnect() || !dev->IsBstComm()) {
    dev->SetToolLock(BstTdx, 1);
    return;
  }
  // Changed is a bit mask: 6, for example, reports an alarm change and a mode change together.
  constexpr int32_t kPresetChanged = 1, kAlarmChanged = 2, kModeChanged = 4;
  // Mode 1: a mode change forces the alarm report; a preset or alarm change locks the tool on
  // alarm, otherwise applies the tray's preset and the emergency lock.
  if (ev->OperationMode == 1) {
    if (ev->Changed & kModeChanged) dev->SetBstAlarmForce();
    if (ev->Changed & (kPresetChanged | kAlarmChanged)) {
      if (ev->Alarm != 0) {
        dev->SetToolLock(BstTdx, 1);
      } else {
        dev->SetToolPreset(BstTdx, ev->Preset);
        dev->SetToolLock(BstTdx, EmergencyLockValue());
      }
    }
    return;
  }
  // Other modes: a mode change resends the socket, and an alarm change locks on alarm or falls
  // back to the emergency lock.
  if (ev->Changed & kModeChanged) SendTraySocket();
  if (ev->Changed & kAlarmChanged) dev->SetToolLock(BstTdx, ev->Alarm != 0 ? 1 : EmergencyLockValue());
}

void OperationWithoutJob::BstCommFailProc(Core::Object* sender) {
  auto ev = ContextOf<Unit::BstHotplug>(sender);
  if (!ev) return;
  auto dev = Application::Device();
  // State 1 locks the tray tool; any other state resynchronises by the tray's mode: socket for
  // mode 0, follow the tray otherwise.
  if (ev->State == 1) {
    dev->SetToolLock(BstTdx, 1);
    return;
  }
  if (dev->GetBstData()->OperationMode != 0)
    FollowTray(true);
  else
    SendTraySocket();
}

void OperationWithoutJob::EmergencyLockProc(Core::Object*) {
  auto dev = Application::Device();
  // Acts only when the emergency lock clears, and never after leaving began.
  if (dev->EmergencyLock || leaving_) return;  // the device object has locked every tool
  // While the operator decides on stored results the tools stay as they are;
  // while they are fetched only the tools without any are released.
  if (Results->ManagerOpen() && !Results->Fetching()) return;
  int32_t n = dev->GetRegtoolsLen();
  for (int32_t t = 0; t < n; t++) {
    // While stored results are being fetched, tools with pending results stay locked; the tray
    // tool gets a forced alarm report in place of an unlock.
    if (Results->ManagerOpen() && dev->PendingResults[(size_t)t] != 0) continue;
    if (dev->OnGetBitSocketTray() && t == BstTdx)
      dev->SetBstAlarmForce();
    else
      dev->SetToolLock(t, 0);
  }
}

// ---- buttons and panels ------------------------------------------------------------

void OperationWithoutJob::TouchHandler(Core::Object* sender) {
  auto* area = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  // Releases outside the button are ignored.
  if (!area || !area->ReleasedOver()) return;  // slid off, or the touch became a wipe
  auto dev = Application::Device();
  if (area == ParamArea.get()) {
    PresentParameter(sender);
    return;
  }
  // The history close and any other sender stop here.
  if (area != BackArea.get()) return;
  dev->SoundTap();
  Results->Leave();  // every tool locked, its event connection off
  LeaveScreen();
}

// Reached from the back button after Results->Leave, and from Results' LeaveScreen hook.
void OperationWithoutJob::LeaveScreen() {
  // Nothing takes a tool back once it is locked for leaving; results already
  // on their way are still taken while the screen exists.
  for (auto& h : {RegtoolsHandler, BcodeHandler, BstHandler, BstCommFailHandler}) h->Enabled = false;
  BstTimer->SetEnabled(false);
  leaving_ = true;
  Core::signal(OnDismiss, this);
}

// Disables both buttons and the wipe while the parameter page is open; the parameters button
// returns only if the device still allows it.
void OperationWithoutJob::SetControlsEnabled(bool on) {
  BackArea->SetEnabled(on);
  ParamArea->SetEnabled(on && Application::Device()->OnGetParamOnOperation());
  WipeHandler->SetEnabled(on);
}

// The tap sounds even when the page is already open; without a factory an error pop-up opens, and
// a null page leaves the controls as they were.
void OperationWithoutJob::PresentParameter(Core::Object*) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (Parameter) return;
  if (!MakeParameters) {
    OpenDialog1(u"Error", u"Not available.");
    return;
  }
  auto page = MakeParameters(Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::DismissParameter));
  if (!page) return;
  SetControlsEnabled(false);
  Parameter = page;
  PresentDialog(Parameter);
}

// Rereads every tool's presets after the page closes, before the next result is shown.
void OperationWithoutJob::DismissParameter(Core::Object*) {
  if (!Parameter) return;
  DismissDialog(Parameter);
  Parameter.reset();
  SetControlsEnabled(true);
  UpdatePresetAll();
}

// Does nothing while the history is already open; otherwise slides it down from the top.
void OperationWithoutJob::WipeOnTop(Core::Object*) {
  if (IsDialog(History.get())) return;
  Application::Device()->SoundTap();
  PresentDialog(History, Core::New<CustomEffects::TopDownBoxUp>(), Core::New<CustomEffects::TopDownBoxDown>());
}

void OperationWithoutJob::WipeOnBottom(Core::Object*) {
  if (!IsDialog(History.get())) return;
  Application::Device()->SoundTap();
  DismissDialog(History);
}

// ---- pop-ups ------------------------------------------------------------------------

void OperationWithoutJob::OpenDialog1(const Core::String& title, const Core::String& message) {
  // Each message uses its own popup member and close slot, so the two kinds are opened and closed
  // independently.
  Unit::OpenMessage(*this, Dialog1, title, message, {},
                    Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::CloseDialog1),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Etc});
}
void OperationWithoutJob::OpenDialog2(const Core::String& title, const Core::String& message) {
  Unit::OpenMessage(*this, Dialog2, title, message, {},
                    Core::Slot(SelfAs<OperationWithoutJob>(), &OperationWithoutJob::CloseDialog2),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Etc});
}
void OperationWithoutJob::CloseDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }
void OperationWithoutJob::CloseDialog2(Core::Object*) { Unit::CloseMessage(Dialog2); }

}  // namespace Page

// Device class: system events, native-event dispatch, current tool and the
// safety input functions.

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/application/scoped_lock.hpp"
#include "kit/core/string.hpp"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/mbus.h"
#include "native/setting.h"
#include "native/tools.h"
#include <cstdio>
#include <glib.h>
#include <memory>

namespace Application {

namespace {

template <class T>
Core::Ref<T> Carrier() {
  // Each trigger gets a fresh carrier, so a handler still holding one is not changed by a later
  // trigger.
  return Core::New<T>();
}

constexpr int32_t kRegAlarmReset = 4000;

}  // namespace

void DeviceClass::Init() {
  CreateEvents();
  const EditionGui& edition = GuiEdition();
  for (int i = 0; i < kInputFuncs; i++)
    InputFuncNames[(size_t)i] = i < edition.inputFunctions ? edition.inputFunctionNames[i] : u"";
  OutputFuncNames = {u"",        u"Fastening OK", u"Fastening NG", u"Step OK", u"Step NG",
                     u"Job OK",  u"Job NG",       u"Ready",        u"Alarm"};
  Volume = 4;
  Brightness = 3;
  // -1 means no current tool, and PrevTdx starts equal to it.
  CurrTdx = PrevTdx = -1;
  AccessLevel = 0;
  CurrPage = 0;
}

void DeviceClass::CreateEvents() {
  // Init calls this first, so each event exists before any trigger below or any handler's SetEvent
  // uses it.
  auto make = [] { return Core::New<Core::SystemEvent>(); };
  UpdateRegtoolsEvent = make();
  UpdateDiscotoolsEvent = make();
  FastenEvent = make();
  GraphEvent = make();
  // One event per input, indexed by input number in FireInput.
  for (auto& e : InputEvents) e = make();
  DrvsUpdateEvent = make();
  DrvUpdateNotifierEvent = make();
  BcodeEvent = make();
  EwDebugEvent = make();
  EwInitDoneEvent = make();
  ImgTooLargeEvent = make();
  WlanScanEvent = make();
  WithJobDisconnFlagSetEvent = make();
  TTYEvent = make();
  ProcessingEvent = make();
  BstHotplugEvent = make();
  BstEvent = make();
  BstCommFailEvent = make();
  UpdateDevsEvent = make();
}

// ---- native events ----------------------------------------------------------

void DeviceClass::UpdateRegtools(int32_t tdx, int32_t state) {
  auto c = Carrier<Unit::EwEventRegtool>();
  c->Tdx = tdx;
  c->State = state;
  UpdateRegtoolsEvent->Trigger(c);
}

void DeviceClass::UpdateDiscotools() { UpdateDiscotoolsEvent->Trigger(nullptr); }

void DeviceClass::TriggerFastenEvent(int32_t tdx) {
  auto c = Carrier<Unit::TdxData>();
  c->Tdx = tdx;
  // Screens read the receive buffer for an event without a frame of its own.
  Core::postsignal(Core::Slot::Function([this, tdx](Core::Object*) {
                     // An out-of-range tdx has no slot and is skipped.
                     if (tdx >= 0 && tdx < kEventTools) hasEventFrame_[(size_t)tdx] = false;
                   }),
                   c);
  FastenEvent->Trigger(c);
}

void DeviceClass::TriggerFastenFrame(int32_t tdx, uint8_t* frame, uint32_t len) {
  // The frame is copied and then freed here, so this function takes ownership of the native
  // buffer.
  auto copy = std::make_shared<std::vector<uint8_t>>(frame, frame + len);
  g_free(frame);
  auto c = Carrier<Unit::TdxData>();
  c->Tdx = tdx;
  // Several results of one tool may wait in the kit's queue: each event's
  // frame is put in place as the event comes to be delivered, so every handler
  // reads the result of the event it handles.
  Core::postsignal(Core::Slot::Function([this, tdx, copy](Core::Object*) {
                     if (tdx < 0 || tdx >= kEventTools) return;
                     eventFrame_[(size_t)tdx] = *copy;
                     hasEventFrame_[(size_t)tdx] = true;
                   }),
                   c);
  FastenEvent->Trigger(c);
}

void DeviceClass::AcknowledgeAgain(int32_t tdx, uint32_t result, uint32_t evGen) {
  // Queued rather than called, so the acknowledgement runs after signals already waiting in the
  // kit's queue.
  Core::postsignal(Core::Slot::Function([tdx, result, evGen](Core::Object*) {
                     Modbus_AckAgainLater(tdx, result, evGen);
                   }),
                   nullptr);
}

void DeviceClass::AcknowledgeResult(int32_t tdx) {
  // A negative tdx means no tool, and nothing is acknowledged.
  if (tdx >= 0) Modbus_AckLater(tdx);
}

void DeviceClass::TriggerGraphEvent(int32_t tdx, void* frame) {
  // Editions that carry only the tool index free the frame at once and send a plain TdxData.
  if (GuiEdition().graphEventTdxOnly) {
    g_free(frame);
    auto t = Carrier<Unit::TdxData>();
    t->Tdx = tdx;
    GraphEvent->Trigger(t);
    return;
  }
  auto c = Carrier<Unit::GraphEventContext>();
  c->Tdx = tdx;
  // The carrier owns the copy, so it is freed whether a screen takes it, no
  // screen takes it or no handler is enabled when it is delivered. The copy
  // is the whole Modbus TCP unit as read: six bytes and the length at 4.
  c->Frame = frame;
  if (frame) {
    const auto* f = static_cast<const uint8_t*>(frame);
    // Length bytes 0x00 0x40 give 6 + 64 = 70 bytes.
    c->Length = 6 + (f[4] << 8 | f[5]);
  }
  GraphEvent->Trigger(c);
}

}  // namespace Application

// Frame is null once a screen took it, and g_free does nothing on null.
Unit::GraphEventContext::~GraphEventContext() { g_free(Frame); }

namespace Application {

void DeviceClass::TriggerInput(int32_t no, int32_t level) {
  // The unsigned cast turns negatives into large values, so only inputs 0 to 15 pass.
  if ((uint32_t)no > 15) return;
  bool on = level != 0;
  int32_t func = GetSysInputFunc(no);
  if (func == SYS_IN_EMERGENCY_LOCK) {
    // Acts only on a change of level: turning on locks all tools, turning off tells observers.
    if (on != EmergencyLock) {
      EmergencyLock = on;
      if (on)
        nativeTools.lockAll();
      else
        Core::NotifyObservers(this, "EmergencyLock");
    }
  } else if (func == SYS_IN_ALARM_RESET) {
    // Only a change of level is passed on; OnSetAlarmReset writes the reset when the input turns
    // on.
    if (on != AlarmReset) OnSetAlarmReset(on);
  }
  // The input event fires for every input, whatever function it has.
  FireInput(no, level);
}

void DeviceClass::FireInput(int32_t no, int32_t level) {
  auto c = Carrier<Unit::IoEventData>();
  c->Level = level;
  c->No = no;
  InputEvents[(size_t)no]->Trigger(c);
}

void DeviceClass::TriggerDrvsUpdate() { DrvsUpdateEvent->Trigger(nullptr); }
void DeviceClass::TriggerDrvUpdateNotifier() { DrvUpdateNotifierEvent->Trigger(nullptr); }

void DeviceClass::TriggerBcode(const char* code) {
  auto c = Carrier<Unit::BarcodeData>();
  c->Code = Core::FromNative(code);
  BcodeEvent->Trigger(c);
}

void DeviceClass::TriggerEwDebug(const char* line) {
  auto c = Carrier<Unit::EwDebugLog>();
  c->Text = Core::FromNative(line);
  EwDebugEvent->Trigger(c);
}

void DeviceClass::TriggerEwInitDone() { EwInitDoneEvent->Trigger(nullptr); }

void DeviceClass::TriggerImgTooLarge(int32_t width, int32_t height) {
  auto c = Carrier<Unit::ImgResData>();
  c->Width = width;
  c->Height = height;
  ImgTooLargeEvent->Trigger(c);
}

void DeviceClass::TriggerWlanScanEvent(uint8_t state) {
  auto c = Carrier<Unit::ScanEventData>();
  c->State = state;
  WlanScanEvent->Trigger(c);
}

void DeviceClass::TriggerWithJobDisconnFlagSet(int32_t tdx, uint8_t flag) {
  // Only tools 0 to 7 are passed on; other indexes are dropped.
  if ((uint32_t)tdx > 7) return;
  auto c = Carrier<Unit::DisconnFlagData>();
  c->Tdx = tdx;
  c->Flag = flag;
  WithJobDisconnFlagSetEvent->Trigger(c);
}

void DeviceClass::TriggerTTY(uint8_t state, uint16_t mode) {
  auto c = Carrier<Unit::TtyEventData>();
  c->Mode = mode;
  c->State = state;
  TTYEvent->Trigger(c);
}

void DeviceClass::TriggerProcessing(uint8_t state) {
  auto c = Carrier<Unit::ProcessingData>();
  c->State = state;
  ProcessingEvent->Trigger(c);
}

void DeviceClass::TriggerBstHotplug(uint8_t state) {
  auto c = Carrier<Unit::BstHotplug>();
  c->State = state;
  BstHotplugEvent->Trigger(c);
}

void DeviceClass::TriggerBstEvent(uint32_t changed, uint32_t preset, uint32_t alarm, uint32_t mode) {
  auto c = Carrier<Unit::BstEvent>();
  c->Changed = (int32_t)changed;
  c->Preset = (int32_t)preset;
  c->Alarm = (int32_t)alarm;
  c->OperationMode = (int32_t)mode;
  BstEvent->Trigger(c);
}

void DeviceClass::TriggerBstCommFail(uint8_t state) {
  auto c = Carrier<Unit::BstHotplug>();
  c->State = state;
  BstCommFailEvent->Trigger(c);
}

void DeviceClass::TriggerUpdateDevs() { UpdateDevsEvent->Trigger(nullptr); }

// ---- current tool -----------------------------------------------------------

void DeviceClass::UpdateCurrTdx(int32_t tdx) {
  // No change means no notification. PrevTdx keeps the tool from before the last real change.
  if (tdx == CurrTdx) return;
  PrevTdx = CurrTdx;
  CurrTdx = tdx;
  Core::NotifyObservers(this, "CurrTdx");
}

int32_t DeviceClass::OnGetCurrTdx() { return CurrTdx; }

// Unlike UpdateCurrTdx, this also tells the tool manager and notifies even when tdx is unchanged,
// so PrevTdx can end up equal to CurrTdx.
void DeviceClass::OnSetCurrTdx(int32_t tdx) {
  PrevTdx = CurrTdx;
  CurrTdx = tdx;
  ToolManager_SetCurrTdx(tdx);
  Core::NotifyObservers(this, "CurrTdx");
}

// ---- safety inputs ----------------------------------------------------------

bool DeviceClass::OnGetEmergencyLock() { return EmergencyLock; }

void DeviceClass::OnSetEmergencyLock(bool on) {
  // Set directly, without a change check; turning on locks, turning off notifies, as in
  // TriggerInput.
  EmergencyLock = on;
  if (on)
    nativeTools.lockAll();
  else
    Core::NotifyObservers(this, "EmergencyLock");
}

void DeviceClass::OnSetAlarmReset(bool on) {
  AlarmReset = on;
  // When the input turns off, only the level is recorded.
  if (!on) return;
  // The tool table is held for the whole loop, so the count stays valid while the writes go out.
  ScopedLock table(nativeTools.lockTable, nativeTools.unlockTable);
  int n = nativeTools.count(0);
  // Writes 1 to the alarm-reset register of each tool counted.
  for (int i = 0; i < n; i++) nativeTools.write(i, kRegAlarmReset, 1, 0);
}

// ---- debug ------------------------------------------------------------------

void DeviceClass::DebugWrite(int32_t level, const String& text) {
  // Only level 1 is printed and forwarded; other levels are dropped.
  if (level != 1) return;
  std::string line = Core::ToNative(text, text.size() + 1);
  // The ANSI codes colour the tag green and then restore the default colour.
  printf("\033[32m[VKR]\033[39m %s\n", line.c_str());
  fflush(stdout);
  auto c = Carrier<Unit::EwDebugLog>();
  c->Text = text;
  EwDebugEvent->Trigger(c);
}

// Expands to a getter and a setter for each debug flag, on its slot in the native flag array; the
// getter keeps the low 8 bits.
#define QTD_DEFINE_FLAG(Name, index)                                              \
  uint8_t DeviceClass::OnGet##Name() { return (uint8_t)(Debug_GetFlag()[index] & 0xFF); } \
  void DeviceClass::OnSet##Name(uint8_t value) { Debug_GetFlag()[index] = value; }
QTD_DEVICE_DEBUG_FLAGS(QTD_DEFINE_FLAG)
#undef QTD_DEFINE_FLAG

// ---- the auto object --------------------------------------------------------

Core::Ref<DeviceClass> Device() { return Core::Auto<DeviceClass>(); }

void InstallDeviceHooks() {
  EwDriver_SetDeviceHooks(
      []() -> EwDevice* {
        auto dev = Device();
        // The native side gets the device already locked. The second hook unlocks it only when
        // handed that same device.
        Core::Lock(dev);
        return dev.get();
      },
      [](EwDevice* dev) {
        auto d = Device();
        if (static_cast<EwDevice*>(d.get()) == dev) Core::Unlock(d);
      });
}

}  // namespace Application

/*
 * Builds the Tool page and drives the current tool through device register reads and writes. Three
 * radio groups (preset, direction, lock) are bound by outlets to PresetNo, Direction and
 * LockControl. Their setters write the chosen value to the tool and notify observers, and Refresh
 * reads the values back. The three bar buttons share TouchOnRelease. Run toggles the run state and
 * remembers the started tool's name, which EndRun and CurrentToolChanged use to stop that same
 * tool. Tool init and alarm reset first go through a confirm pop-up; ToolReady guards all three
 * buttons.
 */
#include "gui/page/tools/remote_tool.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "native/edition.h"
#include "native/model.h"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
const Graphics::Color kRunGreen = Palette::Green, kStopRed = Palette::NgRed;
constexpr int kStartFrame = 8, kStopFrame = 45;
}  // namespace

void RemoteTool::Init() {
  SetBounds({0, 0, 1090, 760});
  auto self = SelfAs<RemoteTool>();
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);

  Unit::PutTitledBox(*this, {20, 30, 660, 330}, "Preset no");
  auto preset = Core::MakeOutlet<int32_t>(self, "PresetNo", &RemoteTool::OnGetPresetNo, &RemoteTool::OnSetPresetNo);
  for (int32_t v = 1; v <= 17; v++) {
    Core::Rect r;
    Core::String label;
    if (v <= 15) {
      // Presets 1..15 fill a 5x3 grid of 120x50 cells. For example, v = 7 is in column 1 and row
      // 1, so x = 170 and y = 140.
      int32_t x = 50 + ((v - 1) % 5) * 120, y = 80 + ((v - 1) / 5) * 60;
      r = {x, y, x + 120, y + 50};
      label = u"   P" + Core::FromInt(v);
    } else {
      r = v == 16 ? Core::Rect{50, 260, 350, 310} : Core::Rect{350, 260, 650, 310};
      label = v == 16 ? u"   Multi Sequence-A" : u"   Multi Sequence-B";
    }
    PresetButtons[v - 1] = Unit::PutRadio(*this, r, "", v, preset);
    PresetButtons[v - 1]->SetLabel(label);
  }
  Unit::PutTitledBox(*this, {675, 30, 865, 330}, "Direction");
  auto direction =
      Core::MakeOutlet<int32_t>(self, "Direction", &RemoteTool::OnGetDirection, &RemoteTool::OnSetDirection);
  DirectionButtons[0] = Unit::PutRadio(*this, {690, 80, 860, 130}, "   Fastening", 0, direction);
  DirectionButtons[1] = Unit::PutRadio(*this, {690, 140, 860, 190}, "   Loosening", 1, direction);
  Unit::PutTitledBox(*this, {880, 30, 1070, 330}, "Lock Control");
  auto lock =
      Core::MakeOutlet<int32_t>(self, "LockControl", &RemoteTool::OnGetLockControl, &RemoteTool::OnSetLockControl);
  const struct {
    const char* label;
    int32_t value;
  } locks[4] = {{"   Unlock", 0}, {"   Fastening", 3}, {"   Loosening", 2}, {"   Both", 1}};
  for (int i = 0; i < 4; i++)
    LockButtons[i] =
        Unit::PutRadio(*this, {895, 80 + 60 * i, 1065, 130 + 60 * i}, locks[i].label, locks[i].value, lock);

  // All three bar buttons report to this one slot, which tells them apart by sender.
  const Core::Slot release(self, &RemoteTool::TouchOnRelease);
  auto button = [&](Core::Rect r, const char* label, const char* bitmap, int frame, Graphics::Color tint) {
    auto b = Unit::PutBarButton(*this, r, label, bitmap, frame, tint, release);
    b->OnSetButtonBorder(true);
    return b;
  };
  InitButton = button({20, 350, 330, 410}, "Tool initialize", "BitmapCommonIcons50", 17, Palette::BusyOrange);
  AlarmButton = button({350, 350, 660, 410}, "Alarm reset", "BitmapCommonIcons50", 17, kStopRed);
  RunButton = button({880, 350, 1070, 410}, "Run", "BitmapCommonIcons40", kStartFrame, kRunGreen);
  Views::PutText(*this, {20, 420, 1070, 470}, "Note", "* Presets can not be changed in the running state.",
                 Resources::FontN22(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
}

// ---- properties --------------------------------------------------------------------

void RemoteTool::OnSetPresetNo(int32_t value) {
  // The choice shown goes back to the stored one while the tool runs.
  if (!Running) {
    PresetNo = value;
    Application::Device()->MbusWrite(kRegPreset, value);
  }
  Core::NotifyObservers(this, "PresetNo");
}

void RemoteTool::OnSetDirection(int32_t value) {
  Direction = value;
  Application::Device()->MbusWrite(kRegDirection, value);
  Core::NotifyObservers(this, "Direction");
}

void RemoteTool::OnSetLockControl(int32_t value) {
  LockControl = value;
  // The lock register's number comes from the edition's tool link, not from a constant of this
  // page.
  Application::Device()->MbusWrite(Edition().toolLink->lock, value);
  Core::NotifyObservers(this, "LockControl");
}

void RemoteTool::Refresh() {
  auto dev = Application::Device();
  // Reads 11 registers starting at 3303 (through 3313) in one request; a return of 0 is taken as
  // success, and the cached values are then used.
  if (dev->MbusRead(kRegStatus, 11) == 0) {
    PresetNo = dev->MbusGetData(kRegStatus);
    Direction = dev->MbusGetData(kRegDirectionNow);
    // The lock is shown as Unlock to match the unlock written just below.
    LockControl = 0;
    for (auto* p : {"PresetNo", "Direction", "LockControl"}) Core::NotifyObservers(this, p);
    // The tool is unlocked while the page shows it.
    dev->MbusWrite(Edition().toolLink->lock, 0);
  } else {
    // On a failed read, every group shows no choice (-1) and the run state is cleared on screen
    // without writing to the tool.
    PresetNo = Direction = LockControl = -1;
    for (auto* p : {"PresetNo", "Direction", "LockControl"}) Core::NotifyObservers(this, p);
    ShowRun(false);
  }
}

// ---- buttons -----------------------------------------------------------------------

void RemoteTool::TouchOnRelease(Core::Object* sender) {
  // The button played the tap sound and took its face back.
  if (sender == InitButton.get())
    ToolInitProc();
  else if (sender == AlarmButton.get())
    AlarmResetProc();
  else if (sender == RunButton.get())
    RunStopProc();
}

bool RemoteTool::ToolReady() {
  auto dev = Application::Device();
  if (dev->OnGetCurrTdx() == -1) {
    OpenError(u"Please select a tool..");
    return false;
  }
  if (!dev->GetSelToolConn()) {
    OpenError(u"Tool is not connected.");
    return false;
  }
  return true;
}

void RemoteTool::ShowRun(bool on) {
  Running = on;
  // While running, the button shows Stop (frame 45, red); otherwise it shows Start (frame 8,
  // green).
  RunButton->OnSetFrameNo(on ? kStopFrame : kStartFrame);
  RunButton->OnSetIconColor(on ? kStopRed : kRunGreen);
  RunButton->OnSetLabel(on ? u"Stop" : u"Start");
}

void RemoteTool::RunStopProc() {
  if (!ToolReady()) return;
  auto dev = Application::Device();
  bool on = !Running;
  // The button and Running change first; the run register then gets 1 to start or 0 to stop.
  ShowRun(on);
  // The name is kept only on start, so a later stop can find this tool even if tool indexes shift.
  if (on) runName_ = dev->GetTdxToolName(dev->OnGetCurrTdx());
  dev->MbusWrite(kRegRun, on ? 1 : 0);
}

void RemoteTool::EndRun() {
  if (!Running) return;
  auto dev = Application::Device();
  // Tool indexes move when a tool is released: the started tool is found by its name.
  int32_t tdx = runName_.empty() ? -1 : dev->FindRegTdxByName(runName_);
  // If the name matches no registered tool, the current tool is stopped instead; with neither,
  // nothing is written but the run state is still cleared below.
  if (tdx < 0) tdx = dev->OnGetCurrTdx();
  if (tdx >= 0) dev->MbusWriteTdx(tdx, kRegRun, 0);
  ShowRun(false);
  runName_.clear();
}

void RemoteTool::CurrentToolChanged() {
  if (!Running) return;
  auto dev = Application::Device();
  int32_t tdx = dev->OnGetCurrTdx();
  // The run continues only when the new current tool has the started tool's name.
  if (tdx < 0 || dev->GetTdxToolName(tdx) != runName_) EndRun();
}

void RemoteTool::ToolInitProc() {
  if (ToolReady()) OpenConfirm(u"Are you sure?", u"tool init");
}

void RemoteTool::AlarmResetProc() {
  if (ToolReady()) OpenConfirm(u"Are you sure?", u"alarm reset");
}

void RemoteTool::ConfirmHandler(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  // Without an open confirm pop-up, there is nothing to answer and the tap sound is all that
  // happens.
  auto popup = Popups.Confirm;
  if (!popup) return;
  // The pop-up closes before anything is done, for OK and Cancel alike; only OK goes on.
  Popups.CloseConfirm();
  if (sender != popup->OkButton.get()) return;
  if (popup->Tag == u"tool init") {
    // The tool restarts: it is dropped and comes back through discovery.
    const ToolLinkRegs_t& link = *Edition().toolLink;
    // ToolLost is called only when the init write returns 0.
    if (dev->MbusWrite(link.toolInit, link.toolInitCommand) == 0) dev->ToolLost(dev->OnGetCurrTdx());
  } else if (popup->Tag == u"alarm reset") {
    dev->MbusWrite(kRegAlarmReset, 1);
  }
}

// ---- pop-ups -----------------------------------------------------------------------

void RemoteTool::OpenError(const Core::String& text) {
  // Error pop-ups play no sound and close through CloseError.
  Unit::OpenMessage(*this, Popups.Error, u"Error", text, {}, Core::Slot(SelfAs<RemoteTool>(), &RemoteTool::CloseError),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::None});
}

void RemoteTool::CloseError(Core::Object*) { Unit::CloseMessage(Popups.Error); }

void RemoteTool::OpenConfirm(const Core::String& text, const Core::String& tag) {
  Popups.OpenConfirm(*this, text, tag, Core::Slot(SelfAs<RemoteTool>(), &RemoteTool::ConfirmHandler));
}

}  // namespace Page

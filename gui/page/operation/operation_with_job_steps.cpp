// The step sequencer of the job-mode operation screen: one 100 ms one-shot
// timer starts each step; a step that waits stops the chain until its
// completion arms the timer again. After the last step the job is judged, its
// output pulsed and its result shown for 2 s; then it restarts or is released.
#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/unit/bitmap.hpp"
#include "native/bst.h"

namespace Page {

namespace {

// Step types as returned by GetStepType. StepProc dispatches on them, and any other value starts
// nothing.
enum : int32_t { kFastening = 0, kInput = 1, kOutput = 2, kDelay = 3, kMessage = 4 };
// Frame numbers of the panel lamps. Input lamps show met or waiting, and output lamps show driven
// or idle.
constexpr int kInputMet = 0, kInputWaiting = 1, kOutputDriven = 2, kOutputIdle = 3;
// Header texts of the input panel, indexed by the input step's Mode 0..3. Modes 0 and 1 wait for
// edges, and modes 2 and 3 wait for levels.
const char16_t* const kInputKinds[4] = {u"Avtive high", u"Avtive low", u"Status high", u"Status low"};

// Seconds of a delay: 3 decimals below one second, else 1.
Core::String DelaySeconds(int32_t ms, int32_t total) { return Core::FromFloat(ms / 1000.0, total < 1000 ? 3 : 1); }

}  // namespace

// Arms the one-shot sequencer timer with kTickMs. NextStepTimerProc disables it on entry, so each
// call yields exactly one tick.
void OperationWithJob::ArmNextStep() {
  NextStepTimer->SetPeriod(kTickMs);
  NextStepTimer->SetEnabled(true);
}

// True only when a bit-socket tray is configured, connected and communicating. With slaveOnly the
// tray must also report OperationMode 0, which FasteningProc requires before it selects a socket.
bool OperationWithJob::TrayReady(bool slaveOnly) const {
  auto dev = Application::Device();
  if (!dev->OnGetBitSocketTray() || !dev->IsBstConnect() || !dev->IsBstComm()) return false;
  return !slaveOnly || dev->GetBstData()->OperationMode == 0;
}

// Turns off the handler of every input without a system function, so no logical input reaches
// LogicalInProc outside an input step. Inputs with a system function are not touched.
void OperationWithJob::DisableInputsAll() {
  auto dev = Application::Device();
  for (int32_t i = 0; i < 16; i++)
    if (dev->GetSysInputFunc(i) == 0) InputHandlers[(size_t)i]->Enabled = false;
}

// Drives system output function f (1..8) low then high, but only when at least one output carries
// that function. The timer at index f-1 of SysOutPulseTimers later drives it low again.
void OperationWithJob::PulseSysOut(int32_t f) {
  if (f < 1 || f > 8 || OutFuncCount[(size_t)f] <= 0) return;
  auto dev = Application::Device();
  dev->SetSysOutLevel(f, 0);
  dev->SetSysOutLevel(f, 1);
  // A pulse that starts while the timer runs does not prolong it.
  SysOutPulseTimers[(size_t)f - 1]->SetEnabled(true);
}

// Finds the pulse timer that fired by comparing it with sender, stops it and drives function k+1
// low; for example, timer 3 ends function 4.
void OperationWithJob::SysOutPulseTimerProc(Core::Object* sender) {
  for (size_t k = 0; k < SysOutPulseTimers.size(); k++)
    if (SysOutPulseTimers[k].get() == sender) {
      SysOutPulseTimers[k]->SetEnabled(false);
      Application::Device()->SetSysOutLevel(int32_t(k) + 1, 0);
    }
}

// Shows step or job screws, counting up (done) or down (remaining). For example, unit 0, direction
// 1, 5 screws and 2 done shows 3. A negative result shows as 0.
void OperationWithJob::ShowScrewCounter() {
  int32_t shown = 0;
  if (ScrewCountUnit == 0)
    shown = ScrewCountDir == 0 ? ScrewDone : StepScrews - ScrewDone;
  else
    shown = ScrewCountDir == 0 ? JobScrewDone : JobScrewTotal - JobScrewDone;
  // An out-of-range unit or direction is only logged, and the counter text stays as it was.
  if ((ScrewCountUnit != 0 && ScrewCountUnit != 1) || (ScrewCountDir != 0 && ScrewCountDir != 1)) {
    Application::Device()->DebugWrite(
        1, ScrewCountUnit != 0 && ScrewCountUnit != 1 ? u"Invalid screw count unit" : u"Invalid screw count direction");
    return;
  }
  FasteningPanel->CounterText->SetString(Core::FromInt(std::max(0, shown)));
}

// ---- tick and dispatch ------------------------------------------------------------

void OperationWithJob::NextStepTimerProc(Core::Object*) {
  // Disabled first so the tick stays one-shot; only ArmNextStep restarts the chain.
  NextStepTimer->SetEnabled(false);
  // Without a selected job (Jdx negative) the sequence stops here.
  if (Jdx < 0) return;
  StepsLen = Application::Device()->GetStepsLen();
  bool restartStep = StepRestart;
  StepRestart = false;
  // Sdx -1 marks the start of a job run, so the job's NG flag, screw count and result display are
  // cleared. When a step reset moved Sdx from 0 back to -1, StepRestart keeps them.
  if (Sdx == -1 && !restartStep) {
    JobNg = 0;
    JobScrewDone = 0;
    FasteningPanel->OnSetSign(-1);
    OnSetDisplayJobResult(-1);
  }
  if (Sdx < -1) return;
  // With StepsLen 3, ticks move Sdx from -1 to 0, 1 and 2. The tick after that finds Sdx+1 == 3
  // and ends the job. A step that does not wait arms the following tick itself.
  if (Sdx + 1 < StepsLen) {
    Sdx++;
    StepProc();
    if (!StepWaits) ArmNextStep();
  } else if (Sdx + 1 == StepsLen) {
    JobEnd();
  }
}

void OperationWithJob::StepProc() {
  // Every step starts the same way. Inputs are turned off, blinking stops and the previous type is
  // kept for DelayProc. StepWaits is cleared, so a step must set it to hold the chain.
  auto dev = Application::Device();
  DisableInputsAll();
  ImageView->BlinkTimer->SetEnabled(false);
  PrevStepType = StepType;
  StepType = dev->GetStepType(Sdx);
  StepWaits = 0;
  // Socket 0 is written whenever the tray is ready, in master or slave mode.
  if (TrayReady(false)) dev->BstWrite(BST_REG_SOCKET, 0);
  StepList->SetSelectedItem(Sdx);
  StepList->EnsureItemVisible(Sdx);
  switch (StepType) {
    case kFastening: FasteningProc(); break;
    case kInput: InputProc(); break;
    case kOutput: OutputProc(); break;
    case kDelay: DelayProc(); break;
    // The picture's circles are cleared before MessageProc loads the message picture.
    case kMessage:
      ImageView->ClearCircle();
      MessageProc();
      break;
    default: break;  // starts nothing and does not wait
  }
}

// ---- fastening step -----------------------------------------------------------------

// Starts a fastening step: panel, lines, counter, picture and the step's tool.
// The results of the tool are judged by FastenEventProc.
void OperationWithJob::FasteningProc() {
  auto dev = Application::Device();
  SwitchDialog(0);
  auto data = dev->GetFastenData(Sdx);
  auto& p = *FasteningPanel;
  p.OnSetSign(-1);
  p.TorqueText->SetString(u"");
  p.ErrorText->SetString(u"");
  p.TotalText->SetString(Core::FromInt(data->Screws));
  // The preset is shown 1-based, as it is sent to the tool below.
  p.ToolText->SetString(Views::Literal(data->ToolName) + u"  /  P" + Core::FromInt(data->Preset + 1));
  p.BarcodeText->SetString(Views::Literal(dev->BarcodeGetCurrCode()));
  // The counts belong to this step from its start, whether its tool is there or not.
  StepScrews = std::max(0, data->Screws);
  ScrewDone = 0;
  ShowScrewCounter();
  if (data->UseImage) {
    Bitmap::BitmapOperImageView()->OnSetName(data->ImageFile);
    ImageView->DrawCircleAll();
    StepHasImage = 1;
    if (FullScreenMode) OnSetFullScreenMode(true);
  } else {
    StepHasImage = 0;
    ImageView->SetVisible(false);
    ImageView->SetEnabled(false);
  }
  BacklogLeft = 0;
  ClearDisconnFlag();
  ClearFastenResult();
  StepNg = 0;
  // A step with no screws does not wait: its dialog closes and the next tick moves on.
  if (data->Screws < 1) {
    StepWaits = 0;
    SwitchDialog(-1);
    return;
  }
  // From here the fastening step holds the chain.
  StepWaits = 1;
  StepTdx = dev->FindRegTdxByName(data->ToolName);
  if (StepTdx < 0) {
    // The step waits until it is skipped or reset, or the operator leaves.
    p.ShowNoTorque();
    OpenDialog1(u"Warning", u"The tool of this step could not be found.\n\n" + Views::Literal(data->ToolName));
    return;
  }
  // The target torque is kept in hundredths, so 1250 shows as 12.50. The unit index is wrapped
  // into 0..6 even when negative: -1 gives (-1 % 7 + 7) % 7 = 6.
  int32_t target = dev->GetTorqueValue_ByPreset(StepTdx, data->Preset);
  if (target != 0)
    p.ShowTorque(2, u" 0.00", Core::FromFloat(target / 100.0, 2),
                 kTorqueUnits[(size_t)((dev->GetTorqueUnit_ByTdx(StepTdx) % 7 + 7) % 7)]);
  else
    p.ShowNoTorque();
  // Every tool is locked first. The step's tool then gets its 1-based preset, its screw count and
  // auto lock.
  dev->ToolLockAll();
  dev->SetToolPreset(StepTdx, data->Preset + 1);
  dev->SetScrewCnt(StepTdx, data->Screws);
  dev->SetAutoLock(StepTdx, 1);
  if (StepHasImage) ImageView->OnSetCdx(0);
  if (dev->OnGetBitSocketTray()) {
    // The tray's event unlocks the step's tool; in master mode or without
    // communication every tool stays locked.
    if (TrayReady(true)) {
      auto tray = dev->GetBstData();
      // The socket number is preset+1 when the tray has that socket, else 0; for example, preset 2
      // on a 4-socket tray writes 3.
      dev->BstWrite(BST_REG_SOCKET, data->Preset < tray->NoSocket ? data->Preset + 1 : 0);
      dev->SetBstAlarmForce();
    }
  } else {
    // Without a tray the step's tool is unlocked at once.
    dev->ToolLockExceptTdx(StepTdx);
  }
}

// Clears the per-screw marks and the lost flag for a new fastening step.
void OperationWithJob::ClearFastenResult() {
  ScrewResult.fill(0);
  ScrewResultLost = 0;
}

void OperationWithJob::ClearDisconnFlag() { DisconnFlag.fill(0); }

// Indices past kScrewResults are not stored. An NG there still sets ScrewResultLost, so the
// sequence counts as broken. Negative indices are ignored.
void OperationWithJob::MarkScrew(int32_t idx, uint8_t ok) {
  if (idx >= 0 && idx < kScrewResults)
    ScrewResult[(size_t)idx] = ok;
  else if (idx >= kScrewResults && !ok)
    ScrewResultLost = 1;
}

// An index out of range reads as 0, the same as a screw without an OK mark.
uint8_t OperationWithJob::ScrewResultAt(int32_t idx) const {
  return idx >= 0 && idx < kScrewResults ? ScrewResult[(size_t)idx] : 0;
}

// The step and the job turn NG when any of the first ScrewDone screws (capped at kScrewResults)
// lacks an OK mark, or an NG fell beyond the array. For example, ScrewDone 3 with marks 1,0,1
// breaks at k=1.
void OperationWithJob::CheckFastenSequence() {
  int32_t n = std::clamp(ScrewDone, 0, kScrewResults);
  bool broken = ScrewResultLost != 0;
  for (int32_t k = 0; k < n && !broken; k++) broken = ScrewResult[(size_t)k] == 0;
  if (broken) {
    StepNg = 1;
    JobNg = 1;
  }
}

// ---- input step ------------------------------------------------------------------------

void OperationWithJob::InputProc() {
  auto dev = Application::Device();
  SwitchDialog(1);
  // Kept in InputStepData so that LogicalInProc judges later events against the same data.
  InputStepData = dev->GetInputStepData(Sdx);
  const auto& d = *InputStepData;
  auto& p = *InputPanel;
  EdgeInputsLeft = 0;
  int32_t unmet = 0;
  // Unused inputs are hidden, and inputs with a system function show only their name. Plain inputs
  // get a lamp, a handler and an edge setting.
  for (int32_t i = 0; i < 16; i++) {
    auto& lamp = *p.Lamps[(size_t)i];
    EdgeSeen[(size_t)i] = 0;
    if (!d.Inputs[(size_t)i]) {
      lamp.SetVisible(false);
      p.SetLineName(i, u"");
      continue;
    }
    if (dev->GetSysInputFunc(i) != 0) {
      lamp.SetVisible(false);
      p.SetLineName(i, dev->GetSysInputName(i));
      continue;
    }
    lamp.SetVisible(true);
    p.SetLineName(i, u"Logical in");
    dev->SetInputEdge(i, 3);
    // An invalid mode leaves the lamp without a frame and the handler off; the check after the
    // loop logs it.
    if (d.Mode < 0 || d.Mode > 3) continue;
    p.HeaderValue->SetString(kInputKinds[d.Mode]);
    auto& handler = *InputHandlers[(size_t)i];
    // Edge modes count the inputs that still owe an edge. Level modes read the current status:
    // mode 2 is met when high, mode 3 when low.
    if (d.Mode <= 1) {
      EdgeInputsLeft++;
      lamp.SetFrameNumber(kInputWaiting);
      handler.Enabled = true;
    } else {
      handler.Enabled = true;
      bool met = (dev->GetInputStatus(i) != 0) == (d.Mode == 2);
      lamp.SetFrameNumber(met ? kInputMet : kInputWaiting);
      if (!met) unmet++;
    }
  }
  // Kept so that ResetStepProc can tell whether any edge arrived.
  EdgeInputsAtStart = EdgeInputsLeft;
  // The step waits only while something is unmet, so a level step whose inputs already hold, or an
  // edge step with no plain inputs, moves on at once.
  if (d.Mode == 0 || d.Mode == 1) {
    StepWaits = EdgeInputsLeft > 0;
  } else if (d.Mode == 2 || d.Mode == 3) {
    StepWaits = unmet > 0;
  } else {
    dev->DebugWrite(1, u"Page::OperationWithJob.InputProc.113 : invalid type " + Core::FromInt(d.Mode));
    StepWaits = 0;
  }
}

void OperationWithJob::LogicalInProc(int32_t no, int32_t level) {
  // Events are ignored unless an input step is waiting and no is a valid line.
  if (StepType != kInput || !StepWaits || !InputStepData || no < 0 || no > 15) return;
  auto dev = Application::Device();
  const auto& d = *InputStepData;
  auto& p = *InputPanel;
  // Only the step's own inputs without a system function take part.
  auto plain = [&](int32_t i) { return d.Inputs[(size_t)i] && dev->GetSysInputFunc(i) == 0; };
  if (!plain(no)) return;
  bool done = false;
  if (d.Mode == 0 || d.Mode == 1) {
    // Edge modes accept only the active level (1 for mode 0, 0 for mode 1) and each input once;
    // the input's handler is then turned off.
    if (level != (d.Mode == 0 ? 1 : 0) || EdgeSeen[(size_t)no]) return;
    EdgeSeen[(size_t)no] = 1;
    EdgeInputsLeft = std::max(0, EdgeInputsLeft - 1);
    InputHandlers[(size_t)no]->Enabled = false;
    p.Lamps[(size_t)no]->SetFrameNumber(kInputMet);
    done = EdgeInputsLeft == 0;
  } else if (d.Mode == 2 || d.Mode == 3) {
    // Level modes recheck every plain input on each event, so all of them must hold at the same
    // moment.
    int32_t unmet = 0;
    for (int32_t i = 0; i < 16; i++) {
      if (!plain(i)) continue;
      bool met = (dev->GetInputStatus(i) != 0) == (d.Mode == 2);
      p.Lamps[(size_t)i]->SetFrameNumber(met ? kInputMet : kInputWaiting);
      if (!met) unmet++;
    }
    done = unmet == 0;
  } else {
    dev->DebugWrite(1, u"Page::OperationWithJob.LogicalInProc.137 : Unknown logical-in type");
    return;
  }
  if (!done) return;
  // The step is done: handlers are turned off and the next tick is armed.
  DisableInputsAll();
  StepWaits = 0;
  ArmNextStep();
}

// ---- output step ---------------------------------------------------------------------

void OperationWithJob::OutputProc() {
  auto dev = Application::Device();
  // Stops an impulse timer that might still be running.
  OutputTimer->SetEnabled(false);
  OutputStepData = dev->GetOutputStepData(Sdx);
  const auto& d = *OutputStepData;
  auto& p = *OutputPanel;
  p.HeaderValue->SetString(Core::FromInt(d.Impulse) + u" ms");
  for (int32_t i = 0; i < 16; i++) {
    auto& lamp = *p.Lamps[(size_t)i];
    bool used = d.Outputs[(size_t)i] != 0, plain = dev->GetSysOutFunc(i) == 0;
    if (used) p.SetLineName(i, d.Values[(size_t)i] != 0 ? u"Logical out (high)" : u"Logical out (impulse)");
    // Outputs with a system function have no lamp here.
    lamp.SetVisible(used && plain);
  }
  SwitchDialog(2);
  int32_t impulses = 0;
  // Plain unused outputs are driven low. Value 0 drives a low-high impulse and value 1 holds the
  // output high. Other values are logged and leave the line unchanged.
  for (int32_t i = 0; i < 16; i++) {
    bool used = d.Outputs[(size_t)i] != 0, plain = dev->GetSysOutFunc(i) == 0;
    if (!plain) continue;  // a system output keeps its level
    if (!used) {
      dev->SetGpioOutVal(i, 0);
      continue;
    }
    int32_t value = d.Values[(size_t)i];
    if (value == 0) {
      dev->SetGpioOutVal(i, 0);
      dev->SetGpioOutVal(i, 1);
      impulses++;
      p.Lamps[(size_t)i]->SetFrameNumber(kOutputDriven);
    } else if (value == 1) {
      dev->SetGpioOutVal(i, 1);
      p.Lamps[(size_t)i]->SetFrameNumber(kOutputDriven);
    } else {
      dev->DebugWrite(1, u"Page::OperationWithJob.OutputProc.73 : Invalid output type");
    }
  }
  // Only impulses make the step wait, for Impulse ms with a floor of 0. A step that only drives
  // outputs high moves on at the next tick.
  if (impulses > 0) {
    OutputTimer->SetPeriod(std::max(0, d.Impulse));
    OutputTimer->SetEnabled(true);
    StepWaits = 1;
  }
}

// Ends the impulses by driving low every plain impulse output and marking its lamp idle, then
// resumes the chain. The guard ignores a timer that fires after the step changed.
void OperationWithJob::OutputTimerProc(Core::Object*) {
  OutputTimer->SetEnabled(false);
  if (StepType != kOutput || !OutputStepData) return;
  auto dev = Application::Device();
  const auto& d = *OutputStepData;
  for (int32_t i = 0; i < 16; i++)
    if (d.Outputs[(size_t)i] && d.Values[(size_t)i] == 0 && dev->GetSysOutFunc(i) == 0) {
      dev->SetGpioOutVal(i, 0);
      OutputPanel->Lamps[(size_t)i]->SetFrameNumber(kOutputIdle);
    }
  StepWaits = 0;
  ArmNextStep();
}

// ---- delay step -------------------------------------------------------------------------

void OperationWithJob::DelayProc() {
  auto dev = Application::Device();
  // All tools stay locked during any delay step.
  dev->ToolLockAll();
  auto d = dev->GetDelayData(Sdx);
  auto& p = *DelayPanel;
  auto show = [](const Core::Ref<Core::View>& v, bool on) { v->SetVisible(on); };
  // Kind 0 is a timed wait, kind 1 is a message closed by OK and kind 2 is a barcode. Other kinds
  // change no visibility and do not wait.
  bool time = d->Kind == 0, message = d->Kind == 1, barcode = d->Kind == 2;
  if (time || message || barcode) {
    show(p.KindImage, time || barcode);
    p.KindImage->SetFrameNumber(barcode ? 1 : 0);
    for (auto& l : p.Lines) show(l, message);
    show(p.OkButton, message);
    p.OkButton->SetEnabled(message);
    show(p.BarcodeText, barcode);
    show(p.RunningTime, time);
    show(p.Separator, time);
    show(p.TotalTime, time);
  }
  if (time) {
    p.HeaderValue->SetString(u"Time ( " + Core::FromInt(d->Time) + (d->Unit == 0 ? u" sec )" : u" ms )"));
    DelayEffect->SetEnabled(false);
    // Unit 0 is seconds and unit 1 is milliseconds. Time 3 with unit 0 gives 3000 shown as "3.0",
    // and Time 500 with unit 1 gives 500 shown as "0.500". A zero time or unknown unit does not
    // wait.
    if (d->Time > 0 && (d->Unit == 0 || d->Unit == 1)) {
      DelayTotal = d->Unit == 0 ? d->Time * 1000 : d->Time;
      p.TotalTime->SetString(DelaySeconds(DelayTotal, DelayTotal));
      p.RunningTime->SetString(DelaySeconds(0, DelayTotal));
      // The effect runs Value from 0 to DelayTotal over DelayTotal ms. DelayEffectAnimate shows
      // the running time, and DelayEffectFinish ends the step.
      DelayEffect->Value1 = 0;
      DelayEffect->Value2 = DelayTotal;
      DelayEffect->Value = 0;
      DelayEffect->CycleDuration = DelayTotal;
      DelayEffect->SetEnabled(true);
      StepWaits = 1;
    } else {
      DelayTotal = 0;
      p.TotalTime->SetString(u"0.0");
      p.RunningTime->SetString(u"0.0");
    }
  } else if (message) {
    p.HeaderValue->SetString(u"Message");
    p.ShowLines({d->Line1, d->Line2, d->Line3});
    StepWaits = 1;
  } else if (barcode) {
    p.HeaderValue->SetString(u"Barcode");
    const Core::String& code = d->Code;
    Core::String text = u"{parc}{fnt0}{clr0}";
    int32_t len = int32_t(code.size());
    // Code "ABCDEFG" with From 3 and To 5 gives "AB", a red "CDE", then "FG". From 9 clamps to 8
    // and To to 7, so the red part is empty.
    if (d->From != 0 && d->To != 0) {
      // The compared part (1-based, inclusive) in red, cut to the code.
      int32_t from = std::clamp(d->From, 1, len + 1), to = std::clamp(d->To, from - 1, len);
      text += Views::Literal(Core::Left(code, from - 1)) + u"{clr1}" +
              Views::Literal(Core::Middle(code, from - 1, to - from + 1)) + u"{clr0}" +
              Views::Literal(Core::Middle(code, to, len - to));
    } else {
      text += Views::Literal(code);
    }
    p.BarcodeText->SetString(text);
    StepWaits = 1;
  }
  // After a message step a time delay keeps the message and its picture on screen.
  auto hideImage = [this] {
    ImageView->SetVisible(false);
    ImageView->SetEnabled(false);
  };
  // A barcode delay after a message step switches the dialog but keeps the message picture
  // visible.
  if (PrevStepType != kMessage) {
    SwitchDialog(3);
    hideImage();
  } else if (message) {
    SwitchDialog(3);
    hideImage();
  } else if (barcode) {
    SwitchDialog(3);
  }
}

void OperationWithJob::DelayEffectAnimate(Core::Object*) {
  // The running time uses the total's precision, so both texts have the same number of decimals.
  DelayPanel->RunningTime->SetString(DelaySeconds(DelayEffect->Value, DelayTotal));
}

void OperationWithJob::DelayEffectFinish(Core::Object*) {
  // Only a delay step that still waits ends here (the time ran out or "OK").
  if (StepType != kDelay || !StepWaits) return;
  DelayEffect->SetEnabled(false);
  // The step ends with the sound from the policy.
  Play(policy_.etcSound);
  StepWaits = 0;
  ArmNextStep();
}

// ---- message step ----------------------------------------------------------------------

void OperationWithJob::MessageProc() {
  auto dev = Application::Device();
  // A message step leaves StepWaits at 0, so the next step follows at the next tick with all tools
  // locked.
  dev->ToolLockAll();
  SwitchDialog(4);
  auto d = dev->GetMsgData(Sdx);
  MsgPanel->ShowLines({d->Line1, d->Line2, d->Line3});
  auto picture = Bitmap::BitmapOperImageView();
  // Without an image name the picture is cleared and the view hidden. With one, the view is shown
  // here only in full-screen mode.
  if (!d->ImageFile.empty()) {
    picture->OnSetName(d->ImageFile);
    if (FullScreenMode) {
      ImageView->SetVisible(true);
      ImageView->SetEnabled(true);
    }
  } else {
    picture->OnSetName(u"");
    ImageView->SetVisible(false);
    ImageView->SetEnabled(false);
  }
}

// ---- end of the job --------------------------------------------------------------------

void OperationWithJob::JobEnd() {
  auto dev = Application::Device();
  // System output function 6 is pulsed on NG and function 5 on OK. JobEnd arms no tick, so the
  // chain stops until JobResultTimerProc.
  PulseSysOut(JobNg ? 6 : 5);
  ImageView->OnSetPrintStepResult(-1);
  if (JobNg)
    dev->SoundNg();
  else
    dev->SoundOk();
  FasteningPanel->OnSetSign(-1);
  // The result display gets 0 for NG and 1 for OK; JobResultTimerProc clears it with -1.
  OnSetDisplayJobResult(JobNg ? 0 : 1);
  if (TrayReady(false)) dev->BstWrite(BST_REG_SOCKET, 0);
}

void OperationWithJob::JobResultTimerProc(Core::Object*) {
  JobResultTimer->SetEnabled(false);
  OnSetDisplayJobResult(-1);
  if (Jdx < 0) return;
  auto dev = Application::Device();
  // Auto restart puts Sdx at -1 and arms a tick, which clears the job's counts and starts step 0
  // again.
  if (dev->OnGetAutoRestartJob()) {
    dev->OutputOffAll();
    StepRestart = false;
    Sdx = -1;
    ArmNextStep();
    return;
  }
  JobRelease(1);
  // Index 7 matches function 7, as in PulseSysOut. It is set low then high with no timer, so it
  // stays high.
  if (OutFuncCount[7] >= 1) {
    dev->SetSysOutLevel(7, 0);
    dev->SetSysOutLevel(7, 1);
  }
}

// ---- skip, reset step, reset job -----------------------------------------------------

void OperationWithJob::NextStep() {
  // Skips the current step. Skipping a fastening step pulses function 4 and makes the job NG. The
  // armed tick then advances Sdx to the next step or ends the job.
  if (Jdx < 0 || StepsLen <= 0) return;
  JobRelease(0);
  if (StepType == kFastening) {
    PulseSysOut(4);
    JobNg = 1;
  }
  ArmNextStep();
  ImageView->ClearCircle();
}

void OperationWithJob::ResetStepProc() {
  if (Jdx < 0 || StepsLen <= 0) return;
  // A reset counts as NG when a fastening step already had a screw done or an input step had seen
  // an edge.
  if ((StepType == kFastening && ScrewDone >= 1) || (StepType == kInput && EdgeInputsLeft != EdgeInputsAtStart))
    JobNg = 1;
  if (StepType == kDelay) DelayEffect->SetEnabled(false);
  if (StepType == kFastening) {
    // The step is fastened again: its screws leave the job's count.
    JobScrewDone = std::max(0, JobScrewDone - ScrewDone);
    ScrewDone = 0;
  }
  JobRelease(0);
  if (Sdx >= 0) StepRestart = true;
  // Sdx moves back one, so the next tick runs the same step again: Sdx 2 becomes 1 and the tick
  // runs 2. From step 0, StepRestart keeps the job's counts when Sdx passes -1.
  Sdx = std::clamp(Sdx == -1 ? -1 : Sdx - 1, -1, StepsLen - 1);
  ArmNextStep();
}

void OperationWithJob::ResetJobProc() {
  // Resetting the job sets Sdx to -1 without StepRestart, so the next tick clears the job's counts
  // and starts at step 0. With no steps, nothing is armed.
  if (Jdx < 0) return;
  JobRelease(0);
  StepRestart = false;
  if (StepsLen > 0) {
    Sdx = -1;
    StepWaits = 0;
    ArmNextStep();
  }
}

}  // namespace Page

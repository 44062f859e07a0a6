// What reaches the job-mode operation screen from outside: fastening results,
// tool table changes, digital inputs, barcodes, the tray and the emergency
// lock; and the screws skipped or taken back.
#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/unit/fit_text.hpp"
#include "native/bst.h"
#include "native/result_status.h"

namespace Page {

// ---- fastening results -------------------------------------------------------------

namespace {

// Values passed to ImageView->PaintCircle for a screw judged OK and for one judged NG.
constexpr int kCircleOk = 2, kCircleNg = 3;

// Scales a value kept in hundredths to units, so 1250 becomes 12.50 and -5 becomes -0.05.
Core::String Hundredths(int32_t v) { return Core::FromFloat(v / 100.0, 2); }

}  // namespace

// True only when a job is loaded, the running step is a fastening step (type 0) still waiting for
// screws, and tdx is that step's tool. A tdx of -1 never matches, so callers may pass StepTdx
// without checking it first.
bool OperationWithJob::IsDue(int32_t tdx) const {
  return tdx >= 0 && tdx == StepTdx && Jdx >= 0 && StepType == 0 && StepWaits;
}

// Wraps the device's unit index into 0..6 with (x % 7 + 7) % 7, so any value picks an entry of
// kTorqueUnits. For example, -1 gives 6 and 9 gives 2.
Core::String OperationWithJob::TorqueUnitName(int32_t tdx) const {
  return kTorqueUnits[(size_t)((Application::Device()->GetTorqueUnit_ByTdx(tdx) % 7 + 7) % 7)];
}

// Every result is acknowledged and logged first; only the due tool's are judged.
void OperationWithJob::FastenEventProc(Core::Object*) {
  // The handler's Context carries the event's payload. A payload of any other type ends the
  // handler without effect.
  auto data = std::dynamic_pointer_cast<Unit::TdxData>(FastenHandler->Context);
  if (!data) return;
  int32_t t = data->Tdx;
  // Results sees the event first. A true return means the pending-result glue used the event
  // itself, and the screen does nothing more.
  if (Results->FastenEventProc(t)) return;  // a stored result being fetched
  bool loaded = Jdx >= 0;
  // The result is tagged with the running job and step, or with -1 for both while no job is
  // loaded. A null result ends the handler.
  auto r = Results->TakeResult(t, loaded ? Jdx : -1, loaded ? Sdx : -1, 0);
  if (!r) return;
  bool stays = true;
  // The due tool's results are judged. A barcode from another tool may release the job. Any other
  // result only plays the policy's sound.
  if (IsDue(t))
    stays = JudgeResult(r);
  else if (FetStatus(r->ResultStatus) == FetStatus::Barcode)
    stays = !BarcodeProc(r->Barcode, false, false);
  else
    Play(policy_.etcSound);
  // When the job was released, the backlog is left untouched. Otherwise each result counts one off
  // BacklogLeft, the number of stored results that TakeBackDueTool expects.
  if (!stays || BacklogLeft < 1) return;
  // The due tool's stored results are in: its screw count is the step's again.
  if (--BacklogLeft == 0 && IsDue(StepTdx)) Application::Device()->SetScrewCnt(StepTdx, StepScrews - ScrewDone);
}

// Returns false only in the barcode branch with mode 1, where the job has been released and
// another one searched for. Every other path keeps the job.
bool OperationWithJob::JudgeResult(const Core::Ref<Unit::FastenEventData>& r) {
  auto dev = Application::Device();
  auto& p = *FasteningPanel;
  auto status = FetStatus(r->ResultStatus);
  // OK and NG both record LastScrewNo, so that a later Undo can be checked against the screw
  // number that follows it.
  if (status == FetStatus::Ok || status == FetStatus::Ng) {
    LastScrewNo = r->ScrewNo;
    bool ok = status == FetStatus::Ok;
    if (!ok) {
      dev->SoundNg();
      // An NG marks the current slot not OK but leaves ScrewDone as it is, so the same screw must
      // be fastened again.
      MarkScrew(ScrewDone, 0);
      p.OnSetSign(2);
      p.ShowTorque(1, Hundredths(r->Ctorque), Hundredths(r->Ttorque), TorqueUnitName(StepTdx));
      Core::String text;
      // errorText may be null in the policy. In that case the text stays empty.
      if (policy_.errorText) text = policy_.errorText(dev->GetToolType_ByTdx(StepTdx), r->Error);
      // A code the tool's map does not explain shows alone, without a dangling colon.
      Core::String code = u"E" + Core::FromInt(r->Error);
      // For example, error 12 shows "E12" when no text is found, and "E12 : " followed by the text
      // when one is found.
      p.ErrorText->SetString(text.empty() ? code : code + u" : " + text);
      // A long description takes a smaller face before it is cut.
      Unit::FitFace(*p.ErrorText, {Resources::FontN25(), Resources::FontN22(), Resources::FontN19()});
      if (StepHasImage) ImageView->PaintCircle(ImageView->Cdx, kCircleNg, true);
      // NG pulses output function 2. OK pulses 1, and the end of the step pulses 3 or 4.
      PulseSysOut(2);
    } else {
      dev->SoundOk();
      // The slot is marked before the counters rise, so it is the screw just fastened. For
      // example, the third OK marks slot 2 and makes ScrewDone 3.
      MarkScrew(ScrewDone, 1);
      ScrewDone++;
      JobScrewDone++;
      p.OnSetSign(1);
      p.ShowTorque(0, Hundredths(r->Ctorque), Hundredths(r->Ttorque), TorqueUnitName(StepTdx));
      p.ErrorText->SetString(u"");
      if (StepHasImage) {
        ImageView->PaintCircle(ImageView->Cdx, kCircleOk, true);
        // The cursor moves to the next circle only while screws remain and the index is below the
        // view's kCircles. Otherwise it stays where it was.
        if (ScrewDone < StepScrews && ScrewDone < OperationImageView::kCircles) ImageView->OnSetCdx(ScrewDone);
      }
      PulseSysOut(1);
      CheckFastenSequence();
    }
    ShowScrewCounter();
    // The step ends when the count reaches StepScrews: output 4 when StepNg is set, else 3. All
    // tools are then locked, and StepWaits is cleared so that IsDue turns false and later results
    // are no longer judged. The next tick is armed.
    if (ScrewDone == StepScrews) {
      PulseSysOut(StepNg ? 4 : 3);
      dev->ToolLockAll();
      ImageView->ClearCircle();
      StepWaits = 0;
      ArmNextStep();
    }
    return true;
  }
  // Every status other than OK and NG plays the policy's other sound before it is handled.
  Play(policy_.etcSound);
  if (status == FetStatus::Undo) {
    // Only the undo of the screw counted last; nothing to undo leaves the counts at 0.
    if (ScrewDone <= 0 || r->ScrewNo != LastScrewNo + 1) return true;
    LastScrewNo = r->ScrewNo;
    ScrewDone--;
    // JobScrewDone is clamped at 0, so an undo never drives the job counter negative.
    JobScrewDone = std::max(0, JobScrewDone - 1);
    if (StepHasImage) {
      ImageView->PaintCircle(ImageView->Cdx, 1, false);
      if (ScrewDone < StepScrews && ScrewDone < OperationImageView::kCircles) ImageView->OnSetCdx(ScrewDone);
    }
    ShowScrewCounter();
    return true;
  }
  if (status == FetStatus::Barcode) {
    // Without barcodeReplacesJob the mode is 0, and the code is only shown. Mode 1 releases the
    // job and looks up the code. Any other mode leaves everything as it is.
    int32_t mode = policy_.barcodeReplacesJob ? dev->OnGetBarcodeScanJobRunning() : 0;
    if (mode == 0) {
      p.BarcodeText->SetString(Views::Literal(r->Barcode));
    } else if (mode == 1) {
      JobRelease(1);
      SearchJobBarcode(r->Barcode, false);
      return false;
    }
    return true;
  }
  // Any other status clears the sign and the error text.
  p.OnSetSign(-1);
  p.ErrorText->SetString(u"");
  return true;
}

// Does nothing unless the step's tool is due. It sends the step's preset (Preset + 1 on the tool's
// side) and the screws left; for example, 5 screws with 2 done sets 3.
void OperationWithJob::RestoreDueTool() {
  if (!IsDue(StepTdx)) return;
  auto dev = Application::Device();
  auto data = dev->GetFastenData(Sdx);
  int32_t target = dev->GetTorqueValue_ByPreset(StepTdx, data->Preset);
  // A target of 0 for the preset shows no torque at all instead of " 0.00" against 0.00.
  if (target != 0)
    FasteningPanel->ShowTorque(2, u" 0.00", Hundredths(target), TorqueUnitName(StepTdx));
  else
    FasteningPanel->ShowNoTorque();
  dev->SetToolPreset(StepTdx, data->Preset + 1);
  dev->SetScrewCnt(StepTdx, StepScrews - ScrewDone);
  // With the tray on, a forced alarm lets the tray's event decide the unlock. Without it, every
  // tool but the due one is locked.
  if (dev->OnGetBitSocketTray())
    dev->SetBstAlarmForce();  // the tray's event unlocks it
  else
    dev->ToolLockExceptTdx(StepTdx);
}

void OperationWithJob::ReleaseTool(int32_t tdx) {
  // Auto lock is set on every released tool. Only the due tool also gets its preset and count
  // back.
  Application::Device()->SetAutoLock(tdx, 1);
  if (IsDue(tdx)) RestoreDueTool();
}

// Also while an earlier take-back still expects results: a connect reported
// again meanwhile must not leave the rest on the tool.
bool OperationWithJob::TakeBackDueTool(int32_t tdx) {
  // Refuses when the tool is not due, when tdx lies outside DisconnFlag's 8 entries, or when
  // neither a lost connection was flagged nor a backlog is still pending.
  if (!IsDue(tdx) || tdx >= int32_t(DisconnFlag.size()) || (!DisconnFlag[(size_t)tdx] && BacklogLeft < 1))
    return false;
  auto dev = Application::Device();
  // The stored count moves from the device's table into BacklogLeft, which FastenEventProc counts
  // down. The device's entry is zeroed so the results are not taken twice.
  BacklogLeft = dev->PendingResults[(size_t)tdx];
  dev->PendingResults[(size_t)tdx] = 0;
  dev->SetToolPreset(tdx, dev->GetFastenData(Sdx)->Preset + 1);
  if (dev->OnGetBitSocketTray())
    dev->SetBstAlarmForce();
  else
    dev->ToolLockExceptTdx(tdx);
  // Stored results delivered: they are judged as results of the step.
  dev->EnableDataBackup(tdx, 0);
  return true;
}

// Connection changes of the registered tools.
void OperationWithJob::UpdateRegtoolsProc(Core::Object*) {
  // A payload that is not an EwEventRegtool, or a tool index outside DisconnFlag, is ignored.
  auto data = std::dynamic_pointer_cast<Unit::EwEventRegtool>(RegtoolsHandler->Context);
  if (!data) return;
  int32_t t = data->Tdx, state = data->State;
  if (t < 0 || t >= int32_t(DisconnFlag.size())) return;
  auto dev = Application::Device();
  // State 3 is the branch that locks the tool, closes the lost-connection pop-up and brings back
  // or takes over its stored results.
  if (state == 3) {
    dev->SetAutoLock(t, 1);
    dev->SetToolLock(t, 1);
    // The tool's count of stored results decides below whether a take-back is tried at all.
    int32_t count = dev->GetNoPendingEvent(t);
    DismissDialog1();
    if (dev->OnGetBackupManager()) {
      Results->ToolConnected(t);
    } else if (count > 0 && TakeBackDueTool(t)) {
    } else {
      // Stored results stay on the tool; live ones come.
      if (IsDue(t)) RestoreDueTool();
      // The stored count is dropped, and mode 1 asks for live results only.
      dev->PendingResults[(size_t)t] = 0;
      dev->EnableDataBackup(t, 1);
    }
    // The flag is cleared only after TakeBackDueTool has read it.
    DisconnFlag[(size_t)t] = 0;
    return;
  }
  // States 1 and 4 change nothing. Every other state is treated as a loss.
  if (state == 1 || state == 4) return;
  // While Results reports its manager open, the loss goes to it and no pop-up is shown.
  if (Results->ManagerOpen()) {
    Results->ToolLost(t);
    return;
  }
  // Only the due tool's loss is flagged and announced. Losses of other tools are otherwise
  // ignored.
  if (!IsDue(t)) return;
  DisconnFlag[(size_t)t] = 1;
  FasteningPanel->ShowNoTorque();
  OpenDialog1(u"Message", u"The connection was lost.\n\n" + Views::Literal(dev->GetTdxToolName(t)));
}

// The backup data manager opens 100 ms after entry (the glue's own timer).
void OperationWithJob::OnTimer(Core::Object*) {
  // The timer is one-shot: it is disabled before control passes to Results.
  BackupTimer->SetEnabled(false);
  Results->OnTimer(nullptr);
}

void OperationWithJob::NextScrewProc() {
  // Acts only while a job with steps runs a fastening step that still has screws left.
  if (Jdx < 0 || StepsLen <= 0 || StepType != 0 || ScrewDone >= StepScrews) return;
  // A skipped screw counts as done but is marked not OK.
  MarkScrew(ScrewDone, 0);
  ScrewDone++;
  JobScrewDone++;
  ShowScrewCounter();
  // The last skip moves straight to the next step, so the tool's screw count is not updated.
  if (ScrewDone == StepScrews) {
    NextStep();
    return;
  }
  auto dev = Application::Device();
  if (StepTdx >= 0) dev->SetScrewCnt(StepTdx, StepScrews - ScrewDone);
  if (StepHasImage) ImageView->NextScrew();
}

void OperationWithJob::BackScrewProc() {
  if (Jdx < 0 || StepsLen <= 0 || StepType != 0 || ScrewDone <= 0) return;
  ScrewDone--;
  JobScrewDone = std::max(0, JobScrewDone - 1);
  // Keeps LastScrewNo moving with the count, as an accepted Undo does in JudgeResult.
  LastScrewNo++;
  ShowScrewCounter();
  auto dev = Application::Device();
  if (StepTdx >= 0) dev->SetScrewCnt(StepTdx, StepScrews - ScrewDone);
  if (StepHasImage) ImageView->PrevScrew();
  // A screw past the result table counts as taken back from OK.
  if (ScrewDone >= kScrewResults || ScrewResultAt(ScrewDone) == 1) {
    StepNg = 1;
    JobNg = 1;
  }
  // The slot is reset to not OK afterwards, so the screw can be fastened again.
  MarkScrew(ScrewDone, 0);
}

// ---- inputs ------------------------------------------------------------------------------

void OperationWithJob::OnInput(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::IoEventData>(h->Context) : nullptr;
  // Only inputs 0..15 are handled, matching the 16 input handlers.
  if (!data || data->No < 0 || data->No > 15) return;
  // Function 0 sends the input to the input step's logic. Any other value is a system function.
  int32_t func = Application::Device()->GetSysInputFunc(data->No);
  if (func == 0)
    LogicalInProc(data->No, data->Level);
  else
    SysInputProc(data->No, func, data->Level);
}

// Inputs with a system function (job selection, skip, back, resets, next and
// previous job): no confirmation, no password.
void OperationWithJob::SysInputProc(int32_t no, int32_t func, int32_t level) {
  auto dev = Application::Device();
  // Functions 1..8 select jobs. With selection type 0 they form a binary code that is read later.
  // Otherwise a rising input loads job func - 1; for example, function 3 loads job 2.
  if (func >= 1 && func <= 8) {
    if (dev->OnGetJobSelType() == 0) {
      // Several inputs rarely change at once: the code is read once it held.
      JobSelTimer->SetEnabled(false);
      JobSelTimer->SetEnabled(true);
    } else if (level == 1) {
      JobLoadByEvent(func - 1);
    }
    return;
  }
  // The remaining functions act on level 1 only.
  if (level != 1) return;
  bool steps = Jdx >= 0 && StepsLen > 0;
  switch (func) {
    case 9:
      if (steps) Skip(true);
      break;
    case 10:
      if (steps && StepType == 0) BackScrewProc();
      break;
    case 11:
      if (steps) ResetStepProc();
      break;
    case 12: ResetJobProc(); break;
    case 13:
      // With no job loaded (Jdx -1), function 13 loads job 0. Function 14 needs Jdx of 1 or more.
      if (Jdx + 1 < dev->GetJobsLen()) JobLoad(Jdx + 1);
      break;
    case 14:
      if (Jdx >= 1) JobLoad(Jdx - 1);
      break;
    default: break;
  }
  (void)no;
}

void OperationWithJob::JobSelTimerProc(Core::Object*) {
  JobSelTimer->SetEnabled(false);
  auto dev = Application::Device();
  if (dev->OnGetJobSelType() != 0) return;
  // Each active input with function g sets bit g - 1. For example, functions 1 and 3 active give
  // code 5, which loads job 4.
  int32_t code = 0;
  for (int32_t j = 0; j < 16; j++) {
    int32_t g = dev->GetSysInputFunc(j);
    if (g >= 1 && g <= 8 && dev->GetInputStatus(j) != 0) code |= 1 << (g - 1);
  }
  // A code that came back to the one in use within the settling time changed nothing.
  if (code == JobSelCode) return;
  JobSelCode = code;
  JobLoadByEvent(code - 1);
}

// ---- barcodes, tools, tray, emergency lock ------------------------------------------

void OperationWithJob::onBarcodeEvent(Core::Object*) {
  auto data = std::dynamic_pointer_cast<Unit::BarcodeData>(BarcodeHandler->Context);
  if (data) BarcodeProc(data->Code, true, false);
}

namespace {

// Characters from..to (1-based, inclusive) of a and b are equal; a code
// shorter than to never matches.
bool RangeEqual(const Core::String& a, const Core::String& b, int32_t from, int32_t to) {
  // Positions are 1-based and inclusive. For example, from 3 to 5 compares 3 characters starting
  // at index 2 of both strings.
  if (from < 1 || to < from || int32_t(a.size()) < to || int32_t(b.size()) < to) return false;
  return a.compare((size_t)from - 1, (size_t)(to - from + 1), b, (size_t)from - 1, (size_t)(to - from + 1)) == 0;
}

}  // namespace

bool OperationWithJob::BarcodeProc(const Core::String& code, bool scanner, bool dueTool) {
  auto dev = Application::Device();
  // The sound plays for every code, including codes that are then ignored.
  Play(policy_.etcSound);
  auto debug = [&](const Core::String& line) {
    if (dev->OnGetDebugFlagBarcode()) dev->DebugWrite(1, line);
  };
  // With no job loaded, every code is used to look up a job.
  if (Jdx < 0) {
    if (scanner) debug(u"ew receive barcode event " + code);
    SearchJobBarcode(code, scanner);
    return false;
  }
  // During a delay step of Kind 2, every code from outside the due tool is consumed here. It is
  // never shown and never changes the job, and only a match ends the wait. A Range of 0 compares
  // the whole code.
  if (!dueTool && StepType == 3) {
    auto d = dev->GetDelayData(Sdx);
    if (d->Kind == 2) {
      bool match = d->Range == 0 ? code == d->Code : RangeEqual(code, d->Code, d->From, d->To);
      // StepWaits guards against arming the next step twice for repeated matches.
      if (match && StepWaits) {
        StepWaits = 0;
        ArmNextStep();
      }
      return false;
    }
  }
  // Mode 1 releases the job and searches for the code's job. It returns true so that
  // FastenEventProc skips the backlog count.
  int32_t mode = policy_.barcodeReplacesJob ? dev->OnGetBarcodeScanJobRunning() : 0;
  if (mode == 0) {
    FasteningPanel->BarcodeText->SetString(Views::Literal(code));
  } else if (mode == 1) {
    JobRelease(1);
    if (scanner) debug(u"ew receive barcode event " + code);
    SearchJobBarcode(code, scanner);
    return true;
  }
  return false;
}

void OperationWithJob::SearchJobBarcode(const Core::String& code, bool) {
  auto dev = Application::Device();
  constexpr int32_t kJobTable = 8;
  int32_t n = dev->BarcodeGetLen(kJobTable);
  // Entries are checked in table order, and the first match wins. An entry with Area 0 compares
  // the whole code.
  for (int32_t i = 0; i < n; i++) {
    auto e = dev->UpdateCurrBarcode(kJobTable, i);
    if (!e) continue;
    bool match = e->Area == 0 ? e->Code == code : RangeEqual(code, e->Code, e->From, e->To);
    if (!match) continue;
    bool debug = dev->OnGetDebugFlagBarcode();
    Core::String job = e->JobName;
    if (debug)
      dev->DebugWrite(1, u"code search success, " + Core::FromInt(i) + u"/" + Core::FromInt(n) + u", " + job);
    int32_t jdx = dev->FindJdxByName(job);
    if (debug) dev->DebugWrite(1, u"job search result , " + Core::FromInt(jdx));
    JobLoadByEvent(jdx);
    return;
  }
  // Reached only when no entry matched. The banner then shows the code that was not found.
  PresentBcodeDisp(u"Job not found\n" + code);
}

void OperationWithJob::PresentBcodeDisp(const Core::String& text) {
  // The banner is created on first use and reused afterwards.
  if (!BcodeDisp) BcodeDisp = Core::New<Unit::BcodeDisp>();
  BcodeDisp->Show(*this, text);
}

void OperationWithJob::DismissBcodeDisp() {
  if (BcodeDisp) BcodeDisp->Dismiss();
}

void OperationWithJob::onDisconnFlagEvent(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::DisconnFlagData>(h->Context) : nullptr;
  // Flags are kept for tool indices 0..7 only. Any other index is ignored.
  if (data && data->Tdx >= 0 && data->Tdx < int32_t(DisconnFlag.size()))
    DisconnFlag[(size_t)data->Tdx] = (uint8_t)data->Flag;
}

namespace {
const char16_t* const kSlaveWarning = u"In With job mode,\nBST should operate in Slave mode";
}  // namespace

void OperationWithJob::BstTimerProc(Core::Object*) {
  BstTimer->SetEnabled(false);
  auto dev = Application::Device();
  // The tool-name check runs only with trayOwnHotplug and the tray setting on.
  if (policy_.trayOwnHotplug && dev->OnGetBitSocketTray() && dev->FindRegTdxByName(dev->GetBstToolName()) < 0)
    OpenDialog1(u"Warning", u"The tool specified in BST could not be found.");
  // OperationMode 1 is the mode the warning text objects to.
  if (TrayReady(false) && dev->GetBstData()->OperationMode == 1) OpenDialog2(u"Warning", kSlaveWarning);
}

void OperationWithJob::OnBstEvent(Core::Object*) {
  auto dev = Application::Device();
  auto ev = std::dynamic_pointer_cast<Unit::BstEvent>(BstHandler->Context);
  if (!ev || !dev->OnGetBitSocketTray()) return;
  // Tools are locked or released only during a fastening step, and only while the tray is both
  // connected and communicating.
  if (Jdx >= 0 && StepType == 0 && dev->IsBstConnect() && dev->IsBstComm()) {
    if (ev->OperationMode == 1) {
      TrayLock();
    } else if (ev->OperationMode == 0) {
      // Bit value 4 of Changed forces an alarm. Bit value 2 locks the tools on a non-zero alarm,
      // and releases the due tool when the alarm clears.
      if (ev->Changed & 4) dev->SetBstAlarmForce();
      if (ev->Changed & 2) {
        if (ev->Alarm != 0)
          TrayLock();
        else if (IsDue(StepTdx))
          dev->ToolLockExceptTdx(StepTdx);
      }
    }
  }
  // This warning shows even when no job is loaded.
  if ((ev->Changed & 4) && ev->OperationMode == 1) OpenDialog1(u"Warning", kSlaveWarning);
}

void OperationWithJob::OnBstCommFail(Core::Object*) {
  auto dev = Application::Device();
  auto ev = std::dynamic_pointer_cast<Unit::BstHotplug>(BstCommFailHandler->Context);
  // A non-zero State of a communication failure locks the tools, as TrayLock's policy chooses.
  if (ev && ev->State && dev->OnGetBitSocketTray()) TrayLock();
}

// The tray arriving in slave mode gets the running step's socket; leaving, or
// arriving in master mode, as the tray's events would.
void OperationWithJob::OnBstHotplug(Core::Object*) {
  auto dev = Application::Device();
  auto ev = std::dynamic_pointer_cast<Unit::BstHotplug>(BstHotplugHandler->Context);
  if (!ev || !dev->OnGetBitSocketTray()) return;
  // State 0 locks every tool, whatever the tray's mode.
  if (ev->State == 0) {
    dev->ToolLockAll();
    return;
  }
  if (!dev->IsBstComm()) return;
  auto tray = dev->GetBstData();
  if (tray->OperationMode == 1) {
    OpenDialog1(u"Warning", kSlaveWarning);
    return;
  }
  if (tray->OperationMode != 0) return;
  if (Jdx >= 0 && StepType == 0) {
    int32_t preset = dev->GetFastenData(Sdx)->Preset;
    // The socket register gets Preset + 1 when the preset is below NoSocket, else 0. For example,
    // preset 2 with 4 sockets writes 3, and preset 5 writes 0.
    dev->BstWrite(BST_REG_SOCKET, preset < tray->NoSocket ? preset + 1 : 0);
    dev->SetBstAlarmForce();
  } else {
    dev->BstWrite(BST_REG_SOCKET, 0);
  }
}

void OperationWithJob::TrayLock() {
  auto dev = Application::Device();
  // With trayLocksAll off, only the step's tool is locked, and only when a step tool is set.
  if (policy_.trayLocksAll)
    dev->ToolLockAll();
  else if (StepTdx >= 0)
    dev->SetToolLock(StepTdx, 1);
}

void OperationWithJob::EmergencyLockProc(Core::Object*) {
  auto dev = Application::Device();
  // Returns while EmergencyLock is set or the manager is open. Otherwise it gives the due tool
  // back in the same way RestoreDueTool does.
  if (dev->EmergencyLock || Results->ManagerOpen()) return;
  if (dev->OnGetBitSocketTray())
    dev->SetBstAlarmForce();  // the tray's event unlocks the due tool
  else if (IsDue(StepTdx))
    dev->ToolLockExceptTdx(StepTdx);
}

}  // namespace Page

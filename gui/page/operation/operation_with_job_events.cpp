// What reaches the job-mode operation screen from outside: fastening results,
// tool table changes, digital inputs, barcodes, the tray and the emergency
// lock; and the screws skipped or taken back.
#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/page/operation/operation_with_job.hpp"

namespace Page {

// ---- fastening results -------------------------------------------------------------

// Results of the tools. Until they are judged here a result is not
// acknowledged (register 4016), so the tool keeps it and sends it again.
void OperationWithJob::FastenEventProc(Core::Object*) {}

// Connection changes of the registered tools.
void OperationWithJob::UpdateRegtoolsProc(Core::Object*) {}

// The pending-result backup on entry.
void OperationWithJob::OnTimer(Core::Object*) { BackupTimer->SetEnabled(false); }

void OperationWithJob::NextScrewProc() {
  if (Jdx < 0 || StepsLen <= 0 || StepType != 0 || ScrewDone >= StepScrews) return;
  MarkScrew(ScrewDone, 0);
  ScrewDone++;
  JobScrewDone++;
  ShowScrewCounter();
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
  MarkScrew(ScrewDone, 0);
}

// ---- inputs ------------------------------------------------------------------------------

void OperationWithJob::OnInput(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::IoEventData>(h->Context) : nullptr;
  if (!data || data->No < 0 || data->No > 15) return;
  int32_t func = Application::Device()->GetSysInputFunc(data->No);
  if (func == 0)
    LogicalInProc(data->No, data->Level);
  else
    SysInputProc(data->No, func, data->Level);
}

// Inputs with a system function (job selection, skip, back, resets, next and
// previous job).
void OperationWithJob::SysInputProc(int32_t, int32_t, int32_t) {}

// ---- barcodes, tools, tray, emergency lock ------------------------------------------

void OperationWithJob::onBarcodeEvent(Core::Object*) {}

void OperationWithJob::onDisconnFlagEvent(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::DisconnFlagData>(h->Context) : nullptr;
  if (data && data->Tdx >= 0 && data->Tdx < int32_t(DisconnFlag.size()))
    DisconnFlag[(size_t)data->Tdx] = (uint8_t)data->Flag;
}

void OperationWithJob::BstTimerProc(Core::Object*) {
  BstTimer->SetEnabled(false);
  if (TrayReady(false) && Application::Device()->GetBstData()->OperationMode == 1)
    OpenDialog2(u"Warning", u"In With job mode,\nBST should operate in Slave mode");
}

void OperationWithJob::OnBstEvent(Core::Object*) {}

void OperationWithJob::OnBstCommFail(Core::Object*) {}

void OperationWithJob::EmergencyLockProc(Core::Object*) {}

}  // namespace Page

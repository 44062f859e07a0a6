/*
 * Fetches, logs and counts down the results tools stored while no screen took them, with per-tool
 * counts kept in the device's PendingResults vector. Entry clears or keeps those counts as the
 * Policy says and prepares each tool. If the backup setting is on and any tool still holds
 * results, it opens the BackupDataManager, either at once or after the one-shot BackupTimer. The
 * operator's OK queues chosen tools in inTransfer_ and releases the rest. Queued tools are fetched
 * one at a time: BackupTdx names the running tool, FastenEventProc counts each result down,
 * OnFetchCheck corrects a count that stalls, and ToolDone starts the next. PendingTotal sums what
 * queued tools still owe, and the manager closes once it reaches 0 after OK.
 */
#include "gui/unit/pending_results.hpp"

#include <algorithm>

#include "gui/application/device.hpp"

namespace Unit {

using Application::Device;

// Only zeroWhenClosed differs from the defaults, so a tool lost while the manager is closed keeps
// its count.
PendingResults::Policy PendingResults::WithJob() {
  Policy p;
  p.zeroWhenClosed = false;  // the job screen's own loss handling applies
  return p;
}

// Clears counts on every entry, looks at connected tools only, takes the barcode mode from the
// setting and treats states 1 and 4 as a loss; offMode 0 and locking on leave come from the
// defaults.
PendingResults::Policy PendingResults::WithoutJob() {
  Policy p;
  p.clearAlways = true;
  p.connectedOnly = true;
  p.barcodeFromSetting = true;
  p.busyIsLoss = true;
  return p;
}

// Same as WithoutJob except offMode 1, no lock on leave, and the caller decides whether the
// manager opens without the 100 ms wait.
PendingResults::Policy PendingResults::Management(bool openAtOnce) {
  Policy p;
  p.clearAlways = true;
  p.connectedOnly = true;
  p.offMode = 1;
  p.openAtOnce = openAtOnce;
  p.barcodeFromSetting = true;
  p.lockOnLeave = false;
  p.busyIsLoss = true;
  return p;
}

// BackupTimer (100 ms) is stopped again by its own handler, so it fires once; FetchCheckTimer (500
// ms) is switched on only by StartTool.
void PendingResults::Init() {
  auto self = SelfAs<PendingResults>();
  BackupTimer = Core::New<Core::Timer>();
  BackupTimer->SetPeriod(100);
  BackupTimer->OnTrigger = Core::Slot(self, &PendingResults::OnTimer);
  FetchCheckTimer = Core::New<Core::Timer>();
  FetchCheckTimer->SetPeriod(500);
  FetchCheckTimer->OnTrigger = Core::Slot(self, &PendingResults::OnFetchCheck);
}

// host_ is held weakly: once the host group is gone, OpenBackupManager does nothing and
// DismissManager only ends the modal state. Call this before Entry.
void PendingResults::Setup(const Policy& p, Core::Group& host) {
  policy = p;
  host_ = host.SelfAs<Core::Group>();
}

// The lower of the registered-tool count and the vector size keeps Count in range inside the
// loops; for example 10 registered tools and 8 entries give 8.
int32_t PendingResults::Tools() {
  auto dev = Device();
  return std::min<int32_t>(dev->GetRegtoolsLen(), (int32_t)dev->PendingResults.size());
}

// Out of range, this returns spare_, which is reset to 0 on every such call, so a write through it
// changes no device count.
int32_t& PendingResults::Count(int32_t tdx) {
  auto& counts = Device()->PendingResults;
  if (tdx < 0 || tdx >= (int32_t)counts.size()) {
    spare_ = 0;
    return spare_;
  }
  return counts[(size_t)tdx];
}

// 1 only when the policy reads the barcode interface setting and that setting is nonzero;
// otherwise 0.
int32_t PendingResults::BarcodeMode() const {
  return policy.barcodeFromSetting && Device()->OnGetBarcodeIF() != 0 ? 1 : 0;
}

// The manager's Timer500ms is switched on by CloseBackupManager once a tool is queued and switched
// off by DismissManager.
bool PendingResults::Fetching() const { return BackupManagerPopup && BackupManagerPopup->Timer500ms->Enabled(); }

// ---- entry -------------------------------------------------------------------

void PendingResults::Entry() {
  // The transfer state below is left untouched while a manager exists.
  if (ManagerOpen()) return;  // a transfer being decided or running goes on
  auto dev = Device();
  bool on = dev->OnGetBackupManager();
  // With the setting on, or under clearAlways, the device's stored counts are cleared before the
  // tools are looked at.
  if (on || policy.clearAlways) dev->ClearNoPendingEvent();
  PendingTotal = 0;
  BackupTdx = -1;
  inTransfer_.fill(false);
  bool stored = false;
  int32_t n = Tools();
  for (int32_t t = 0; t < n; t++) {
    if (policy.connectedOnly && !dev->GetTdxToolConn(t)) continue;
    // With the setting on, a tool that still holds results gets neither PrepareTool nor a mode
    // here; the operator decides for it in the manager.
    if (on && dev->GetNoPendingEvent(t) > 0) {
      stored = true;  // left alone until the operator has chosen
      continue;
    }
    Call(PrepareTool, t);
    // Mode 1 with the setting on, otherwise the policy's offMode.
    dev->EnableDataBackup(t, on ? 1 : policy.offMode);
  }
  // No tool holds results, so no manager is opened.
  if (!stored) return;
  if (policy.openAtOnce)
    OpenBackupManager();
  else
    BackupTimer->SetEnabled(true);
}

// Stopped before opening, so the timer acts only once per start.
void PendingResults::OnTimer(Core::Object*) {
  BackupTimer->SetEnabled(false);
  OpenBackupManager();
}

// ---- the manager ---------------------------------------------------------------

void PendingResults::OpenBackupManager() {
  auto host = host_.lock();
  // Only one manager at a time, and none without a live host.
  if (ManagerOpen() || !host) return;
  auto self = SelfAs<PendingResults>();
  auto m = Core::New<BackupDataManager>();
  m->Scrim = Core::New<Unit::Scrim>();
  // Both buttons lead to CloseBackupManager, which tells them apart by sender.
  m->OkButton->OnActivate = Core::Slot(self, &PendingResults::CloseBackupManager);
  m->CancelButton->OnActivate = Core::Slot(self, &PendingResults::CloseBackupManager);
  // One list row per registered tool.
  m->List->SetNoOfItems(Device()->GetRegtoolsLen());
  // With Cancel hidden and disabled, OK alone is moved to the given bounds.
  if (CancelHidden && CancelHidden()) {
    m->CancelButton->SetVisible(false);
    m->CancelButton->SetEnabled(false);
    m->OkButton->SetBounds({375, 560, 525, 610});
  }
  // Stored before presenting, so ManagerOpen is already true for any event that arrives meanwhile.
  BackupManagerPopup = m;
  // The scrim goes first so it lies beneath; the manager is then presented together with it (true)
  // and made modal. DismissManager undoes this in reverse order.
  host->PresentDialog(m->Scrim);
  host->PresentDialog(m, nullptr, nullptr, true);
  m->BeginModal();
}

// The reference is cleared first so a nested call returns at once; stopping Timer500ms makes
// Fetching false.
void PendingResults::DismissManager() {
  auto m = BackupManagerPopup;
  if (!m) return;
  BackupManagerPopup = nullptr;
  m->Timer500ms->SetEnabled(false);
  m->EndModal();
  if (auto host = host_.lock()) {
    host->DismissDialog(m->Scrim);
    host->DismissDialog(m);
  }
}

void PendingResults::CloseBackupManager(Core::Object* sender) {
  auto m = BackupManagerPopup;
  if (!m) return;
  auto dev = Device();
  // Cancel: Leave stops the timers, ends backup on every tool and locks them if the policy says
  // so; then the screen's LeaveScreen hook runs.
  if (sender == m->CancelButton.get()) {
    dev->SoundTap();
    Leave();
    if (LeaveScreen) LeaveScreen();
    return;
  }
  // Other senders and a disabled OK are ignored, so a second tap before a new tool re-enables OK
  // does nothing.
  if (sender != m->OkButton.get() || !m->OkButton->Enabled()) return;
  dev->SoundTap();
  // Stays disabled until ToolConnected turns it on again for a tool that comes back while
  // fetching.
  m->OkButton->SetEnabled(false);
  // A second "OK" while fetching runs decides only for the rows that have no
  // progress bar yet (tools that came back meanwhile).
  bool running = Fetching();
  // Only the first OK starts the total from 0; a later OK adds to what is still running.
  if (!running) PendingTotal = 0;
  int32_t n = Tools();
  for (int32_t t = 0; t < n; t++) {
    auto row = m->Row(t);
    // Skipped: a tool without a row, one not connected, one with no stored results, or one already
    // showing progress during fetching.
    if (!row || !dev->GetTdxToolConn(t) || Count(t) <= 0 || (running && row->ProgressShown())) continue;
    row->ShowChoices(false);
    // A row whose PP_backup is 1 is queued with a progress bar from 0 to its count. Otherwise the
    // tool is released with mode 1 and its count set to 0.
    if (row->PP_backup == 1) {
      PendingTotal += Count(t);
      inTransfer_[(size_t)t] = true;
      row->ValueBar->SetRange(0, Count(t));
      row->ValueBar->SetCurrentValue(0);
      row->ShowProgress(true);
      // Only one tool is fetched at a time; the others wait for StartNext. For example, tools 0
      // and 2 holding 3 and 5, both chosen, give PendingTotal 8, with tool 0 started.
      if (BackupTdx < 0) StartTool(t);
    } else {
      Call(ReleaseTool, t);
      dev->EnableDataBackup(t, 1);
      Count(t) = 0;
      row->OnSetPP_no_data(0);
    }
  }
  // Nothing was queued, so the manager closes; otherwise the refresh timer runs and Fetching
  // becomes true.
  if (PendingTotal <= 0)
    DismissManager();
  else
    m->Timer500ms->SetEnabled(true);
}

// heard_ is cleared so that, if no result arrives before the first check 500 ms later, the tool is
// asked for its count. Backup mode 0 is set for this tool only.
void PendingResults::StartTool(int32_t tdx) {
  BackupTdx = tdx;
  heard_ = false;
  Device()->EnableDataBackup(tdx, 0);
  FetchCheckTimer->SetEnabled(true);
}

// The lowest queued index with a count left goes next; when none is left, the check timer stops
// and false is returned.
bool PendingResults::StartNext() {
  int32_t n = Tools();
  for (int32_t i = 0; i < n; i++)
    if (inTransfer_[(size_t)i] && Count(i) > 0) {
      StartTool(i);
      return true;
    }
  FetchCheckTimer->SetEnabled(false);
  return false;
}

// The next tool is started only when the finished one was the running one; if another tool is
// running, it carries on.
void PendingResults::ToolDone(int32_t tdx) {
  inTransfer_[(size_t)tdx] = false;
  if (BackupTdx == tdx) BackupTdx = -1;
  Call(ReleaseTool, tdx);
  if (BackupTdx < 0) StartNext();
}

// Closes only after an OK has been handled (OK disabled) and nothing remains; an OK enabled again
// for a returning tool keeps the manager open for the operator.
void PendingResults::CloseWhenDone() {
  if (PendingTotal <= 0 && ManagerOpen() && !BackupManagerPopup->OkButton->Enabled()) DismissManager();
}

// ---- results -------------------------------------------------------------------

void PendingResults::Dialog(int kind, const char16_t* title, const char16_t* message) {
  // Does nothing when the screen supplied no OpenDialog hook.
  if (OpenDialog) OpenDialog(kind, title, message);
}

Core::Ref<FastenEventData> PendingResults::TakeResult(int32_t tdx, int32_t jdx, int32_t sdx, int32_t barcodeMode) {
  auto dev = Device();
  auto data = dev->GetFastenEventData(tdx);
  // If logging is set to 1 and the micro SD path check returns nonzero, the setting is switched to
  // 0 and saved before the write.
  if (dev->OnGetLogPath() == 1 && dev->CheckFileDirExist(u"/dev/mmcblk1p1") != 0) {
    dev->OnSetLogPath(0);
    dev->SaveSetting();
    Dialog(1, u"Message", u"Micro SD does not exist.\nThe log location has been changed\nto internal automatically.");
  }
  // The result is written first and acknowledged afterwards, whatever the write returned; the
  // error pop-up comes only after the history refresh.
  int32_t rc = dev->WriteEventLog(jdx, sdx, tdx, data, barcodeMode);
  dev->AcknowledgeResult(tdx);  // kept: the tool may let it go
  if (RefreshHistory) RefreshHistory();
  if (rc != 0) Dialog(2, u"Error", u"Logging failed");
  return data;
}

bool PendingResults::FastenEventProc(int32_t tdx) {
  // Returning false leaves the result to the caller as a live one: an index outside the 8 slots or
  // a tool with no stored count.
  if (tdx < 0 || tdx >= (int32_t)inTransfer_.size() || Count(tdx) <= 0) return false;
  // Stored results are logged with job and step -1.
  TakeResult(tdx, -1, -1, BarcodeMode());
  Count(tdx) -= 1;
  if (tdx == BackupTdx) heard_ = true;
  if (auto row = ManagerOpen() ? BackupManagerPopup->Row(tdx) : nullptr)
    if (row->ProgressShown()) row->ValueBar->SetCurrentValue(row->ValueBar->CurrentValue() + 1);
  // Read before ToolDone clears it, so the last result of a queued tool still comes off
  // PendingTotal. For example, count 1: Count becomes 0, ToolDone runs, and the total still drops
  // by 1.
  bool counted = inTransfer_[(size_t)tdx];
  if (Count(tdx) == 0) ToolDone(tdx);
  if (counted) PendingTotal -= 1;
  CloseWhenDone();
  return true;
}

// The tool being fetched sent nothing since the last look: a result it sent
// again was recognised and not delivered a second time, so its count may be
// above what it still holds. Its own count (registers 2900/2901) includes
// every result not acknowledged yet, those on their way included, so the
// lower of the two is what may still come.
void PendingResults::OnFetchCheck(Core::Object*) {
  // With no tool running, the check has nothing to do and stops itself.
  int32_t t = BackupTdx;
  if (t < 0) {
    FetchCheckTimer->SetEnabled(false);
    return;
  }
  // A result came since the last look, so this round only re-arms the flag.
  if (heard_) {
    heard_ = false;
    return;
  }
  int32_t held = 0;
  // A failed read, or a tool holding at least the counted number, leaves the count as it is.
  if (Device()->ReadNoPendingEvent(t, held) != 0 || held >= Count(t)) return;
  // For example, count 5 with 3 held gives drop 2: the count becomes 3, the bar advances by 2, and
  // PendingTotal drops by 2 if the tool is queued.
  int32_t drop = Count(t) - held;
  Count(t) = held;
  if (auto row = ManagerOpen() ? BackupManagerPopup->Row(t) : nullptr)
    if (row->ProgressShown()) row->ValueBar->SetCurrentValue(row->ValueBar->CurrentValue() + drop);
  if (inTransfer_[(size_t)t]) PendingTotal -= drop;
  // An empty tool is finished just as if its last result had arrived.
  if (held == 0) ToolDone(t);
  CloseWhenDone();
}

// ---- tools coming and going ------------------------------------------------------

void PendingResults::UpdateRegtoolsProc(int32_t tdx, int32_t state) {
  // State 3 is a connection; any other state is a loss, except 1 and 4 when busyIsLoss is false
  // (for example, state 1 under WithJob is ignored).
  if (tdx < 0 || tdx >= (int32_t)inTransfer_.size()) return;
  if (state == 3)
    ToolConnected(tdx);
  else if (policy.busyIsLoss || (state != 1 && state != 4))
    ToolLost(tdx);
}

void PendingResults::ToolConnected(int32_t tdx) {
  auto dev = Device();
  // With the setting off, the tool is released and put in the policy's off mode whatever it holds.
  if (!dev->OnGetBackupManager()) {
    Call(ReleaseTool, tdx);
    dev->EnableDataBackup(tdx, policy.offMode);
    return;
  }
  int32_t count = dev->GetNoPendingEvent(tdx);
  // The tool's row is redrawn with its current count.
  if (ManagerOpen()) BackupManagerPopup->List->InvalidateItems(tdx, tdx);
  // Nothing stored: released with mode 1, the same as a tool the operator chose not to fetch.
  if (count <= 0) {
    Call(ReleaseTool, tdx);
    dev->EnableDataBackup(tdx, 1);
    return;
  }
  // The screen's TakeBack hook may claim the tool, and then nothing more happens here.
  if (TakeBack && TakeBack(tdx)) return;
  // Manager open but not fetching: the operator has not pressed OK yet, and the redrawn row is
  // enough.
  if (!ManagerOpen())
    OpenBackupManager();
  else if (Fetching())
    BackupManagerPopup->OkButton->SetEnabled(true);  // the operator decides for this tool
}

// Ignored with the setting off.
void PendingResults::ToolLost(int32_t tdx) {
  if (tdx < 0 || tdx >= (int32_t)inTransfer_.size() || !Device()->OnGetBackupManager()) return;
  if (!ManagerOpen()) {
    // Manager closed: the count is zeroed only if the policy says so.
    if (policy.zeroWhenClosed) Count(tdx) = 0;
    return;
  }
  auto m = BackupManagerPopup;
  // Only a queued tool's remaining count comes off PendingTotal.
  if (inTransfer_[(size_t)tdx] && Count(tdx) > 0) PendingTotal -= Count(tdx);
  inTransfer_[(size_t)tdx] = false;
  Count(tdx) = 0;
  m->List->InvalidateItems(tdx, tdx);
  // The running tool was lost: the next one starts, or, if none is left and OK was already
  // handled, the manager closes.
  if (BackupTdx == tdx) {
    BackupTdx = -1;
    if (!StartNext() && !m->OkButton->Enabled()) {
      DismissManager();
      return;
    }
  }
  auto dev = Device();
  // Remaining counts of connected tools only, with negative counts taken as 0; the manager closes
  // when they add up to 0.
  int32_t sum = 0, n = Tools();
  for (int32_t t = 0; t < n; t++)
    if (dev->GetTdxToolConn(t)) sum += std::max(0, Count(t));
  if (sum == 0) DismissManager();
}

// Every registered tool has backup disabled (GetRegtoolsLen, not Tools), and the tools are locked
// first if lockOnLeave is set.
void PendingResults::Leave() {
  BackupTimer->SetEnabled(false);
  DismissManager();
  FetchCheckTimer->SetEnabled(false);
  BackupTdx = -1;
  PendingTotal = 0;
  inTransfer_.fill(false);
  auto dev = Device();
  int32_t n = dev->GetRegtoolsLen();
  if (policy.lockOnLeave) dev->ToolLockAll();
  for (int32_t t = 0; t < n; t++) dev->DisableDataBackup(t);
}

}  // namespace Unit

// Results that tools stored while no screen took them: fetched, logged and
// counted down on screen entry and whenever a tool comes back, with the backup
// data manager letting the operator choose per tool (setting "backup manager").
//
// How a screen plugs it in:
//   Results = Core::New<Unit::PendingResults>();
//   Results->Setup(PendingResults::WithoutJob(), *this);   // or WithJob(), Management()
//   Results->ReleaseTool = [..](int32_t tdx) { ... };      // the screen's hooks below
//   Results->LeaveScreen = [..] { signal OnDismiss };
//   Results->Entry();                                      // on entry
// and from the screen's own handlers:
//   FastenEvent:          if (Results->FastenEventProc(tdx)) return;  // a stored result, handled
//                         ... the live result (TakeResult reads, logs and
//                         acknowledges it the same way) ...
//   UpdateRegtoolsEvent:  Results->UpdateRegtoolsProc(tdx, state);
//                         (the job screen calls ToolConnected, with the setting
//                         on only, and ToolLost itself around its own steps for
//                         the due tool; TakeBack keeps its DisconnFlag case)
//   leaving the screen:   Results->Leave();
// Everything runs in the GUI thread.
#pragma once

#include <array>
#include <functional>

#include "gui/application/carriers.hpp"
#include "gui/unit/backup_data_manager.hpp"

namespace Unit {

class PendingResults : public Core::Object {
 public:
  // What differs between the screens that take results.
  struct Policy {
    bool clearAlways = false;     // counts cleared on entry whatever the setting
    bool connectedOnly = false;   // entry handles connected tools only
    int32_t offMode = 0;          // EnableDataBackup mode with the setting off
    bool openAtOnce = false;      // no 100 ms wait before the manager opens
    bool barcodeFromSetting = false;  // log barcode mode from "barcode interface" (else 0)
    bool lockOnLeave = true;      // Cancel / Leave lock every tool (register 4001)
    bool busyIsLoss = false;      // states 1 and 4 count as the loss of a tool
    bool zeroWhenClosed = true;   // a tool lost while the manager is closed: count 0
  };
  static Policy WithJob();
  static Policy WithoutJob();
  // The job manager (openAtOnce false) and the barcode tables (true).
  static Policy Management(bool openAtOnce);

  void Init() override;
  // The policy and the group the manager is presented on (usually the screen).
  void Setup(const Policy& policy, Core::Group& host);

  // ---- hooks the owning screen supplies (any may stay empty) ----------------
  // A tool without stored results at entry or connect, before its mode is set
  // (job screen: auto lock 1; without-job: lock := emergency lock, auto lock 0).
  std::function<void(int32_t tdx)> PrepareTool;
  // A tool whose stored results are all fetched or cleared, or that connects
  // without any: release it for work (job screen: auto lock 1 and the due
  // tool's preset, screw count and unlock; without-job: auto lock 0, lock :=
  // emergency lock or the tray's alarm forced).
  std::function<void(int32_t tdx)> ReleaseTool;
  // "Cancel": every connection is off (and tools locked); the screen leaves.
  std::function<void()> LeaveScreen;
  // A result was logged.
  std::function<void()> RefreshHistory;
  // True while "Cancel" must not be offered (job screen: a job is loaded).
  std::function<bool()> CancelHidden;
  // A tool with stored results connects: true when the screen takes it back
  // itself (job screen: the due tool with its DisconnFlag set).
  std::function<bool(int32_t tdx)> TakeBack;
  // The screen's pop-ups: kind 1 "Message" (micro SD), kind 2 "Error" (logging).
  std::function<void(int kind, const Core::String& title, const Core::String& message)> OpenDialog;

  // ---- entry and the manager -------------------------------------------------
  // The entry check (nothing while the manager is open).
  void Entry();
  void OnTimer(Core::Object* sender);
  void OpenBackupManager();
  void CloseBackupManager(Core::Object* sender);
  // Ends the modal state and dismisses the manager and its scrim.
  void DismissManager();
  bool ManagerOpen() const { return BackupManagerPopup != nullptr; }
  // Stored results are being fetched (the manager's refresh timer runs).
  bool Fetching() const;

  // ---- events ------------------------------------------------------------------
  // A result of tdx: true when it was a stored one and has been handled here.
  bool FastenEventProc(int32_t tdx);
  // Dispatches a registered-tool event as the policy says.
  void UpdateRegtoolsProc(int32_t tdx, int32_t state);
  void ToolConnected(int32_t tdx);
  void ToolLost(int32_t tdx);
  // Leaving the screen: manager closed, tools locked (per policy), connections off.
  void Leave();

  // Reads and logs one result (job and step -1 for none), then acknowledges
  // it, with the micro SD check, the history refresh and "Logging failed".
  Core::Ref<FastenEventData> TakeResult(int32_t tdx, int32_t jdx, int32_t sdx, int32_t barcodeMode);
  // The barcode mode the policy logs with.
  int32_t BarcodeMode() const;

  Core::Ref<BackupDataManager> BackupManagerPopup;
  Core::Ref<Core::Timer> BackupTimer;  // 100 ms, one-shot: opens the manager
  // While a tool is being fetched: asks a tool that sent nothing for a while how
  // many it still holds (results it sends again are not delivered twice).
  Core::Ref<Core::Timer> FetchCheckTimer;
  int32_t PendingTotal = 0;
  int32_t BackupTdx = -1;
  Policy policy;

 private:
  void StartTool(int32_t tdx);
  // tdx's count reached 0: released, the next chosen tool started.
  void ToolDone(int32_t tdx);
  // The first tool with stored results and a shown progress bar, started.
  bool StartNext();
  void CloseWhenDone();
  void OnFetchCheck(Core::Object* sender);
  void Dialog(int kind, const char16_t* title, const char16_t* message);
  static void Call(const std::function<void(int32_t)>& hook, int32_t tdx) {
    if (hook) hook(tdx);
  }
  int32_t& Count(int32_t tdx);
  static int32_t Tools();
  Core::WeakRef<Core::Group> host_;
  // Tools whose stored results the operator chose to fetch (progress shown).
  std::array<bool, 8> inTransfer_{};
  bool heard_ = false;  // a result of BackupTdx came since the last check
  int32_t spare_ = 0;   // Count() of an index out of range
};

}  // namespace Unit

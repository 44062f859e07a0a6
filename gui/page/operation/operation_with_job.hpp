// The job-mode operation screen: runs the stored jobs step by step. It shows
// the loaded job's steps, one step panel at a time, the work picture with its
// screw circles and the results, and drives the tools and the digital outputs
// through the device object.
//
// Parts of it:
//   operation_with_job.cpp        layout, entry, job loading and release,
//                                 panels, pop-ups, buttons, leaving
//   operation_with_job_steps.cpp  the step sequencer: tick, step dispatch,
//                                 fastening step start, input, output, delay
//                                 and message steps, end of the job, skip,
//                                 reset step, reset job
//   operation_with_job_events.cpp fastening results, inputs, barcodes, tray,
//                                 emergency lock, screws skipped or taken back
#pragma once

#include <array>

#include "gui/page/operation/operation_delay.hpp"
#include "gui/page/operation/operation_fastening.hpp"
#include "gui/page/operation/operation_history.hpp"
#include "gui/page/operation/operation_image_view.hpp"
#include "gui/page/operation/operation_input.hpp"
#include "gui/page/operation/operation_msg.hpp"
#include "gui/page/operation/operation_output.hpp"
#include "gui/unit/bcode_disp.hpp"
#include "gui/unit/button_rect.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/password.hpp"
#include "gui/unit/pending_results.hpp"
#include "gui/unit/select_job.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/core/list.hpp"
#include "kit/effects/effects.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Unit {
class StepInputData;
class StepOutputData;
}  // namespace Unit

namespace Page {

class OperationWithJob : public Core::Group {
 public:
  using Sound = Unit::Sound;
  // What differs between the programs that run this screen; the one who
  // makes the screen passes it (the defaults are the current program's but
  // for the error texts, which come from its parameter maps).
  struct Policy {
    bool historyPanel = true;   // the "Log" button and the results history
    bool emergencyLock = true;  // the emergency-lock input releases the due tool
    // The text after "E<code> : " of an NG result; null: none.
    Core::String (*errorText)(int32_t modelType, int32_t code) = nullptr;
    // Where the screen does not play OK, NG or tap: other results, barcodes,
    // the end of a delay, closing the second pop-up.
    Sound etcSound = Sound::Etc;
    Sound popupSound = Sound::Etc;    // a message or error pop-up opens
    Sound refusedSound = Sound::Etc;  // a wrong password
    // The tray in master mode, its alarm or a lost tray lock every tool
    // (else only the step's tool).
    bool trayLocksAll = true;
    // The screen answers the tray's arrival and leaving itself, and warns
    // on entry when no registered tool has the tray's tool name.
    bool trayOwnHotplug = false;
    // A barcode while a job runs may release it for the job it names (by the
    // setting "barcode scan job running"); else it is shown only.
    bool barcodeReplacesJob = true;
    // With "backup manager" off, entry switches results on with this mode of
    // EnableDataBackup (0: stored ones first, 1: live ones only).
    int32_t backupOffMode = 0;
    // Wipes over the work image to the right and left ask "Back ?" and "Skip ?".
    bool imageWipes = false;
  };
  // The buttons' actions, asked for by a confirmation and then a password.
  // Skip and Back of a fastening step skip or take back one screw; OpenJob
  // opens the job selector (password) or loads the job picked there
  // (confirmation while another runs).
  enum class Action : uint8_t { Skip, Back, ResetStep, ResetJob, NextJob, PreviousJob, BackHome, OpenJob };

  OperationWithJob() = default;
  explicit OperationWithJob(const Policy& policy) : policy_(policy) {}
  void Init() override;
  const Policy& GetPolicy() const { return policy_; }

  // ---- properties ------------------------------------------------------------
  int32_t OnGetSdx() const { return Sdx; }
  void OnSetSdx(int32_t sdx) { Sdx = sdx; }
  bool OnGetFullScreenMode() const { return FullScreenMode; }
  void OnSetFullScreenMode(bool on);
  // -1 hidden, 0 "Job NG !!!", 1 "Job OK !!!" (both start JobResultTimer).
  void OnSetDisplayJobResult(int32_t value);

  // ---- job loading ---------------------------------------------------------------
  void JobLoad(int32_t jdx);
  void JobRelease(int32_t freeFlag);
  void JobLoadByEvent(int32_t jdx);
  void JobLoadByTab();
  void RefreshSteps();
  void OnLoadSteps(Core::Object* sender);
  void OnUpdate(Core::Object* sender);
  void OnScroll(Core::Object* sender);
  // Hides every step panel, then shows panel n: 0 fastening, 1 input, 2 output,
  // 3 delay, 4 message (another value: none).
  void SwitchDialog(int32_t panel);

  // ---- buttons -----------------------------------------------------------------------
  void OpenJobSlot(Core::Object* sender);
  void OnLogSlot(Core::Object* sender);
  void OffLogSlot(Core::Object* sender);
  void PrevJobSlot(Core::Object* sender);
  void NextJobSlot(Core::Object* sender);
  void FullScreen(Core::Object* sender);
  void BackHome(Core::Object* sender);
  void BackSlot(Core::Object* sender);
  void ResetJobSlot(Core::Object* sender);
  void ResetStepSlot(Core::Object* sender);
  void SkipSlot(Core::Object* sender);
  // Locks every tool, switches their event connections off, releases the job
  // and signals OnDismiss.
  void Leave();

  // ---- pop-ups ---------------------------------------------------------------------
  void OpenDialog1(const Core::String& title, const Core::String& text);
  void OpenDialog2(const Core::String& title, const Core::String& text);
  void CloseDialog1(Core::Object* sender);
  void CloseDialog2(Core::Object* sender);
  void DismissDialog1();
  void OpenSelectJob();
  void CloseSelectJob(Core::Object* sender);
  // Confirmation and password of an action (the question is the action's).
  void OpenConfirm(Action action);
  void CloseConfirm(Core::Object* sender);
  void OpenPassword(Action action);
  void PasswordHandler(Core::Object* sender);
  // The actions behind the buttons and inputs; byInput skips the password.
  void Skip(bool byInput);
  void NextScrew(bool byInput);
  void BackScrew(bool byInput);

  // ---- step sequencer (operation_with_job_steps.cpp) ---------------------------------
  void NextStepTimerProc(Core::Object* sender);
  void StepProc();
  void FasteningProc();
  void InputProc();
  void LogicalInProc(int32_t no, int32_t level);
  void OutputProc();
  void OutputTimerProc(Core::Object* sender);
  void DelayProc();
  void DelayEffectAnimate(Core::Object* sender);
  void DelayEffectFinish(Core::Object* sender);
  void MessageProc();
  void JobEnd();
  void JobResultTimerProc(Core::Object* sender);
  void NextStep();
  void ResetStepProc();
  void ResetJobProc();
  // Arms NextStepTimer: the next tick in 100 ms.
  void ArmNextStep();
  // A 100 ms pulse of output function f (1..8) when an output carries it.
  void PulseSysOut(int32_t f);
  void SysOutPulseTimerProc(Core::Object* sender);
  void DisableInputsAll();
  // The tray is in use, open, all its values valid (and in slave mode when asked).
  bool TrayReady(bool slaveOnly) const;
  // Shows the screw counter by the settings' count unit and direction.
  void ShowScrewCounter();

  // ---- fastening results (screw results kept inside ScrewResult) ---------------------
  void FastenEventProc(Core::Object* sender);
  void UpdateRegtoolsProc(Core::Object* sender);
  // Judges a live result of the due tool by its status; false when a barcode
  // it carried loaded another job.
  bool JudgeResult(const Core::Ref<Unit::FastenEventData>& r);
  // The registered tool of the running fastening step (tdx), if any.
  bool IsDue(int32_t tdx) const;
  // The due tool back at work: target, preset, remaining screws, unlocked
  // (through the tray when it is in use).
  void RestoreDueTool();
  // A tool released for work by the pending-result glue.
  void ReleaseTool(int32_t tdx);
  // The due tool came back with stored results after its connection was
  // lost: they arrive as results of the step.
  bool TakeBackDueTool(int32_t tdx);
  Core::String TorqueUnitName(int32_t tdx) const;
  void CheckFastenSequence();
  void ClearFastenResult();
  void ClearDisconnFlag();
  // Marks screw idx of the step OK (1) or not (0); an index outside the step's
  // table records a not-OK mark in ScrewResultLost.
  void MarkScrew(int32_t idx, uint8_t ok);
  uint8_t ScrewResultAt(int32_t idx) const;
  void NextScrewProc();
  void BackScrewProc();

  // ---- inputs, barcodes, tray, emergency lock -----------------------------------------
  void OnInput(Core::Object* sender);
  void SysInputProc(int32_t no, int32_t func, int32_t level);
  // Job selection by binary inputs, acted on once the code is settled.
  void JobSelTimerProc(Core::Object* sender);
  void onBarcodeEvent(Core::Object* sender);
  // A scanned code or one a tool sent (scanner: from the scanner; dueTool:
  // from the running step's tool). True when the running job was released.
  bool BarcodeProc(const Core::String& code, bool scanner, bool dueTool);
  // Loads the job the job barcode table gives for code, or shows "Job not found".
  void SearchJobBarcode(const Core::String& code, bool scanner);
  void PresentBcodeDisp(const Core::String& text);
  void DismissBcodeDisp();
  void onDisconnFlagEvent(Core::Object* sender);
  void OnBstEvent(Core::Object* sender);
  void OnBstCommFail(Core::Object* sender);
  void OnBstHotplug(Core::Object* sender);
  void BstTimerProc(Core::Object* sender);
  void EmergencyLockProc(Core::Object* sender);
  // The pending-result backup on entry.
  void OnTimer(Core::Object* sender);

  // ---- views ---------------------------------------------------------------------------
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Unit::TextBoxRound> JobName;
  Core::Ref<Core::VerticalList> StepList;
  Core::Ref<WidgetSet::VerticalScrollbar> StepScrollbar;
  Core::Ref<Core::SlideTouchHandler> StepSlide;
  Core::Ref<Unit::ButtonRect> OpenJobButton, LogButton, PrevJobButton, NextJobButton, FullScreenButton,
      BackHomeButton, BackButton, ResetJobButton, ResetStepButton, SkipButton;
  Core::Ref<OperationMsg> MsgPanel;
  Core::Ref<OperationDelay> DelayPanel;
  Core::Ref<OperationOutput> OutputPanel;
  Core::Ref<OperationInput> InputPanel;
  Core::Ref<OperationFastening> FasteningPanel;
  Core::Ref<OperationImageView> ImageView;
  Core::Ref<OperationHistory> History;  // null without the history panel
  Core::Ref<Views::Rectangle> JobResultRect;
  Core::Ref<Views::Text> JobResultText;

  // ---- timers, effects, handlers -------------------------------------------------------
  static constexpr int32_t kTickMs = 100, kPulseMs = 100, kJobResultMs = 2000;
  Core::Ref<Core::Timer> NextStepTimer;
  Core::Ref<Core::Timer> OutputTimer;
  std::array<Core::Ref<Core::Timer>, 8> SysOutPulseTimers;  // functions 1..8
  Core::Ref<Core::Timer> JobResultTimer;
  Core::Ref<Core::Timer> BackupTimer;
  Core::Ref<Core::Timer> BstTimer;
  // Binary job selection: the inputs' code must hold this long.
  static constexpr int32_t kJobSelSettleMs = 50;
  Core::Ref<Core::Timer> JobSelTimer;
  Core::Ref<Effects::Int32Effect> DelayEffect;
  Core::Ref<Core::SystemEventHandler> FastenHandler;
  std::array<Core::Ref<Core::SystemEventHandler>, 16> InputHandlers;
  Core::Ref<Core::SystemEventHandler> RegtoolsHandler;
  Core::Ref<Core::SystemEventHandler> BarcodeHandler;
  Core::Ref<Core::SystemEventHandler> DisconnFlagHandler;
  Core::Ref<Core::SystemEventHandler> BstHandler;
  Core::Ref<Core::SystemEventHandler> BstCommFailHandler;
  Core::Ref<Core::SystemEventHandler> BstHotplugHandler;  // with trayOwnHotplug only

  // ---- pop-ups (null while closed) ----------------------------------------------------
  Core::Ref<Unit::SelectJob> JobSelector;
  Core::Ref<Unit::ErrorPopup> Dialog1;
  Core::Ref<Unit::ErrorPopup> Dialog2;
  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Ref<Unit::Password> Password;
  // The actions the open confirmation and password stand for.
  Action ConfirmAction = Action::Skip, PasswordAction = Action::Skip;
  // The scanned-code banner (fades out by itself).
  Core::Ref<Unit::BcodeDisp> BcodeDisp;
  // Stored results of the tools, with the backup data manager.
  Core::Ref<Unit::PendingResults> Results;
  Core::Slot OnDismiss;

  // ---- engine state ----------------------------------------------------------------------
  static constexpr int32_t kScrewResults = 100;
  int32_t Jdx = -1;
  int32_t StepTdx = -1;
  int32_t StepScrews = 0;
  int32_t StepsLen = 0;
  int32_t StepType = -1;
  int32_t PrevStepType = -1;
  int32_t ScrewDone = 0;
  int32_t Sdx = 0;
  int32_t EdgeInputsLeft = 0;
  int32_t EdgeInputsAtStart = 0;
  int32_t JobSelCode = 0;
  std::array<int32_t, 9> OutFuncCount{};  // by output function 1..8 (0 unused)
  int32_t ScrewCountUnit = 0;
  int32_t ScrewCountDir = 0;
  int32_t JobScrewDone = 0;
  int32_t JobScrewTotal = 0;
  int32_t DisplayJobResult = 0;
  int32_t BacklogLeft = 0;
  int32_t LastScrewNo = -1;
  std::array<uint8_t, 8> DisconnFlag{};
  uint8_t JobNg = 0;
  uint8_t StepNg = 0;
  std::array<uint8_t, kScrewResults> ScrewResult{};
  // A screw past the table was skipped or taken back.
  uint8_t ScrewResultLost = 0;
  uint8_t StepHasImage = 0;
  bool FullScreenMode = true;
  uint8_t StepWaits = 0;
  Core::Ref<Unit::StepInputData> InputStepData;
  Core::Ref<Unit::StepOutputData> OutputStepData;
  // The current delay step's total time (ms).
  int32_t DelayTotal = 0;
  // The next tick starts the first step again after a reset step: the run's
  // judgement and counts go on.
  bool StepRestart = false;
  // Edge inputs of the current input step already seen.
  std::array<uint8_t, 16> EdgeSeen{};
  static const std::array<const char16_t*, 7> kTorqueUnits;

 private:
  void Play(Sound sound) const;
  // Locks the tools the tray's state asks for (by the policy).
  void TrayLock();
  Policy policy_;
  void CloseSelector();
  // The job result over the full-screen picture where it is shown, else under the status bar.
  void PlaceJobResult();
};

}  // namespace Page

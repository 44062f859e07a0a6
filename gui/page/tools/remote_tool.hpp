// The "Tool" page of the remote screen: the current tool's preset, direction
// and lock, run and stop, alarm reset and tool initialisation, by hand.
#pragma once

#include <array>

#include "gui/unit/job_popups.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class RemoteTool : public Core::Group {
 public:
  void Init() override;

  // Registers of the current tool the page reads and writes.
  static constexpr int32_t kRegStatus = 3303;  // 3303..3313: 3303 preset, 3309 direction
  static constexpr int32_t kRegDirectionNow = 3309;
  static constexpr int32_t kRegAlarmReset = 4000, kRegRun = 4003, kRegPreset = 4004, kRegDirection = 4005;

  // Radio groups; -1 selects no choice.
  int32_t PresetNo = 1;     // 1..15, 16 and 17 the multi-sequence programs
  int32_t Direction = -1;   // 0 fastening, 1 loosening
  int32_t LockControl = -1; // 0 unlock, 1 both, 2 loosening, 3 fastening
  int32_t OnGetPresetNo() const { return PresetNo; }
  void OnSetPresetNo(int32_t value);
  int32_t OnGetDirection() const { return Direction; }
  void OnSetDirection(int32_t value);
  int32_t OnGetLockControl() const { return LockControl; }
  void OnSetLockControl(int32_t value);

  // Reads the current tool's state into the three groups and unlocks it.
  void Refresh();
  void TouchOnRelease(Core::Object* sender);
  virtual void RunStopProc();
  void ToolInitProc();
  void AlarmResetProc();
  // Leaving the page (or the tool) ends the run state: the running tool is
  // told to stop whether or not it answers.
  void EndRun();
  // The current tool was set again: a run of another tool ends.
  void CurrentToolChanged();
  void ConfirmHandler(Core::Object* sender);
  void OpenError(const Core::String& text);
  void CloseError(Core::Object* sender);
  void OpenConfirm(const Core::String& text, const Core::String& tag);

  bool Running = false;
  Core::Ref<Unit::ButtonRect> InitButton, AlarmButton, RunButton;
  std::array<Core::Ref<WidgetSet::RadioButton>, 17> PresetButtons;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> DirectionButtons;
  std::array<Core::Ref<WidgetSet::RadioButton>, 4> LockButtons;
  // The error and the confirm pop-up while one is open.
  Unit::JobPopups Popups;

 private:
  void ShowRun(bool on);
  // The guards of the three buttons: false after the error pop-up.
  bool ToolReady();
  // The name of the tool that was started, to stop that same tool.
  Core::String runName_;
};

}  // namespace Page

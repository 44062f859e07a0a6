// The operation screen of the without-job mode: every registered tool fastens
// freely; each live result is acknowledged, logged to the day's CSV file and
// the history, shown large with its values, flashed in its status colour and
// sounded. Presets come from the tools, from a tool's preset barcode table or
// from the bit socket tray. An upward wipe slides in the operation history.
#pragma once

#include <array>
#include <functional>

#include "gui/application/carriers.hpp"
#include "gui/page/operation/operation_history.hpp"
#include "gui/unit/bcode_disp.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/pending_results.hpp"
#include "kit/effects/effects.hpp"

namespace Page {

class OperationWithoutJob : public Core::Group {
 public:
  void Init() override;

  // Device object's events.
  void UpdateRegtoolsProc(Core::Object* sender);
  void FastenEventProc(Core::Object* sender);
  void BcodeEventProc(Core::Object* sender);
  void OnBstEvent(Core::Object* sender);
  void BstCommFailProc(Core::Object* sender);
  void EmergencyLockProc(Core::Object* sender);
  // The tray timer (one-shot: the handler stops it first).
  void BstTimerProc(Core::Object* sender);
  // Back and parameters buttons; the wipe that opens the history and the
  // history's close slot.
  void TouchHandler(Core::Object* sender);
  void WipeOnTop(Core::Object* sender);
  void WipeOnBottom(Core::Object* sender);

  void OpenDialog1(const Core::String& title, const Core::String& message);
  void OpenDialog2(const Core::String& title, const Core::String& message);
  void CloseDialog1(Core::Object* sender);
  void CloseDialog2(Core::Object* sender);
  void PresentParameter(Core::Object* sender);
  void DismissParameter(Core::Object* sender);
  void PresentBcodeDisp(const Core::String& code);
  void StatusEffect(int32_t status);
  void UpdatePresetAll();
  void UpdatePresetTdx(int32_t tdx);

  // Highlights of the result panel, switched by the three effects.
  bool OnGetEffectOk() const { return EffectOk; }
  void OnSetEffectOk(bool on);
  bool OnGetEffectNg() const { return EffectNg; }
  void OnSetEffectNg(bool on);
  bool OnGetEffectEtc() const { return EffectEtc; }
  void OnSetEffectEtc(bool on);

  // Signalled when the screen is to be closed; the owner dismisses it.
  Core::Slot OnDismiss;
  // Makes the tool parameter container with its close slot (and switches off
  // the fastening events of its barcode page), loading first what it reads
  // (the current program: the parameter maps); empty while the program has none.
  std::function<Core::Ref<Core::Group>(const Core::Slot& onClose)> MakeParameters;

  // Per tool index, the presets 1..15 of the tool.
  std::array<Core::Ref<Unit::Preset_t>, 8> Presets;
  // The registered tool named in the tray settings, -1 while none is.
  int32_t BstTdx = -1;
  // Results the tools stored while no screen took them, with the backup data
  // manager (its counts, the tool being fetched, its 100 ms opening timer).
  Core::Ref<Unit::PendingResults> Results;
  bool EffectOk = false, EffectNg = false, EffectEtc = false;

  Core::Ref<Views::Rectangle> Background, ResultPanel;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Image> BackIcon, ParamIcon, ToolIcon;
  Core::Ref<Core::SimpleTouchHandler> BackArea, ParamArea;
  Core::Ref<Core::WipeTouchHandler> WipeHandler;
  Core::Ref<Views::Text> ToolText, TorqueText, UnitText, RangeText;
  Core::Ref<Views::Text> PresetText, SpeedText, TimeText, AngleText;
  Core::Ref<Effects::BoolEffect> OkEffect, NgEffect, EtcEffect;
  Core::Ref<Core::SystemEventHandler> RegtoolsHandler, FastenHandler, BcodeHandler, BstHandler, BstCommFailHandler;
  Core::Ref<Core::Timer> BstTimer;
  Core::Ref<OperationHistory> History;
  Core::Ref<Unit::ErrorPopup> Dialog1, Dialog2;
  Core::Ref<Unit::BcodeDisp> BcodeDisp;
  Core::Ref<Core::Group> Parameter;

  // Torque unit names by the tool's unit code.
  static const std::array<const char16_t*, 7> kTorqueUnits;
  // The preset of the first entry of tdx's preset barcode table that code
  // matches, written to the tool; no match changes nothing.
  static void SelectPresetByBarcode(int32_t tdx, const Core::String& code);

 private:
  // A tool set to work before its results are switched on: lock as the
  // emergency lock says, auto lock off.
  void PrepareTool(int32_t tdx);
  // A tool taken back to work: auto lock off and lock as the emergency lock
  // says, or for the tray's tool while the tray is on, the tray's alarm
  // report forced.
  void ReleaseTool(int32_t tdx);
  // Leaving: no tool event takes a tool back any more; the owner closes the screen.
  void LeaveScreen();
  int32_t EmergencyLockValue() const;
  // The tray's socket for the tray tool's current preset (slave mode).
  void SendTraySocket();
  // The tray tool's lock and preset from the tray (master mode).
  void FollowTray(bool setPreset);
  void LiveResult(int32_t tdx, const Unit::FastenEventData& r);
  void ShowHighlight();
  void SetControlsEnabled(bool on);
  bool leaving_ = false;  // the tools are locked for leaving
  int32_t lastEffect_ = -1;  // 0 OK, 1 NG, 2 other: the torque's colour once the highlight is off
};

}  // namespace Page

// The earlier edition's without-job operation screen: every registered tool
// fastens freely; the last result shows in a panel and every kept result in
// a list fed by the result ring, its columns chosen by the log switches. It
// opens the error code list, sets presets from a tool's barcode table, runs
// the backup data manager and follows the tray in master mode only.
#pragma once

#include "edition1/gui/page/operation/error_code_list.hpp"
#include "edition1/gui/unit/fet_item.hpp"
#include "gui/unit/bcode_disp.hpp"
#include "gui/unit/button_rect.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/pending_results.hpp"
#include "gui/unit/scrim.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace ed1 {

class OperationWithoutJob : public Core::Group {
 public:
  void Init() override;
  void UpdateViewState(uint32_t state) override;

  // Device object's events.
  void FastenEventProc(Core::Object* sender);
  void UpdateRegtoolsProc(Core::Object* sender);
  void BcodeEventProc(Core::Object* sender);
  void OnBstEvent(Core::Object* sender);
  void OnBstHotplug(Core::Object* sender);
  void BstTimerProc(Core::Object* sender);
  // The list's rows.
  void OnLoadItem(Core::Object* sender);
  // "Error code", "Clear" and "Home".
  void TouchHandler(Core::Object* sender);

  void OpenConfirm(const Core::String& question, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);
  void OpenErrorCodeList();
  void CloseErrorCodeList(Core::Object* sender);
  void OpenDialog1(const Core::String& title, const Core::String& text);
  void OpenDialog2(const Core::String& title, const Core::String& text);
  void CloseDialog1(Core::Object* sender);
  void CloseDialog2(Core::Object* sender);
  void PresentBcodeDisp(const Core::String& code);

  // Signalled by "Home"; the owner dismisses the screen.
  Core::Slot OnDismiss;

  // The registered tool named in the tray settings, -1 while none is.
  int32_t BstTdx = -1;
  // Stored results, with the backup data manager.
  Core::Ref<Unit::PendingResults> Results;
  // Column widths and switches, taken when the screen opens.
  FetWidths Widths{};
  FetSwitches Shown{};

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Image> TitleIcon;
  Core::Ref<Views::Text> Title;
  Core::Ref<Unit::ButtonRect> ErrorCodeButton, ClearButton, HomeButton;
  // The last result: status, tool, preset, torque, speed, time, and the unit under the torque.
  Core::Ref<Views::Rectangle> PanelHeader;
  std::array<Core::Ref<Views::Text>, 6> PanelLabels;
  Core::Ref<Views::Text> StatusText, ToolText, PresetText, TorqueText, SpeedText, TimeText, UnitText;
  Core::Ref<Views::Rectangle> ListHeader;
  Core::Ref<Views::Text> NoTitle, TimeTitle;
  std::array<Core::Ref<Views::Text>, kFetColumns> Titles;
  std::array<Core::Ref<Views::Line>, kFetColumns> TitleLines;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SlideTouchHandler> ListSlide;
  Core::Ref<WidgetSet::VerticalScrollbar> ScrollBar;
  Core::Ref<Core::SystemEventHandler> FastenHandler, RegtoolsHandler, BcodeHandler, BstHandler, BstHotplugHandler;
  Core::Ref<Core::Timer> BstTimer;
  Core::Ref<Unit::ErrorPopup> Dialog1, Dialog2;
  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Ref<ErrorCodeList> ErrorList;
  Core::Ref<Unit::Scrim> ErrorListScrim;
  Core::Ref<Unit::BcodeDisp> BcodeDisp;

 private:
  void LiveResult(int32_t tdx, const Unit::FastenEventData& r);
  void ShowToolName(const Core::String& name);
  void RefreshList();
  bool listMoved_ = false;  // the rows shown are to be filled again
  // A tool set to work live: its ring bit, unlocked, auto lock off.
  void PrepareTool(int32_t tdx);
  // A tool back at work after its stored results: its ring bit, auto lock
  // off, unlocked (the tray's tool: the tray's alarm report forced).
  void ReleaseTool(int32_t tdx);
  // The tool whose stored results are fetched: its results stay out of the ring.
  void FetchTool(int32_t tdx);
  void SetGate(int32_t tdx, bool on);
  // The tray's tool as the tray says in master mode; slave mode locks it
  // (with the warning when warn).
  void FollowTray(bool warn);
  void Lock(int32_t tdx, int32_t on);
};

}  // namespace ed1

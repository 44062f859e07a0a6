// Pieces of the operation settings pages of both programs: their rows (a
// two-way choice as a pair of radio buttons, or a switch, each bound to its
// settings property so a touch changes the setting at once) and the two
// choosers: the default job started at boot and the tool the bit socket tray
// serves, each a box showing the choice and "..." opening its chooser over a
// scrim. A choice goes to the settings at once; "Cancel" changes nothing. When
// each chooser is shown is the page's.
#pragma once

#include "gui/unit/button_rect.hpp"
#include "gui/unit/select_fasten_tool.hpp"
#include "gui/unit/select_job.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

struct OperationChoice {
  const char* title;
  const char* left;   // value 0
  const char* right;  // value 1
  Core::Outlet<int32_t> (*outlet)();
};

struct OperationSwitch {
  const char* title;
  Core::Outlet<bool> (*outlet)();
};

// The choices and switches in the current program's order: from "Operation
// mode" to "Barcode scan while job running", and from the auto start ("Operation
// mode on boot") to "Load log of the day on boot".
extern const OperationChoice kOperationChoices[6];
extern const OperationSwitch kOperationSwitches[10];
enum : int32_t { kAutoStartSwitch = 0, kTraySwitch = 8 };

// The row's title (from titleX to the first button) and its buttons of values
// 0 and 1 (from leftX and rightX), in a row from y of height h.
void PutChoiceRow(Core::Group& page, const OperationChoice& row, int32_t y, int32_t h, int32_t titleX, int32_t leftX,
                  int32_t rightX, const Core::Slot& release, Core::Ref<Views::Text>& title,
                  Core::Ref<WidgetSet::RadioButton>* radios);
// The row's title (titled as given) in titleAt and its switch in switchAt.
Core::Ref<WidgetSet::ToggleButton> PutSwitchRow(Core::Group& page, const OperationSwitch& row, const char* title,
                                                Core::Rect titleAt, Core::Rect switchAt, const Core::Slot& release,
                                                Core::Ref<Views::Text>& titleView);

class SettingChoosers : public Core::Group {
 public:
  void OpenSelectJob(Core::Object* sender);
  void CloseSelectJob(Core::Object* sender);
  void OpenSelectTool(Core::Object* sender);
  void CloseSelectTool(Core::Object* sender);

  Core::Ref<Unit::TextBoxRound> JobBox;
  Core::Ref<Unit::ButtonRect> JobButton;
  Core::Ref<Unit::TextBoxRound> ToolBox;
  Core::Ref<Unit::ButtonRect> ToolButton;

  // The open choosers (each over its own scrim).
  Core::Ref<Unit::SelectJob> SelectJob;
  Core::Ref<Unit::SelectFastenTool> SelectTool;

 protected:
  // The boxes (display only) and buttons in the rows at these rectangles:
  // box from boxX1 to boxX2, button from buttonX1 to buttonX2.
  void PutChoosers(Core::Rect jobRow, Core::Rect toolRow, int32_t boxX1, int32_t boxX2, int32_t buttonX1,
                   int32_t buttonX2);
  // Shown with the stored choice read again, or hidden and disabled.
  void ShowJobChooser(bool on);
  void ShowToolChooser(bool on);
};

}  // namespace Page

// The modal "Select tool" chooser: every registered tool, one row each, kept
// current while open. A touched row is the choice (OnSelect); the opener reads
// it with ChosenName, which refuses a tool that went away meanwhile.
#pragma once

#include "gui/unit/error_popup.hpp"
#include "gui/unit/list_selector.hpp"

namespace Unit {

class SelectFastenTool : public ListSelector {
 public:
  void Init() override;

  void RefreshTools(Core::Object* sender);
  void OnLoadTools(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  void UpdateRegtoolsProc(Core::Object* sender);
  // Selects the row of the registered tool of that name (none when no tool has it).
  void Preselect(const Core::String& name);
  // The chosen tool's name. False, with nothing written, when no row is chosen
  // or the chosen tool is no longer registered; the latter is told in an
  // error pop-up over the opener's screen.
  bool ChosenName(Core::String& name);

  Core::Ref<Core::SystemEventHandler> ToolEventHandler;

 private:
  // The name of the tool shown in the selected row when it was chosen.
  Core::String chosen_;
};

}  // namespace Unit

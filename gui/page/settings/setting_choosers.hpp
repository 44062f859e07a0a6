// The two choosers of the operation settings: the default job started at
// boot and the tool the bit socket tray serves, each a box showing the choice
// and "..." opening its chooser over a scrim. A choice goes to the settings at
// once; "Cancel" changes nothing. When each is shown is the page's.
#pragma once

#include "gui/unit/button_rect.hpp"
#include "gui/unit/select_fasten_tool.hpp"
#include "gui/unit/select_job.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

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

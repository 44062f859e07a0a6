// The parameter screen of the current tool: the family's category menu on
// the left and one sub-page beside it: a parameter group page, the tool's
// barcode table or "Please select a tool.". Below the status bar (y 40 on).
// A menu tab writes its keyword to LeftTabOutlet; "home" signals OnClose.
// The menu is the family's ParamMenu in Menu (made again when the tool
// changes), so the hub's own column stays empty.
#pragma once

#include "gui/page/job/param_barcode.hpp"
#include "gui/unit/please_select_tool.hpp"
#include "gui/page/params/param_advanced.hpp"
#include "gui/page/params/param_controller.hpp"
#include "gui/page/params/param_fastening.hpp"
#include "gui/page/params/param_io.hpp"
#include "gui/page/params/param_model.hpp"
#include "gui/page/params/param_multiseq.hpp"
#include "gui/page/params/param_network.hpp"
#include "gui/page/params/param_screw_count.hpp"
#include "gui/unit/menu_hub.hpp"
#include "gui/unit/param_menu_wrapper.hpp"

namespace Page {

class Parameters : public Unit::MenuHub {
 public:
  void Init() override;

  void OnCurrTdxObs(Core::Object* sender);
  Core::String OnGetLeftTabOutlet() const { return LeftTabOutlet; }
  void OnSetLeftTabOutlet(Core::String keyword);

  // The menu of a model type.
  static Unit::ParamMenuWrapper::Menu MenuOf(int32_t type);

  Core::Ref<Unit::ParamMenuWrapper> Menu;
  Core::Ref<Page::ParamFastening> Fastening;
  Core::Ref<Page::ParamIo> Io;
  Core::Ref<Page::ParamScrewCount> ScrewCount;
  Core::Ref<Page::ParamAdvanced> Advanced;
  Core::Ref<Page::ParamController> Controller;
  Core::Ref<Page::ParamMultiseq> Multiseq;
  Core::Ref<Page::ParamModel> Model;
  Core::Ref<Page::ParamNetwork> Network;
  Core::Ref<Page::ParamBarcode> Barcode;
  Core::Ref<Unit::PleaseSelectTool> Placeholder;
  Core::String LeftTabOutlet;
  Core::Slot OnClose;

 private:
  // The first choice of menu and sub-page.
  void Setup();
  // The menu of the current tool and its fastening page (or the placeholder);
  // after a change of tool the preset tab bars start again at 1 (A).
  void ShowTool(bool resetPresets);
  void BindOutlet();
};

}  // namespace Page

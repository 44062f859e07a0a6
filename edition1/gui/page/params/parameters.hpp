// The tool parameter screen: a column of tabs ("Back Home" and six pages) and
// the chosen page of the current tool beside it, each page read afresh when
// it is shown. Without a current tool every page shows "Please select a
// tool."; LN-type tools (types 1 and 4) are set up on their own controller, so
// for them every page shows the notice that says so and nothing is read.
#pragma once

#include "edition1/gui/page/params/param_advanced.hpp"
#include "edition1/gui/page/params/param_controller.hpp"
#include "edition1/gui/page/params/param_fastening.hpp"
#include "edition1/gui/page/params/param_multiseq.hpp"
#include "edition1/gui/page/params/param_network.hpp"
#include "edition1/gui/page/tools/do_not_support.hpp"
#include "gui/page/job/param_barcode.hpp"
#include "gui/unit/menu_hub.hpp"
#include "gui/unit/please_select_tool.hpp"

namespace ed1 {

class Parameters : public Unit::MenuHub {
 public:
  enum Tab : int32_t { BackHome, Fastening, Advanced, Controller, Multiseq, Network, Barcode };

  void Init() override;
  void OnCurrTdxObs(Core::Object* sender);

  Core::Ref<ParamFastening> FasteningPage;
  Core::Ref<ParamAdvanced> AdvancedPage;
  Core::Ref<ParamController> ControllerPage;
  Core::Ref<ParamMultiseq> MultiseqPage;
  Core::Ref<ParamNetwork> NetworkPage;
  Core::Ref<Page::ParamBarcode> BarcodePage;
  Core::Ref<DoNotSupport> NotSupported;
  Core::Ref<Unit::PleaseSelectTool> SelectTool;
  Core::Slot OnClose;

 private:
  // True when the current tool has pages here; else its notice is shown.
  bool ShowFor();
  template <class T>
  std::function<void()> ShowRead(Core::Ref<T>& page) {
    return [this, &page] {
      if (ShowFor()) {
        page->Refresh();
        Reveal(*page);
      }
    };
  }
};

}  // namespace ed1

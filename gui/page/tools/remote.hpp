// The remote screen: a tab bar ("Back Home", "Output", "Tool") beside one of
// its pages: the controller's outputs by hand, the current tool by hand, the
// prompt to choose a tool while none is current, or the program's notice for
// a tool whose pages it does not serve.
#pragma once

#include "gui/unit/please_select_tool.hpp"
#include "gui/page/tools/remote_output.hpp"
#include "gui/page/tools/remote_tool.hpp"
#include "gui/unit/menu_hub.hpp"

namespace Page {

class Remote : public Unit::MenuHub {
 public:
  void Init() override;

  enum Tab : int32_t { BackHome, Output, Tool, kTabs };

  // Signalled by "Back Home"; set by the opener.
  Core::Slot OnClose;

  void OnCurrTdxObs(Core::Object* sender);

  Core::Ref<RemoteTool> ToolPage;
  Core::Ref<RemoteOutput> OutputPage;
  Core::Ref<Unit::PleaseSelectTool> SelectToolPage;
  // The notice for tools whose pages the program does not serve; null when it serves all.
  Core::Ref<Core::Group> NoticePage;

 private:
  void Leave();
};

}  // namespace Page

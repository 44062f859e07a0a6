// The remote screen: a tab bar ("Back Home", "Output", "Tool") beside one of
// its pages: the controller's outputs by hand, the current tool by hand, or
// the prompt to choose a tool while none is current.
#pragma once

#include <array>

#include "gui/unit/please_select_tool.hpp"
#include "gui/page/tools/remote_output.hpp"
#include "gui/page/tools/remote_tool.hpp"

namespace Page {

class Remote : public Core::Group {
 public:
  void Init() override;

  enum Tab : int32_t { BackHome, Output, Tool, kTabs };

  // Signalled by "Back Home"; set by the opener.
  Core::Slot OnClose;

  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);
  void OnCurrTdxObs(Core::Object* sender);
  void HideAllSubScreen();
  // Moves the selection frame onto the tab and shows the output page.
  void InitTabs();

  Tab Selected = Output;
  std::array<Core::Ref<Core::SimpleTouchHandler>, kTabs> Tabs;
  Core::Ref<Views::Frame> SelectionFrame;
  Core::Ref<RemoteTool> ToolPage;
  Core::Ref<RemoteOutput> OutputPage;
  Core::Ref<PleaseSelectTool> SelectToolPage;

 private:
  void Select(Tab tab);
  void ShowToolTab();
  void Show(const Core::Ref<Core::Group>& page);
};

}  // namespace Page

// The monitor: a column of tabs ("Back Home", "Graph", "I/O", "Error") on the
// left and the page of the selected tab on the right: the graph screen that
// fits the current tool, the I/O monitor, the error monitor, or the
// please-select-a-tool page. The registered tools are unlocked (with auto-lock
// off) while it is open; "Back Home" locks them again, gives each tool back
// the auto-lock it had, and signals the exit slot.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/page/monitor/monitor_error.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/monitor/monitor_graph_kjv.hpp"
#include "gui/page/monitor/monitor_graph_lnv.hpp"
#include "gui/page/monitor/monitor_io.hpp"
#include "gui/unit/please_select_tool.hpp"
#include "kit/views/views.hpp"

namespace Page {

class Monitor : public Core::Group {
 public:
  // Lays the page out, then the entry policy (tools unlocked, Graph tab).
  void Init() override;

  enum Tab : int32_t { BackHomeTab, GraphTab, IoTab, ErrorTab, kTabs };

  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);
  void HideAllSubScreen();
  void OnCurrTdxObs(Core::Object* sender);
  void EmergencyLockProc(Core::Object* sender);

  // The tab under the highlight.
  Tab SelectedTab() const;

  // Signalled by "Back Home"; the presenter dismisses the page.
  Core::Slot OnExit;

  std::array<Core::Ref<Core::SimpleTouchHandler>, kTabs> Tabs;
  Core::Ref<Views::Frame> TabColumn;
  // Under the content pages.
  Core::Ref<Views::Rectangle> ContentBackground;
  Core::Ref<Views::Frame> Highlight;
  std::array<Core::Ref<Views::Image>, kTabs> TabIcons;
  std::array<Core::Ref<Views::Line>, kTabs> TabLines;
  std::array<Core::Ref<Views::Text>, kTabs> TabLabels;

  Core::Ref<MonitorError> Error;
  Core::Ref<MonitorIo> Io;
  Core::Ref<MonitorGraph> Graph;
  Core::Ref<MonitorGraphLNV> GraphLNV;
  Core::Ref<MonitorGraphKJV> GraphKJV;
  Core::Ref<PleaseSelectTool> SelectTool;

  // Auto-lock (register 283) of each registered tool as read when the page
  // opened, by tool name; tools whose register could not be read are absent.
  struct AutoLock {
    std::u16string name;
    uint16_t value;
  };
  std::vector<AutoLock> SavedAutoLock;

 private:
  void Enter();
  void ShowGraph();
  void ShowPage(Core::Group& page);
  void ShowIo();
  void ShowError();
  void RestoreAutoLock();
};

}  // namespace Page

// The monitor: a column of tabs ("Back Home", "Graph", "I/O", "Error") on the
// left and the page of the selected tab on the right: the graph screen that
// fits the current tool, the I/O monitor, the error monitor, the
// please-select-a-tool page, or the program's notice for a tool whose pages it
// does not serve. The registered tools are unlocked (with auto-lock
// off) while it is open; "Back Home" locks them again, gives each tool back
// the auto-lock it had, and signals the exit slot.
#pragma once

#include <string>
#include <vector>

#include "gui/page/monitor/monitor_error.hpp"
#include "gui/page/monitor/monitor_graph_page.hpp"
#include "gui/page/monitor/monitor_io.hpp"
#include "gui/unit/menu_hub.hpp"
#include "gui/unit/please_select_tool.hpp"

namespace Page {

// Graph screens of one program only: complete where its table of entries makes them.
class MonitorGraph;
class MonitorGraphLNV;
class MonitorGraphKJV;

class Monitor : public Unit::MenuHub {
 public:
  // The column's look, shared by the programs' tables of entries (Init,
  // defined with this program's table).
  static const Unit::MenuColumn::Look& ColumnLook();
  static constexpr Core::Rect kContent{190, 40, 1280, 800};
  // Lays the page out, then the entry policy (tools unlocked, Graph tab).
  // Defined in the shared file: the class's vtable stays with the shared code.
  ~Monitor() override;
  void Init() override;

  enum Tab : int32_t { BackHomeTab, GraphTab, IoTab, ErrorTab, kTabs };

  void OnCurrTdxObs(Core::Object* sender);
  void EmergencyLockProc(Core::Object* sender);

  // The tab under the highlight.
  Tab SelectedTab() const;

  // Signalled by "Back Home"; the presenter dismisses the page.
  Core::Slot OnExit;

  Core::Ref<MonitorError> Error;
  Core::Ref<MonitorIo> Io;
  Core::Ref<MonitorGraph> Graph;
  Core::Ref<MonitorGraphLNV> GraphLNV;
  Core::Ref<MonitorGraphKJV> GraphKJV;
  // A program's one graph screen of its own, when it has one.
  Core::Ref<MonitorGraphPage> OwnGraph;
  Core::Ref<Unit::PleaseSelectTool> SelectTool;
  // The notice for tools whose pages the program does not serve; null when it serves all.
  Core::Ref<Core::Group> NoticePage;

  // Auto-lock (register 283) of each registered tool as read when the page
  // opened, by tool name; tools whose register could not be read are absent.
  struct AutoLock {
    std::u16string name;
    uint16_t value;
  };
  std::vector<AutoLock> SavedAutoLock;

 private:
  // The tabs, "Graph" marked, and the pages: the error and I/O monitors,
  // the program's graph pages (and notice), the prompt for a tool.
  void Build(std::vector<PageSpec> graphPages);
  void Enter();
  void Leave();
  void ShowGraph();
  void ShowIo();
  void HideIo();
  void HideGraph(MonitorGraphPage& page);
  void RestoreAutoLock();
};

}  // namespace Page

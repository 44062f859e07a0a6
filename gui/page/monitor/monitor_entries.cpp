// The monitor of this program: its tabs and pages.
#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/monitor/monitor_graph_kjv.hpp"
#include "gui/page/monitor/monitor_graph_lnv.hpp"
#include "native/model.h"

namespace Page {

void Monitor::Init() {
  // The graph tab shows the graph screen that fits the tool; the hidden ones
  // do not follow it.
  Build({
      {"MonitorGraph", MakeInto(Graph), [this] { ShowGraph(); }, [this] { HideGraph(*Graph); }},
      {"MonitorGraphLNV", MakeInto(GraphLNV), nullptr, [this] { HideGraph(*GraphLNV); }},
      {"MonitorGraphKJV", MakeInto(GraphKJV), nullptr, [this] { HideGraph(*GraphKJV); }},
  });
  auto self = SelfAs<Monitor>();
  auto dev = Application::Device();
  Core::AttachObserver(Core::Slot(self, &Monitor::OnCurrTdxObs), dev.get(), "CurrTdx");
  Core::AttachObserver(Core::Slot(self, &Monitor::EmergencyLockProc), dev.get(), "EmergencyLock");

  Enter();
}

// The graph screen that fits the current tool, following it.
void Monitor::ShowGraph() {
  auto dev = Application::Device();
  const ToolModel_t* model = ToolModel_Get(dev->GetToolType());
  uint16_t fw = (uint16_t)dev->GetToolFwver();
  MonitorGraphPage* page = Graph.get();
  if (model->chunkedGraph)
    page = GraphLNV.get();
  else if (ToolModel_ExtendedFrame(model, fw))
    page = GraphKJV.get();
  Reveal(*page);
  page->SetTracking(true);
}

}  // namespace Page

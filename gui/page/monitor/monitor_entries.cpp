// The monitor of this program: its tabs and pages.
#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "native/model.h"
#include "resources/palette.hpp"

namespace Page {

void Monitor::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<Monitor>();
  auto dev = Application::Device();

  // Label and frame of BitmapCommonIcons50 of each tab, and its page.
  BuildColumn(ColumnLook(),
              {
                  {.label = "Back Home", .name = "BackHome", .frame = 57, .action = [this] { Leave(); }},
                  {.label = "Graph", .name = "Graph", .frame = 39, .page = "MonitorGraph", .needsTool = true},
                  {.label = "I/O", .name = "IO", .frame = 59, .page = "MonitorIo"},
                  {.label = "Error", .name = "Error", .frame = 40, .page = "MonitorError", .needsTool = true},
              },
              GraphTab);
  // The graph tab shows the graph screen that fits the tool; the hidden ones
  // do not follow it.
  BuildPages(kContent, "ContentBackground", Palette::Panel,
             {
                 {"MonitorError", MakeInto(Error), ShowRefreshed(Error)},
                 {"MonitorIo", MakeInto(Io), [this] { ShowIo(); }, [this] { HideIo(); }},
                 {"MonitorGraph", MakeInto(Graph), [this] { ShowGraph(); }, [this] { HideGraph(*Graph); }},
                 {"MonitorGraphLNV", MakeInto(GraphLNV), nullptr, [this] { HideGraph(*GraphLNV); }},
                 {"MonitorGraphKJV", MakeInto(GraphKJV), nullptr, [this] { HideGraph(*GraphKJV); }},
                 {"PleaseSelectTool", MakeInto(SelectTool)},
             });
  PlaceholderPage = "PleaseSelectTool";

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

void Monitor::HideGraph(MonitorGraphPage& page) {
  Conceal(page);
  page.SetTracking(false);
  if (page.Running) page.StartStopProc();
}

}  // namespace Page

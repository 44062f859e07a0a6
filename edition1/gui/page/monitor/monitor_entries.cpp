// The monitor of the earlier program: one graph screen, drawn on line charts;
// the error monitor with its own table of descriptions; and, for tools whose
// pages the program does not serve, its notice on the graph and error tabs.
#include "edition1/gui/page/monitor/monitor_entries.hpp"

#include "edition1/gui/page/monitor/monitor_errors.hpp"
#include "edition1/gui/page/monitor/monitor_graph.hpp"
#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/page/monitor/monitor.hpp"

namespace Page {

void Monitor::Init() {
  Build({
      {"MonitorGraph", [this] { return OwnGraph = Core::New<ed1::MonitorGraph>(); }, [this] { ShowGraph(); },
       [this] { HideGraph(*OwnGraph); }},
      {"DoNotSupport", [this] { return NoticePage = Application::GuiEdition().makeNoticePage(); }},
  });
  UnservedPage = "DoNotSupport";
  Error->Title->SetString(u"- Displays up to 8 recent errors.");
  Error->Describe = ed1::MonitorErrorText;
  Error->WholeDescriptions = true;
  Error->LastRowLine = false;
  Core::AttachObserver(Core::Slot(SelfAs<Monitor>(), &Monitor::OnCurrTdxObs), Application::Device().get(), "CurrTdx");
  Enter();
}

void Monitor::ShowGraph() {
  Reveal(*OwnGraph);
  OwnGraph->SetTracking(true);
}

}  // namespace Page

namespace ed1 {

Core::Ref<Core::Group> MakeMonitor(const Core::Slot& onDismiss) {
  auto page = Core::New<Page::Monitor>();
  page->OnExit = onDismiss;
  return page;
}

}  // namespace ed1

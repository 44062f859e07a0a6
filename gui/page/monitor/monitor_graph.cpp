/*
 * Generic live graph screen with a ten-value results table. On each graph event it reads the
 * 40-byte-header frame kept in the tool's record, beeps, and shows the frame, adding values 4 and
 * 5 (Angle1, Angle2) into the time label.
 */
#include "gui/page/monitor/monitor_graph.hpp"

#include "gui/application/device.hpp"

namespace Page {

void MonitorGraph::Init() {
  Build(TenValues({"Time\n(ms)", "Target\nTorque", "Converted\nTorque", "Speed\n(rpm)", "Angle1", "Angle2",
                   "Snug angle", "Error", "Count", "Status"}));
}

void MonitorGraph::TakeFrame(Unit::GraphEventContext& context) {
  MonitorGraphFrame frame;
  if (!ReadToolFrame(context.Tdx, MonitorGraphFrame::kHeader, frame, "MonitorGraph")) return;
  Application::Device()->SoundOk();
  ShowHeaderFrame(frame, {4, 5});
}

}  // namespace Page

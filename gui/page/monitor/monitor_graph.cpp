#include "gui/page/monitor/monitor_graph.hpp"

#include <cstdio>

#include "gui/application/device.hpp"

namespace Page {

void MonitorGraph::Init() {
  Build({.timeLabel = {751, 530, 1061, 560},
         .table = {30, 567, 1061, 675},
         .titleBottom = 627,
         .valueTop = 627,
         .columns = EvenColumns(30, 103, 10, 1061),
         .titles = {"Time\n(ms)", "Target\nTorque", "Converted\nTorque", "Speed\n(rpm)", "Angle1", "Angle2",
                    "Snug angle", "Error", "Count", "Status"},
         .torqueColumns = {1, 2}});
}

bool MonitorGraph::ReadToolFrame(int32_t tdx, int32_t header, MonitorGraphFrame& frame, const char* who) {
  uint8_t buf[MonitorGraphFrame::kHeaderKJV + 4 * MonitorGraphFrame::kMaxSamples];
  uint8_t type = 0;
  uint16_t fw = 0;
  // Copied under the tool-table mutex; decoded from the copy.
  const int len = Application::Device()->nativeTools.recvFrame(tdx, buf, sizeof buf, &type, &fw);
  const char* why = "no frame kept for the tool";
  if (len >= 0 && len <= int(sizeof buf) && frame.DecodeHeaderFrame(buf, len, header, why)) return true;
  std::printf("Page::%s.GraphEventProc : graph frame of tdx.%d dropped: %s (%d bytes)\n", who, tdx, why, len);
  return false;
}

void MonitorGraph::TakeFrame(Unit::GraphEventContext& context) {
  MonitorGraphFrame frame;
  if (!ReadToolFrame(context.Tdx, MonitorGraphFrame::kHeader, frame, "MonitorGraph")) return;
  Application::Device()->SoundOk();
  ShowHeaderFrame(frame, {4, 5});
}

}  // namespace Page

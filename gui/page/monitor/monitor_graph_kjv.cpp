/*
 * Same screen as the generic graph, built with a fourteen-column table whose columns 1 to 6 show
 * hundredths. It reads frames with the 48-byte header and adds values 8 and 9 (Angle1, Angle2) as
 * the angles in the time label.
 */
#include "gui/page/monitor/monitor_graph_kjv.hpp"

#include "gui/application/device.hpp"

namespace Page {

void MonitorGraphKJV::Init() {
  Build({.timeLabel = {771, 530, 1061, 560},
         .table = {30, 569, 1060, 669},
         .titleBottom = 619,
         .valueTop = 618,
         .columns = {31, 105, 178, 252, 327, 400, 475, 548, 623, 696, 770, 845, 919, 992, 1060},
         .titles = FourteenTitles(),
         .torqueColumns = {1, 2, 3, 4, 5, 6}});
}

void MonitorGraphKJV::TakeFrame(Unit::GraphEventContext& context) {
  MonitorGraphFrame frame;
  if (!ReadToolFrame(context.Tdx, MonitorGraphFrame::kHeaderKJV, frame, "MonitorGraphKJV")) return;
  Application::Device()->SoundOk();
  ShowHeaderFrame(frame, {8, 9});
}

}  // namespace Page

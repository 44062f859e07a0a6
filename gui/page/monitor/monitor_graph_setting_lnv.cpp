/*
 * Builds the LNV form with Sampling fixed at code 1.
 */
#include "gui/page/monitor/monitor_graph_setting_lnv.hpp"

namespace Page {

void MonitorGraphSettingLNV::Init() {
  Sampling = 1;
  Build(true);
}

}  // namespace Page

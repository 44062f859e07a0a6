// The graph settings pop-up of the LNV graph screen: as the generic one, but
// channel 1 offers no Torque/Angle and sampling is 2 ms only (Sampling 1).
// The opener hands in and takes back Channel1, Channel2 and Direction.
#pragma once

#include "gui/page/monitor/monitor_graph_setting.hpp"

namespace Page {

class MonitorGraphSettingLNV : public MonitorGraphSetting {
 public:
  void Init() override;
};

}  // namespace Page

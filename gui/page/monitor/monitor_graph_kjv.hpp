// The live graph screen of KJV tools from firmware 1400: as the generic one,
// with a 48-byte frame header of fourteen result values (the torques of the
// tool's torque-angle analysis among them) and a results table to match.
#pragma once

#include "gui/page/monitor/monitor_graph.hpp"

namespace Page {

class MonitorGraphKJV : public MonitorGraph {
 public:
  void Init() override;

 protected:
  void TakeFrame(Unit::GraphEventContext& context) override;
};

}  // namespace Page

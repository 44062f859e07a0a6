// The live graph screen of every tool but the LNV family and KJV tools from
// firmware 1400: one frame per fastening with a 40-byte header (ten result
// values) and the samples of one or two channels, read from the tool's
// record when the graph event names the tool.
#pragma once

#include "gui/page/monitor/monitor_graph_page.hpp"

namespace Page {

class MonitorGraph : public MonitorGraphPage {
 public:
  void Init() override;

 protected:
  void TakeFrame(Unit::GraphEventContext& context) override;
};

}  // namespace Page

// The live graph screen of the LN-family tools (streamed curves).
#pragma once

#include "gui/page/monitor/monitor_graph_page.hpp"

namespace Page {

class MonitorGraphLNV : public MonitorGraphPage {
 public:
  void Init() override;
};

}  // namespace Page

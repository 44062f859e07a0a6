// The live graph screen for most tools.
#pragma once

#include "gui/page/monitor/monitor_graph_page.hpp"

namespace Page {

class MonitorGraph : public MonitorGraphPage {
 public:
  void Init() override;
};

}  // namespace Page

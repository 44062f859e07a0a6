// The live graph screen of the newer KJ-family tools.
#pragma once

#include "gui/page/monitor/monitor_graph_page.hpp"

namespace Page {

class MonitorGraphKJV : public MonitorGraphPage {
 public:
  void Init() override;
};

}  // namespace Page

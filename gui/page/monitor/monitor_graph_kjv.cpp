#include "gui/page/monitor/monitor_graph_kjv.hpp"

#include "kit/views/put.hpp"

namespace Page {

// Placeholder until the graph screen is built.
void MonitorGraphKJV::Init() {
  Views::PutText(*this, {0, 0, 1090, 760}, "Message", "Graph", Resources::FontN30(), Graphics::RGBA(187, 187, 187));
  SetBounds({0, 0, 1090, 760});
}

}  // namespace Page

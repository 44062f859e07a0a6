/*
 * Sends each trace line to the sink when one is set, and otherwise to standard error, adding a
 * newline.
 */
#include "gui/unit/param_trace.hpp"

#include <cstdio>

namespace Unit {

std::function<void(const std::string&)>& ParamTrace::Sink() {
  // The sink is a function-local static, so it exists on first use and starts empty.
  static std::function<void(const std::string&)> sink;
  return sink;
}

void ParamTrace::Line(const std::string& text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace Unit

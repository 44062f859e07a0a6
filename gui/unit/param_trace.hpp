// Debug lines of the parameter editors (a value read from the tool that the
// editor cannot show as it is). They go to standard error; tests catch them
// through Sink.
#pragma once

#include <functional>
#include <string>

namespace Unit {

struct ParamTrace {
  static void Line(const std::string& text);
  // Replaces the output (tests); empty: standard error.
  static std::function<void(const std::string&)>& Sink();
};

}  // namespace Unit

// One row of the error monitor's list of a tool's last errors: number, code
// and description, with grey column separators and a bottom line.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Unit {

class ErrorItem : public Core::Group {
 public:
  void Init() override;
  // Entry i (0 based) with an error code and its description: the number
  // i + 1, "E" and the code, the description; code 0 shows the number only.
  void ShowError(int32_t i, int32_t code, const Core::String& description);
  // Shows the description whole instead of cutting it: on one line in the
  // row's face where it fits, else in the next smaller face, on two lines if
  // need be.
  void FitWhole();

  Core::Ref<Views::Text> NoText, CodeText, DescText;
  std::array<Core::Ref<Views::Line>, 3> Lines;
};

}  // namespace Unit

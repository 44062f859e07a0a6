// The message step panel: three text lines above the step's picture (the
// shared work picture, scaled to fit). Long lines wrap and push the picture
// down, narrowing their face where they would leave it too little room.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Page {

class OperationMsg : public Core::Group {
 public:
  void Init() override;
  // Shows the step's three lines whole, each over its rule, the picture
  // beneath them.
  void ShowLines(const std::array<Core::String, 3>& texts);

  std::array<Core::Ref<Views::Text>, 3> Lines;
  std::array<Core::Ref<Views::Line>, 3> Rules;
  Core::Ref<Views::Image> Picture;
};

}  // namespace Page

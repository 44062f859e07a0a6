// The message step panel: three text lines above the step's picture (the
// shared work picture, scaled to fit).
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Page {

class OperationMsg : public Core::Group {
 public:
  void Init() override;

  std::array<Core::Ref<Views::Text>, 3> Lines;
  Core::Ref<Views::Image> Picture;
};

}  // namespace Page

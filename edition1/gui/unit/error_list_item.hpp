// One row of the error code list: the code in a narrow column, its
// description beside it, a line between them and one along the bottom.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace ed1 {

class ErrorListItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Views::Text> CodeText, DescText;
  std::array<Core::Ref<Views::Line>, 2> Lines;
};

}  // namespace ed1

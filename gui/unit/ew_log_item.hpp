// One line of the debug log list: left-aligned yellow text on the debug
// page's dark background.
#pragma once

#include "kit/views/views.hpp"

namespace Unit {

class EwLogItem : public Core::Group {
 public:
  void Init() override;
  Core::Ref<Views::Text> Text;
};

}  // namespace Unit

// The signal-number cell of the I/O settings screen.
#pragma once

#include "kit/views/views.hpp"

namespace Unit {

class SettingIoNo : public Core::Group {
 public:
  void Init() override;

  Core::Ref<Views::Line> Line;
  Core::Ref<Views::Text> Text;
};

}  // namespace Unit

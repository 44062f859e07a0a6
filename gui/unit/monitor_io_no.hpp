// The signal-number cell of the I/O monitor, with connector lines on both sides.
#pragma once

#include "kit/views/views.hpp"

namespace Unit {

class MonitorIoNo : public Core::Group {
 public:
  void Init() override;

  Core::Ref<Views::Line> LeftLine, RightLine;
  Core::Ref<Views::Text> Text;
};

}  // namespace Unit

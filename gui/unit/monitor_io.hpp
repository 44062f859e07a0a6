// A row of the I/O monitor naming the function of one input (IO 0, connector
// at the right end) or output (IO 1, connector at the left end).
#pragma once

#include "kit/views/views.hpp"

namespace Unit {

class MonitorIo : public Core::Group {
 public:
  void Init() override;
  void OnSetIO(int32_t value);

  int32_t IO = 0;
  Core::Ref<Views::Line> Connector;
  Core::Ref<Views::Text> Text;
};

}  // namespace Unit

// The output step panel: the step's impulse duration and the 16 outputs with
// their names and lamps (frame 2 driven, 3 idle), set by the step sequencer.
// Outputs that carry a system function have no lamp.
#pragma once

#include "gui/page/operation/operation_io_panel.hpp"

namespace Page {

class OperationOutput : public OperationIoPanel {
 public:
  void Init() override;
};

}  // namespace Page

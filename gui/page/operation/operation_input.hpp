// The input step panel: the step's input type and the 16 inputs with their
// names and lamps (frame 1 waiting, 0 met), set by the step sequencer.
#pragma once

#include "gui/page/operation/operation_io_panel.hpp"

namespace Page {

class OperationInput : public OperationIoPanel {
 public:
  void Init() override;
};

}  // namespace Page

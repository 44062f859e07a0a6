// The function chooser of one digital input: Disable, job selection 1 to 8
// and the operation interface functions.
#pragma once

#include "gui/unit/io_func_sel.hpp"

namespace Unit {

class SettingInputSel : public IoFuncSel {
 public:
  void Init() override;
};

}  // namespace Unit

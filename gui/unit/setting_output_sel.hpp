// The function chooser of one digital output: Disable, the operation results,
// Ready and Alarm.
#pragma once

#include "gui/unit/io_func_sel.hpp"

namespace Unit {

class SettingOutputSel : public IoFuncSel {
 public:
  void Init() override;
  // Stores Selected only when it differs.
  void OnSetSelected(int32_t value) override;
};

}  // namespace Unit

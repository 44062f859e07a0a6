// The function chooser of one digital output: Disable, the operation results,
// Ready and Alarm.
#pragma once

#include "gui/page/settings/io_func_sel.hpp"

namespace Page {

class SettingOutputSel : public IoFuncSel {
 public:
  void Init() override;
  // Stores Selected only when it differs.
  void OnSetSelected(int32_t value) override;
};

}  // namespace Page

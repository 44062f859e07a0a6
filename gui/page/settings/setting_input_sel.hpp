// The function chooser of one digital input: Disable, job selection 1 to 8
// and the operation interface functions.
#pragma once

#include "gui/page/settings/io_func_sel.hpp"

namespace Page {

class SettingInputSel : public IoFuncSel {
 public:
  void Init() override;
};

}  // namespace Page

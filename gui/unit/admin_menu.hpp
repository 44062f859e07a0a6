// The administrator's home menu: nine tiles, the last cell split in two.
#pragma once

#include "gui/unit/home_menu.hpp"

namespace Unit {

class AdminMenu : public HomeMenu {
 public:
  void Init() override;

  Core::Slot OnOperation, OnJobManager, OnParameter, OnMonitor, OnRemote, OnSetting, OnSystem, OnLogout, OnBrowser;
};

}  // namespace Unit

// The guest's home menu: four tiles in two rows.
#pragma once

#include "gui/unit/home_menu.hpp"

namespace Unit {

class GuestMenu : public HomeMenu {
 public:
  void Init() override;

  Core::Slot OnOperation, OnMonitor, OnSystem, OnLogin;
};

}  // namespace Unit

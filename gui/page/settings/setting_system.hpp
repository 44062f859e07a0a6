// The system settings page: password, factory reset, peer-to-peer save and load, clock.
#pragma once

#include "kit/views/views.hpp"

namespace Page {

class SettingSystem : public Core::Group {
 public:
  void Init() override;
};

}  // namespace Page

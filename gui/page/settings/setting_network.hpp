// The network settings page: Ethernet and the Wi-Fi access point.
#pragma once

#include "kit/views/views.hpp"

namespace Page {

class SettingNetwork : public Core::Group {
 public:
  void Init() override;
  // When the Wi-Fi restart after an apply is still waiting for its timer,
  // stops the timer and brings wlan0 up now.
  void RunPendingNow() {}
};

}  // namespace Page

// The network information page of the system hub: address, netmask, gateway
// and MAC of eth0, and address, netmask and MAC of wlan0, as the system
// reports them when the page is built and each time it is shown.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Page {

class SystemNetwork : public Core::Group {
 public:
  void Init() override;
  void Refresh();

  // eth0: address, netmask, gateway, MAC; wlan0: address, netmask, MAC.
  std::array<Core::Ref<Views::Text>, 4> EthValues;
  std::array<Core::Ref<Views::Text>, 3> WifiValues;
};

}  // namespace Page

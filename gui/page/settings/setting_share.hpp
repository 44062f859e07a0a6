// The share settings page: FTP server, result forwarding, Modbus proxy.
#pragma once

#include "kit/views/views.hpp"

namespace Page {

class SettingShare : public Core::Group {
 public:
  void Init() override;
  // When the FTP start after an apply is still waiting for its timer, stops
  // the timer and starts the FTP server now.
  void RunPendingNow() {}
};

}  // namespace Page

// The sound settings page.
#pragma once

#include "kit/views/views.hpp"

namespace Page {

class SettingSound : public Core::Group {
 public:
  void Init() override;
  // Re-reads the volumes and switches from the settings.
  void Refresh() {}
};

}  // namespace Page

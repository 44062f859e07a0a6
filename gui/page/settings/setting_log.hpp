// The log settings page.
#pragma once

#include "kit/views/views.hpp"

namespace Page {

class SettingLog : public Core::Group {
 public:
  void Init() override;
};

}  // namespace Page

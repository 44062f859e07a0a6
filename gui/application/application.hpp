// The root object of the GUI.
#pragma once

#include "kit/core/view.hpp"

namespace Application {

class Application : public Core::Root {
 public:
  void Init() override;
};

}  // namespace Application

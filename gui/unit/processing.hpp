// Busy pop-up with a progress wheel turning once a second for as long as it exists.
#pragma once

#include "gui/unit/popup.hpp"

namespace Unit {

class Processing : public Popup {
 public:
  void Init() override;
  void OnAnimate(Core::Object* sender);

  Core::Ref<Views::WarpImage> Progress;
  Core::Ref<Effects::FloatEffect> Animation;
};

}  // namespace Unit

// The notice shown in place of a tool page for tools handled on their own
// controller's display (types 1 and 4). Its owner makes it hidden and
// disabled and shows it by making it visible and enabled.
#pragma once

#include "kit/views/views.hpp"

namespace ed1 {

class DoNotSupport : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> Notice;
  Core::Ref<Views::Image> Picture;
};

}  // namespace ed1

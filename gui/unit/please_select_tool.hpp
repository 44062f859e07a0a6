// The panel that tool screens show in place of their content while no tool is
// selected: a light grey area with a tool picture and "Please select a tool.".
#pragma once

#include "kit/views/views.hpp"

namespace Unit {

class PleaseSelectTool : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Image> Picture;
  Core::Ref<Views::Text> Message;
};

}  // namespace Unit

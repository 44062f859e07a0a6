// One row of the parameter-map page: number, model word, map version and
// "Update", whose slot the page sets.
#pragma once

#include "kit/widgets/widgets.hpp"

namespace Unit {

class XmlUnit : public Core::Group {
 public:
  void Init() override;

  Core::Ref<Views::Text> No;
  Core::Ref<Views::Text> Model;
  Core::Ref<Views::Text> Version;
  Core::Ref<WidgetSet::PushButton> UpdateButton;
};

}  // namespace Unit

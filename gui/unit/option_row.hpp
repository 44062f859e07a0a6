// One option of the select box and the check list: a name on a face, chosen
// (#0085D2, white text, check mark) or not (#EDEDED, dark text).
#pragma once

#include "kit/views/views.hpp"

namespace Unit {

class OptionRow : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void Show(const Core::String& name, bool chosen, bool checkMark);

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Line> Separator;
  Core::Ref<Views::Text> Text;
  Core::Ref<Views::Image> CheckMark;
};

}  // namespace Unit

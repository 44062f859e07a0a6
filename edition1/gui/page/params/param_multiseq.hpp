// The two multi-sequence programs, ten steps each: A in registers 321 to 330,
// B in 331 to 340 (command x 1000 + argument), chosen by the A/B tab bar.
#pragma once

#include "edition1/gui/page/params/fixed_register_page.hpp"
#include "gui/unit/page_ab_selector.hpp"

namespace ed1 {

class ParamMultiseq : public FixedRegisterPage {
 public:
  static constexpr int32_t kSteps = 10;

  void Init() override;
  void Refresh() override;
  void OnLoadItem(Core::Object* sender);

  // The first register of the program shown.
  int32_t Base() const { return 321 + kSteps * (Selector->AB - 1); }

  Core::Ref<Unit::PageABSelector> Selector;
  Core::Ref<Core::VerticalList> List;
};

}  // namespace ed1

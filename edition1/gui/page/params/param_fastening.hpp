// The fastening parameters of one preset (1 to 15): registers 15(p-1)+1 to
// 15(p-1)+15, ten rows on the left and five on the right. The titles of four
// rows follow the preset's control type (its first register).
#pragma once

#include "edition1/gui/page/params/fixed_register_page.hpp"
#include "gui/unit/page_no_selector.hpp"

namespace ed1 {

class ParamFastening : public FixedRegisterPage {
 public:
  void Init() override;
  void Refresh() override;
  void OnLoadLeft(Core::Object* sender);
  void OnLoadRight(Core::Object* sender);

  // The first register of the preset shown.
  int32_t Base() const { return 15 * (Selector->No - 1) + 1; }

  Core::Ref<Unit::PageNoSelector> Selector;
  Core::Ref<Core::VerticalList> LeftList, RightList;
  // The titles of set B while the control type is not 0.
  bool TitlesB = false;

 private:
  void Load(Core::VerticalList& list, int32_t first);
};

}  // namespace ed1

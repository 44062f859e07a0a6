// The advanced parameters of one preset (1 to 15): registers 500+15(p-1) to
// 500+15(p-1)+14 in four sections, A and B on the left, C and D on the right.
#pragma once

#include <array>

#include "edition1/gui/page/params/fixed_register_page.hpp"
#include "gui/unit/page_no_selector.hpp"

namespace ed1 {

class ParamAdvanced : public FixedRegisterPage {
 public:
  void Init() override;
  void Refresh() override;
  void OnLoadA(Core::Object* sender);
  void OnLoadB(Core::Object* sender);
  void OnLoadC(Core::Object* sender);
  void OnLoadD(Core::Object* sender);

  // The first register of the preset shown.
  int32_t Base() const { return 500 + 15 * (Selector->No - 1); }

  Core::Ref<Unit::PageNoSelector> Selector;
  // Sections A to D.
  std::array<Core::Ref<Views::Text>, 4> Headings;
  std::array<Core::Ref<Core::VerticalList>, 4> Lists;

 private:
  void Load(int32_t section);
};

}  // namespace ed1

// The two multi-sequence programs (map group 10; A is column 0, B column 1):
// one step row per item of the program chosen by the A/B tab bar.
#pragma once

#include "gui/unit/page_ab_selector.hpp"
#include "gui/unit/param_multiseq.hpp"
#include "kit/core/list.hpp"

namespace Page {

class ParamMultiseq : public Core::Group {
 public:
  static constexpr int32_t kGroup = 10, kRowHeight = 60;

  void Init() override;
  void Refresh();
  void RefreshAction(Core::Object* sender);
  void OnLoadItem(Core::Object* sender);

  int32_t Type = 0, Column = 0, NoItems = 0;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Unit::PageABSelector> Selector;
};

}  // namespace Page

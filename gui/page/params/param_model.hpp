// The model steps of one preset (map group 11): one step row per item, the
// preset chosen by the tab bar.
#pragma once

#include "gui/unit/page_no_selector.hpp"
#include "gui/unit/param_model.hpp"
#include "kit/core/list.hpp"

namespace Page {

class ParamModel : public Core::Group {
 public:
  static constexpr int32_t kGroup = 11, kRowHeight = 60;

  void Init() override;
  void Refresh();
  void RefreshAction(Core::Object* sender);
  void OnLoadList(Core::Object* sender);

  int32_t Type = 0, Column = 0, NoItems = 0;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Unit::PageNoSelector> Selector;
};

}  // namespace Page

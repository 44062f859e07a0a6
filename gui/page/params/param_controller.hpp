// The controller parameters (map group 9, one column), each list with a
// small scroll bar beside it while it holds more rows than it shows.
#pragma once

#include "gui/page/params/param_group_page.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Page {

class ParamController : public ParamGroupPage {
 public:
  void Init() override;
  void Refresh() override;

  Core::Ref<WidgetSet::VerticalScrollbar> LeftBar, RightBar;

 protected:
  Layout GetLayout() const override {
    return {9, false, {30, 30, 530, 730}, {560, 30, 1060, 730}, {30, 30, 530, 720}, {560, 30, 1060, 720}, false};
  }
};

}  // namespace Page

// The advanced parameters of one preset: map group 3, or, for the families
// whose maps have the "AdvancedPlus" modes, the group of the mode the tool's
// mode register holds (4 + mode); choosing another "Mode" in the left list
// switches the page to that mode's group at once.
#pragma once

#include "gui/page/params/param_group_page.hpp"

namespace Page {

class ParamAdvanced : public ParamGroupPage {
 public:
  static constexpr int32_t kModeGroup = 4;

 protected:
  Layout GetLayout() const override {
    return {3, true, {30, 30, 530, 630}, {560, 30, 1060, 630}, {30, 30, 530, 630}, {560, 30, 1060, 630}, false};
  }
  bool ChooseGroup() override;
  void LoadRow(Unit::ParamWrapper& row, int32_t item, bool left) override;
};

}  // namespace Page

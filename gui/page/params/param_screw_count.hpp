// The screw-count parameters (map group 2, one column).
#pragma once

#include "gui/page/params/param_group_page.hpp"

namespace Page {

class ParamScrewCount : public ParamGroupPage {
 protected:
  Layout GetLayout() const override {
    return {2, false, {30, 30, 530, 730}, {560, 30, 1060, 730}, {30, 30, 530, 730}, {560, 30, 1060, 730}, false};
  }
};

}  // namespace Page

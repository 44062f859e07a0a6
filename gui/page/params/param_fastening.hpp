// The fastening parameters of one preset (map group 0), chosen by the tab bar.
#pragma once

#include "gui/page/params/param_group_page.hpp"

namespace Page {

class ParamFastening : public ParamGroupPage {
 protected:
  Layout GetLayout() const override {
    return {0, true, {30, 30, 530, 630}, {560, 30, 1060, 630}, {30, 30, 530, 630}, {550, 30, 1050, 630}, true};
  }
};

}  // namespace Page

// The tool's network parameters (map group 12, one column): IPv4 items over
// four registers, text items over up to 16, the others one register each.
#pragma once

#include "gui/page/params/param_group_page.hpp"

namespace Page {

class ParamNetwork : public ParamGroupPage {
 protected:
  Layout GetLayout() const override {
    return {12, false, {30, 30, 530, 730}, {550, 30, 1050, 730}, {30, 30, 530, 730}, {550, 30, 1050, 730}, true};
  }
  void LoadRow(Unit::ParamWrapper& row, int32_t item, bool left) override;
};

}  // namespace Page

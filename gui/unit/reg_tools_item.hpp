// Row of the registered-tool list of the tool-list screen: number, name with
// its edit icon, serial and model.
#pragma once

#include "gui/unit/tool_row.hpp"

namespace Unit {

class RegToolsItem : public ToolRow {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;
  void Show(int32_t index, const RegToolInfo& tool);

  // The grey edit icon at the right end of the name cell.
  Core::Ref<Views::Image> Icon;
};

}  // namespace Unit

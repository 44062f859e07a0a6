// Row of the registered-tool list of the tool-list screen: number, name,
// serial and model beside a fixed grey tool icon.
#pragma once

#include "gui/unit/tool_row.hpp"

namespace Unit {

class RegToolsItem : public ToolRow {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;
  void Show(int32_t index, const RegToolInfo& tool);

  Core::Ref<Views::Image> Icon;
};

}  // namespace Unit

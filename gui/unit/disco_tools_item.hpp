// Row of the available-tool list of the tool-list screen: number, serial and
// model of a discovered tool.
#pragma once

#include "gui/unit/tool_row.hpp"

namespace Unit {

class DiscoToolsItem : public ToolRow {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;
  // Number index + 1, the reported name and the model text.
  void Show(int32_t index, const Core::String& reportedName, int32_t modelType, int32_t modelNumber);
};

}  // namespace Unit

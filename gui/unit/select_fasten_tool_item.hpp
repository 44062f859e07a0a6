// Row of the fastening tool selector: status-tinted model icon, number, name,
// serial, model and a fifth text left empty.
#pragma once

#include "gui/unit/tool_row.hpp"

namespace Unit {

class SelectFastenToolItem : public ToolIconRow {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
};

}  // namespace Unit

// Row of the top-down tool box: status-tinted model icon, number, name, serial,
// model, firmware, IP address, port, MAC address, a reading, and the backup
// and restore icons.
#pragma once

#include "gui/unit/tool_row.hpp"

namespace Unit {

class SelectToolsItem : public ToolIconRow {
 public:
  // Columns (x from, x to) shared with the box's header; Texts are in this
  // order, Number to Reading.
  enum Col { Number, Name, Serial, Model, Firmware, Ip, Port, Mac, Reading, Backup, Restore, Cols };
  static constexpr int32_t kColX[Cols + 1] = {60, 100, 290, 450, 580, 670, 850, 920, 1120, 1190, 1235, 1280};
  static constexpr int32_t kIconWidth = 60;

  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Views::Image> BackupIcon;
  Core::Ref<Views::Image> RestoreIcon;
};

}  // namespace Unit

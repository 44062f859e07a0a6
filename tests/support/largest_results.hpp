// Fastening results at their widest, as the log tables must show them: every
// value at its largest (torques 655.35, counts 65535), extended, loosening,
// the last second of a year and names of 31 and 32 characters.
#pragma once

#include <glib.h>

#include <memory>
#include <vector>

#include "native/operation.h"

namespace test {

inline FetItem_t LargestResult(uint16_t status) {
  FetItem_t item{};
  item.kind = 6;
  g_strlcpy(item.time, "2026-12-31 23:59:59", sizeof item.time);
  g_strlcpy(item.job_name, "Assembly line 3 station 12 left", sizeof item.job_name);
  g_strlcpy(item.step_name, "Door hinge bolts, upper and low", sizeof item.step_name);
  g_strlcpy(item.barcode, "DR-2026-12-31-000000000000000001", sizeof item.barcode);
  g_strlcpy(item.tool_name, "Assembly line 3 station 12 right", sizeof item.tool_name);
  for (size_t i = 0; i < FET_VALUE_COUNT; i++) item.values[i] = 0xFFFF;  // packed: no references into it
  item.values[FET_STATUS] = status;
  item.values[FET_DIRECTION] = 1;
  return item;
}

// Has the log viewer show these items (oldest first) as a day's rows.
inline void ShowInViewer(const std::vector<FetItem_t>& items) {
  auto list = std::make_shared<FetList>();
  for (const FetItem_t& item : items) list->Append(item);
  g_viewer_log = DayLog_t{list, 0, items.size(), 0};
}

}  // namespace test

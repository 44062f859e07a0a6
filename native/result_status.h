// The status word of a fastening result: word 33 of a result frame, the
// history item's FET_STATUS value and the GUI's ResultStatus.
#pragma once

#include <cstdint>

enum class FetStatus : uint16_t {
  Other = 0,
  Ok = 1,
  Ng = 2,
  FlChange = 3,      // forward / loosen switched
  PresetChange = 4,
  AlarmReset = 5,
  Error = 6,
  Barcode = 7,       // the frame carries a scanned code
  Undo = 8,          // the last counted screw taken back
};

// The last status the log names (Other .. Barcode).
constexpr FetStatus kFetStatusLastNamed = FetStatus::Barcode;

// The tool-parameter backup file: its lines, and the check of a file to be
// restored, made whole before anything is written to the tool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Page {

class ParamFile {
 public:
  // The model line's text of a type ("KJ-3201"); "Unknown" for other types.
  static std::string ModelText(int32_t type, int32_t model);
  // The firmware line's version of fw: "a.b.c" (1405 gives "1.40.5", 1000 "1.0.0").
  static std::string Firmware(int32_t fw);
  // Lines 1 to 5: header, model, serial, firmware, date.
  static std::string Header(int32_t type, int32_t model, const std::string& serial, int32_t fw, int year, int month,
                            int day);
  // Lines 1 to 3 of a file without serial and date: header, model, firmware.
  static std::string ShortHeader(int32_t type, int32_t model, int32_t fw);
  // One register line "A%04d,%d".
  static std::string Line(int32_t reg, uint16_t value);

  // Register ranges, first and count.
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;

  struct Restore {
    std::vector<std::pair<int32_t, uint16_t>> writes;  // register, value, in file order
    std::string error;                                 // the message; empty when the file is good
  };
  // Checks the whole file for a tool of type and model: header, model line
  // (unless barcodeOnly), every register line. Registers named in the
  // restore list (entries matched as whole numbers) are left out, and with
  // barcodeOnly the registers below 5000. A register number beyond 16 bits
  // is refused with its line number in the error.
  // With allowed, the file has the short header and a register outside its
  // ranges is refused with its line number.
  static Restore Check(const std::string& text, int32_t type, int32_t model, bool barcodeOnly,
                       const std::string& restoreList, const Ranges* allowed = nullptr);
};

}  // namespace Page

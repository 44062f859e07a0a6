/*
 * Writes and checks the text form of a tool's parameter backup: Header or ShortHeader give the
 * opening lines and Line one "A<register>,<value>" line. Check parses such text back into register
 * writes: it validates the header against the tool's type and model, then turns each data line
 * into a register and value pair. Registers named in the restore list are skipped, and so are
 * those below 5000 in barcode-only mode. With allowed ranges given, the three-line short header is
 * expected and every register must lie in a range; any failure clears the writes and sets the
 * error text.
 */
#include "gui/page/operation/param_file.hpp"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "native/model.h"

namespace Page {

namespace {

// A line longer than this rejects the whole file.
constexpr size_t kMaxLine = 999;
const char* const kInvalid = "Invalid data file.";

std::string TrimEnd(std::string s) {
  // Strips the carriage return too, so files with CRLF line ends compare equal.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n' ||
                        s.back() == '\v' || s.back() == '\f'))
    s.pop_back();
  return s;
}

// Always returns at least one field and keeps empty ones: "a,,b" gives a, empty, b, and "" gives
// one empty field.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// A whole decimal number (an optional sign, digits only, nothing else).
bool Number(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll skips leading whitespace, so " 5" passes, while "12x" and "" fail.
  out = strtoll(s.c_str(), &end, 10);
  return end && *end == '\0' && end != s.c_str();
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string ParamFile::ModelText(int32_t type, int32_t model) {
  const char* word = ToolModel_Get(type)->backupWord;
  // A type without a backup word writes "Unknown", which Check cannot match to any type.
  if (!word) return "Unknown";
  return std::string(word) + "-" + std::to_string(model);
}

std::string ParamFile::Firmware(int32_t fw) {
  char buf[48];
  // Splits a version number into three parts: 1234 gives "1.23.4".
  snprintf(buf, sizeof buf, "%d.%d.%d", fw / 1000, (fw % 1000) / 10, fw % 10);
  return buf;
}

std::string ParamFile::Header(int32_t type, int32_t model, const std::string& serial, int32_t fw, int year, int month,
                              int day) {
  char buf[512];
  snprintf(buf, sizeof buf,
           "Driver Parameter data file,\nDriver model,%s\nDriver serial,%s\nFirmware version,%s\n"
           "Date,%04d-%02d-%02d\n",
           ModelText(type, model).c_str(), serial.c_str(), Firmware(fw).c_str(), year, month, day);
  return buf;
}

std::string ParamFile::ShortHeader(int32_t type, int32_t model, int32_t fw) {
  char buf[256];
  snprintf(buf, sizeof buf, "Driver Parameter data file,\nDriver model,%s\nFirmware version,%s\n",
           ModelText(type, model).c_str(), Firmware(fw).c_str());
  return buf;
}

std::string ParamFile::Line(int32_t reg, uint16_t value) {
  char buf[32];
  // Pads the register to four digits: register 12 with value 300 gives "A0012,300".
  snprintf(buf, sizeof buf, "A%04d,%d\n", reg, value);
  return buf;
}

ParamFile::Restore ParamFile::Check(const std::string& text, int32_t type, int32_t model, bool barcodeOnly,
                                    const std::string& restoreList, const Ranges* allowed) {
  Restore r;
  std::set<long long> skipped;
  // Entries are trimmed at both ends; one that is not a whole number is ignored.
  for (const std::string& entry : Split(restoreList, ',')) {
    size_t start = entry.find_first_not_of(" \t");
    long long n;
    if (start != std::string::npos && Number(TrimEnd(entry.substr(start)), n)) skipped.insert(n);
  }
  std::vector<std::string> lines = Split(text, '\n');
  // The text after the last line break is a line only when it holds something.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  auto fail = [&r](const std::string& message) {
    r.writes.clear();
    r.error = message;
    return r;
  };
  // The short header is 3 lines and the full one 5; data starts right after.
  const size_t headerLines = allowed ? 3 : 5;
  if (lines.size() < headerLines) return fail(kInvalid);
  for (const auto& l : lines)
    if (l.size() > kMaxLine) return fail(kInvalid);
  if (TrimEnd(lines[0]) != "Driver Parameter data file,") return fail(kInvalid);
  std::vector<std::string> modelFields = Split(lines[1], ',');
  if (modelFields.size() < 2 || TrimEnd(modelFields[0]) != "Driver model") return fail(kInvalid);
  // Barcode-only restores skip the model check entirely.
  if (!barcodeOnly) {
    std::vector<std::string> parts = Split(TrimEnd(modelFields[1]), '-');
    if (parts.size() < 2) return fail(kInvalid);
    int32_t fileType = 0;
    // The last type whose backup word matches wins; no match leaves 0 and fails.
    for (int t = 1; t <= TOOL_MODEL_MAX; t++) {
      const char* word = ToolModel_Get(t)->backupWord;
      if (word && parts[0] == word) fileType = t;
    }
    long long fileModel;
    if (fileType == 0 || fileType != type || !Number(parts[1], fileModel) || fileModel != model)
      return fail("Driver model mismatch.");
  }
  if (allowed ? !StartsWith(lines[2], "Firmware version")
                    : !StartsWith(lines[2], "Driver serial") || !StartsWith(lines[3], "Firmware version") ||
                          !StartsWith(lines[4], "Date"))
    return fail(kInvalid);
  auto inRanges = [allowed](long long reg) {
    for (const auto& [first, count] : *allowed)
      if (reg >= first && reg < first + count) return true;
    return false;
  };
  for (size_t i = headerLines; i < lines.size(); i++) {
    const std::string& l = lines[i];
    if (l.empty() || l[0] != 'A') return fail(kInvalid);
    std::vector<std::string> fields = Split(l.substr(1), ',');
    if (fields.size() < 2) return fail(kInvalid);
    std::string regText = TrimEnd(fields[0]), valueText = TrimEnd(fields[1]);
    long long reg, value;
    if (!Number(regText, reg)) return fail(kInvalid);
    // A register number is 16 bits: a larger one would land on another register.
    if (reg < 0 || reg > 0xFFFF)
      return fail(std::string(kInvalid) + "\nLine " + std::to_string(i + 1) + ": register number out of range.");
    // Listed registers are skipped before the lower-bound check, so a listed 0 passes.
    if (skipped.count(reg)) continue;
    if (reg < 1) return fail(kInvalid);
    // Barcode-only restores take only registers from 5000 up, skipping the rest silently.
    if (barcodeOnly && reg < 5000) continue;
    if (allowed && !inRanges(reg))
      return fail(std::string(kInvalid) + "\nLine " + std::to_string(i + 1) + ": register " + std::to_string(reg) +
                  " is not a backed-up parameter.");
    if (!Number(valueText, value)) return fail(kInvalid);
    // The value is cut to 16 bits: -1 becomes 65535 and 70000 becomes 4464.
    r.writes.emplace_back(int32_t(reg), uint16_t(value & 0xFFFF));
  }
  return r;
}

}  // namespace Page

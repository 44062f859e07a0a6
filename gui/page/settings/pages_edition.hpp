// What the settings and system pages both programs share differ in: one
// definition of PagesEdition() per program, beside its hubs' tables of
// entries.
#pragma once

#include <cstdint>


namespace Page {

// A check box of the log page: its field (a SettingLog::Field) and its default.
struct LogField {
  int32_t field;
  bool on;
};

struct SettingsEdition {
  // I/O page: the two clear buttons are bare icons at the outer ends of the
  // heading bars (else buttons "Clear All" above them).
  bool ioClearIcons;
  // An input given emergency lock or alarm reset takes on its level at once.
  bool ioApplyAtOnce;
  // Log page: its check boxes in order; "Default" and the two notes.
  const LogField* logFields;
  int32_t logFieldCount;
  bool logDefaults;
  // System settings page: the factory reset's question; peer-to-peer file
  // names refused only when empty or holding "/" (else the name check).
  const char16_t* factoryResetQuestion;
  bool p2pPlainNames;
  // System hub pages: the version shown, the separator of hardware
  // addresses, the debug switches (the first debugAreas of the table), and
  // the vendor page's map removal and "param on operation" switch.
  int32_t version[3];
  char macSeparator;
  int32_t debugAreas;
  bool vendorMapControls;
};

const SettingsEdition& PagesEdition();

}  // namespace Page

// What a program's tool list, USB set-up form and job and barcode screens do
// differently: one definition of EditionScreens() per program. A null rule or
// a default value is the current edition's way.
#pragma once

#include <optional>

#include "kit/core/string.hpp"

namespace Page {

// Why a typed name is refused: the text of the error pop-up (none when
// empty: the dialog just stays), and whether the typed text is cleared.
struct NameRefusal {
  Core::String text;
  bool clear = false;
};
// A name check: nothing when name may be used. tag says what the dialog
// serves ("new job", "copy job", "rename"), oldName what it showed first.
using NameRule = std::optional<NameRefusal> (*)(const Core::String& name, const Core::String& tag,
                                                const Core::String& oldName);

struct ScreenPolicies {
  NameRule toolNames = nullptr;  // tool list: renaming a registered tool
  NameRule jobNames = nullptr;   // job manager: new, copy and rename
  NameRule stepNames = nullptr;  // step editor: renaming a step
  // The step editor's error pop-up opens with the NG sound.
  bool stepErrorSound = true;
  // Called first on entering the job manager and the two barcode tables.
  void (*resultsEntry)() = nullptr;
  // The barcode settings page offers to switch to a tool other than the
  // current one that sent a barcode.
  bool askSwitchTool = true;
  // USB set-up form: the Wi-Fi buttons play the tap sound; "Save" tells a
  // failed write-back and leaves the form open; SSID and passphrase keep all
  // 32 characters (else 31 and a terminating zero).
  bool wifiTapSound = true;
  bool saveReportsFailure = false;
  bool wholeLinkTexts = false;
};

const ScreenPolicies& EditionScreens();

}  // namespace Page

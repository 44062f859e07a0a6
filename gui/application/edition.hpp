// What the screens both programs share ask of the program they are linked
// into: one definition of GuiEdition() per program (edition_current.cpp for
// this one). A part the program lacks is a null function.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Core {
class Group;
}

namespace Application {

class DeviceClass;

struct EditionGui {
  // Makes the parameter maps ready before a screen that reads them opens.
  void (*prepareMaps)();
  // The description of error code of a tool of modelType; empty when none.
  std::u16string (*toolErrorText)(int32_t modelType, int32_t code);
  // Modbus proxy server: stop, and start on the stored port.
  void (*proxyStop)();
  void (*proxyStart)();
  // Removes every parameter map and parses again; the number removed, or -1.
  int32_t (*deleteAllMaps)();
  // The input functions' names, 0 (disabled) to inputFunctions - 1.
  const char16_t* const* inputFunctionNames;
  int32_t inputFunctions;
  // The graph event carries a Unit::TdxData alone (the frame stays in the
  // tool's record), else a Unit::GraphEventContext.
  bool graphEventTdxOnly;
  // The device class's sound when a tool arrives on the USB set-up link.
  void (DeviceClass::*linkArrivalSound)();
  // "auto start job on boot" opens the job-mode screen only with the mode
  // "with job" and an existing default job (else the screen of the mode).
  bool autoStartNeedsJob = false;
  // Tool pages (the remote screen's tool page, the monitor's graph and error
  // pages) serve a current tool of that model type; for any other type the
  // notice page that makeNoticePage makes stands in their place. Null: every
  // type is served.
  bool (*servesToolPages)(int32_t modelType) = nullptr;
  std::shared_ptr<Core::Group> (*makeNoticePage)() = nullptr;
};

const EditionGui& GuiEdition();

}  // namespace Application

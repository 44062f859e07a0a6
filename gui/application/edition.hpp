// The edition contract of the GUI layer: what the screens both programs share
// ask of the program they are linked into. An edition defines each hook below
// once, in the file named above it; that file has the same path in every
// edition (from the tree's root for the current one, from edition1/ for the
// earlier one). The native layer's contract is native/edition.h; the link
// check (tests/link/edition_cut.sh) reads the "hook" lines of both, and the
// shared libraries reach an edition's own code through nothing else.
//
// gui/application/gui_edition.cpp
// hook Application::GuiEdition        the device services a screen reaches (EditionGui, below)
// gui/page/edition_screens.cpp
// hook Page::EditionScreens           the rules of the tool list, USB set-up form, job and
//                                     barcode screens (ScreenPolicies)
// gui/page/operation/home_screens.cpp (declared in home.hpp, top_down_box.hpp)
// hook Page::HomeScreens              the screen each home menu tile opens
// hook Page::HomeScreenData           what is loaded before those screens read it
// hook Page::TopDownBoxAreas          the parameter areas the tool panel backs up and restores,
//                                     and the rule for a backup's file name
// gui/page/monitor/monitor_entries.cpp (members of Page::Monitor, monitor.hpp)
// hook Page::Monitor::Init            the monitor's tabs and graph pages
// hook Page::Monitor::ShowGraph       the graph page that serves the current tool
// gui/page/settings/setting_entries.cpp (setting.hpp, pages_edition.hpp)
// hook Page::Setting::Init            the settings hub's entries and pages
// hook Page::PagesEdition             what the settings and system pages show (SettingsEdition)
// gui/page/system/system_entries.cpp (a member of Page::System, system.hpp)
// hook Page::System::Init             the system hub's entries and pages
// gui/unit/browser_rules.cpp (members of Unit::Browser, browser.hpp)
// hook Unit::Browser::RefuseName      the file browser's rule for a typed name
// hook Unit::Browser::DeselectAllLabel  the select-all button's label while it deselects
// hook Unit::Browser::OffersLogs      whether a tapped day log offers the log viewer
// gui/unit/param_wrapper_editors.cpp (members of Unit::ParamWrapper, param_wrapper.hpp)
// hook Unit::ParamWrapper::OnSetClassType  the editor a parameter row holds for a form
// hook Unit::ParamWrapper::OnSetTitle      how a parameter row shows its title
//
// The knob structs: an edition's values, each field commented where it is
// declared; a default is the current edition's way.
// knob Application::EditionGui        (below) parameter maps, Modbus proxy, tool error
//                                     texts, input functions, graph events, tool pages
// knob Page::ScreenPolicies           (gui/page/screen_policies.hpp) name rules, sounds and
//                                     result gate of the tool list, job and barcode screens,
//                                     and the USB set-up form's Wi-Fi fields
// knob Page::SettingsEdition          (gui/page/settings/pages_edition.hpp) the I/O, log and
//                                     system settings pages and the system hub's pages
// knob Page::OperationWithJob::Policy (gui/page/operation/operation_with_job.hpp) the job
//                                     screen's panel, sounds, tray, barcode and image wipes;
//                                     passed by the edition's HomeScreens maker
// knob Unit::PendingResults::Policy   (gui/unit/pending_results.hpp) how a screen fetches
//                                     stored results; set by the screen that takes them
//
// A part the program lacks is a null function.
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

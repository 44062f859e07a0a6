// The edition contract of the native layer. A program of this tree is the
// shared code and one edition; the edition defines each hook below once, in
// the file named above it; that file has the same path in every edition (from
// the tree's root for the current one, from edition1/ for the earlier one).
// The native modules read their tables through it. The GUI layer's contract is
// gui/application/edition.hpp; the link check (tests/link/edition_cut.sh)
// reads the "hook" lines of both.
//
// native/edition_profile.cpp
// hook Edition       the profile: the tables and strategies by which this
//                    program differs from the other edition's (EditionProfile)
// hook dft_setting   the settings record's defaults (settingDefaults points here)
//
// knob EditionProfile  settings keys, defaults and legacy file; folders; service
//                      loops; sounds; result keeping and log layout; tool link
//                      and model table; frame forwarding; USB set-up link; tray
//                      poll; board set-up
#pragma once

#include <cstdint>

struct ConfigEntry_t;       // native/setting.h
struct Setting_t;           // native/setting.h
struct SettingLegacyMap_t;  // native/setting.h
struct ThreadsLoop_t;       // native/threads.h
struct SoundTable_t;        // native/sound.h
struct ResultSink_t;        // native/operation.h
struct FetLogFormat_t;      // native/operation.h
struct ToolLinkRegs_t;      // native/model.h
struct ToolModel_t;         // native/model.h
struct BstPoller_t;         // native/bst.h
struct TtyLinkLayout_t;     // native/usb.h
struct GraphWatchLines_t;   // native/graph.h

struct EditionProfile {
  // Settings: the keys of the settings file in file order, the record's
  // defaults, and the legacy fixed-layout file.
  const ConfigEntry_t* settingKeys;
  uint32_t settingKeyCount;
  const Setting_t* settingDefaults;
  const SettingLegacyMap_t* settingLegacy;
  // Folders made at start, in order.
  const char* const* folders;
  uint32_t folderCount;
  // Service loops: entry i is loop i.
  const ThreadsLoop_t* loops;
  int loopCount;
  const SoundTable_t* sounds;
  // Where results are kept, and the daily CSV log's layout.
  const ResultSink_t* results;
  const FetLogFormat_t* logFormat;
  // Tool link: the shared registers and the model table (entry i is model
  // type i; entry 0 stands for any type the table lacks).
  const ToolLinkRegs_t* toolLink;
  const ToolModel_t* models;
  int modelCount;
  // A 12-byte frame answers the graph enable request (the raw request on a
  // watched command connection, or a write of 1 to the graph trigger register)
  // whatever its function code (else only with function code 6).
  bool graphAnswerAnyFunction;
  // The graph watch's trace and log lines.
  const GraphWatchLines_t* graphLines;
  // A response frame whose byte count disagrees with its length is refused
  // (else it is taken by its length, which is all its readers go by).
  bool frameByteCountChecked;
  // A result frame that does not come whole is logged with the bytes that
  // came (else it is dropped without a line).
  bool resultCutLogged;
  // The frame forwarded for a result frame of length bytes, built into out
  // (size bytes): its length, or 0 when it cannot be forwarded (logged).
  uint32_t (*forwardFrame)(int32_t tdx, const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t size);
  // The registers of the tool's USB set-up link.
  const TtyLinkLayout_t* ttyLink;
  // Bit socket tray: how an open tray is polled.
  const BstPoller_t* tray;
  // Board support: the environment variables that name the frame buffer and
  // the touch device; whether only one finger is followed.
  const char* fbDeviceVariable;
  const char* touchDeviceVariable;
  bool singleTouch;
  // SIGINT ends the main loop with the shut-down (else the signal's default).
  bool quitOnSigint;
  // A direct read of an input waits 1 ms for its level to settle.
  bool gpioSettle;
  // Bringing eth0 up also sets its speed and duplex with ethtool.
  bool ethtool;
};

const EditionProfile& Edition(void);
extern const Setting_t dft_setting;

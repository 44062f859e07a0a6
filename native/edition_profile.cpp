// The current edition's profile: settings keys and defaults, the legacy
// settings file, folders, service loops, sounds, where results are kept, the
// tool-link registers, the model table, the tray poll and the board set-up.
#include <glib.h>

#include <cstddef>
#include <cstring>
#include <iterator>

#include "native/bef.h"
#include "native/bst.h"
#include "native/edition.h"
#include "native/edition_tables.h"
#include "native/graph.h"
#include "native/mbus_proxy.h"
#include "native/model.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/setting_table.h"
#include "native/sound.h"
#include "native/threads.h"
#include "native/usb.h"

namespace {

using namespace SettingNames;

const char* const kScanJobRunning[] = {"code update", "abort and load new", nullptr};

Setting_t MakeDefaults() {
  Setting_t s = SettingSharedDefaults();
  s.operation.load_log_day_onboot = 1;
  g_strlcpy(s.sound.ok, "ok.wav", sizeof s.sound.ok);
  g_strlcpy(s.sound.ng, "ng.wav", sizeof s.sound.ng);
  g_strlcpy(s.sound.etc, "etc.wav", sizeof s.sound.etc);
  g_strlcpy(s.sound.tap, "tap.wav", sizeof s.sound.tap);
  return s;
}

}  // namespace

const Setting_t dft_setting = MakeDefaults();

namespace {

// This edition's own rows, each part where it is written.
constexpr ConfigEntry_t kOwnOperation[] = {
    SWITCH("param on operation", operation.param_on_operation),
    SWITCH("load log day onboot", operation.load_log_day_onboot),
};
constexpr ConfigEntry_t kOwnOperationLast[] = {
    ENUMF("barcode scan job running", operation.barcode_scan_job_running, kScanJobRunning),
};
constexpr ConfigEntry_t kOwnLogNames[] = {
    SWITCH("job name", log.job_name),
    SWITCH("step name", log.step_name),
};
constexpr ConfigEntry_t kOwnLogValues[] = {
    SWITCH("seating", log.seating),
    SWITCH("clamp", log.clamp),
    SWITCH("prevailing", log.prevailing),
    SWITCH("compensation", log.compensation),
};
constexpr ConfigEntry_t kProxy[] = {
    SECTION("Share -> Modbus proxy server"),
    SWITCH("proxy enable", share.proxy_enable),
    NUMBER("proxy port", share.proxy_port),
};
constexpr ConfigEntry_t kSound[] = {
    SECTION("Sound"),
    TEXT("ok", sound.ok),
    TEXT("ng", sound.ng),
    TEXT("etc", sound.etc),
    TEXT("tap", sound.tap),
};

using namespace SettingRows;
constexpr auto configs =
    JoinTables(kOperation, kOwnOperation, kBstToolName, kOwnOperationLast, Inputs(kInputFunc), kOutputs, kLogHead,
               kOwnLogNames, kLogBarcode, kLogToolName, kLogValues, kOwnLogValues, kBarcodeToForwarding, kProxy,
               kSystem, kSound);
static_assert(std::size(configs) == 121);

// The old record: its first 16 bytes, then all from byte 20 of the record on.
const SettingLegacySpan_t kLegacySpans[] = {{0, 0, 16}, {16, 20, 1680}};
const SettingLegacyMap_t kLegacy = {1696, kLegacySpans, (uint32_t)std::size(kLegacySpans)};

const char* const kFolders[] = {"./files",       "./files/log",   "./files/job", "./files/setting",
                                "./files/image", "./files/sound", "./xmap"};

constexpr ThreadsLoop_t kOwnLoops[] = {
    {"M", ThreadFunc_BST, true, nullptr},
    {"N", ThreadFunc_ModbusRelay, false, Proxy_ThreadStart},
};
constexpr auto kLoops = JoinTables(kSharedLoops, kOwnLoops);
static_assert(std::size(kLoops) == LOOP_COUNT);

// Four sounds named in the settings, in the working files; the factory
// sounds are copied there on first start.
const SoundTable_t kSounds = {"./files/sound",
                              SOUND_COUNT,
                              Sound_SettingFile,
                              Sound_ProvisionFactory,
                              SOUND_TAP,
                              {{SOUND_OK, 1}, {SOUND_NG, 1}, {SOUND_ETC, 1}, {SOUND_TAP, 1}}};

// Every logged result goes to the history store.
const ResultSink_t kResults = {Operation_Init, nullptr, fet_append, get_fet_len, clear_fet};

// 22 columns; rows of tools without the extended values have 18.
const FetLogFormat_t kLogFormat = {LOG_CSV_HEADER, false};

// The set-up link's block: registers 306 to 320 and 360 to 392, after the
// link's mode in 958.
const TtyLinkBlock_t kTtyBlocks[] = {{306, 15, 0}, {360, 33, 15}};
const TtyLinkLayout_t kTtyLink = {958, 48, kTtyBlocks, 2, kTtyBlocks, 2, 0, 15, 31, 47};

const ToolLinkRegs_t kToolLink = {
    .lock = 4001,
    .graphTrigger = 4100,
    .eventMode = 4015,
    .resultAck = 4016,
    .toolIndex = 4120,
    .torqueMin = 1002,
    .torqueMax = 2002,
    .toolInit = 254,
    .toolInitCommand = 77,
    .ssid = 360,
    .psk = 376,
};

// Every model has these registers at the same numbers.
constexpr ToolModelRegs_t kRegs = {.clear = 277, .torqueUnit = 252, .screwCount = 247, .autoLock = 283};
constexpr uint32_t kNever = TOOL_FW_NEVER;

// type, family, default-name word, registration prefix, model text, backup word, icon, extended from
// firmware, chunked graph, barcode table, mode groups, told its index, stored-result wrap, barcode form,
// registers.
const ToolModel_t kModels[] = {
    {0, TOOL_FAMILY_NONE, "",   "",      "",      nullptr, TOOL_ICON_NONE, kNever, false, false, TOOL_MODES_NONE,       false, 65032, TOOL_BARCODE_REGISTERS, kRegs},
    {1, TOOL_FAMILY_LN,   "LN", "LNR",   "LNR",   "LN",    TOOL_ICON_LN,   kNever, false, false, TOOL_MODES_NONE,       false, 100,   TOOL_BARCODE_REGISTERS, kRegs},
    {2, TOOL_FAMILY_KJ,   "KJ", "KJ",    "KJ",    "KJ",    TOOL_ICON_KJ,   kNever, false, true,  TOOL_MODES_NONE,       false, 65032, TOOL_BARCODE_REGISTERS, kRegs},
    {3, TOOL_FAMILY_KJ,   "KJ", "KJV",   "KJV",   "KJV",   TOOL_ICON_KJ,   1400,   false, true,  TOOL_MODES_NEWER_MAPS, false, 65032, TOOL_BARCODE_REGISTERS, kRegs},
    {4, TOOL_FAMILY_LN,   "LN", "LNVR",  "LNVR",  "LNV",   TOOL_ICON_LN,   0,      true,  false, TOOL_MODES_NONE,       false, 100,   TOOL_BARCODE_REGISTERS, kRegs},
    {5, TOOL_FAMILY_KW,   "KW", "KWV",   "KWV",   "KWV",   TOOL_ICON_KJ,   kNever, false, true,  TOOL_MODES_NONE,       true,  65032, TOOL_BARCODE_REGISTERS, kRegs},
    {6, TOOL_FAMILY_LN,   "LN", "LNVR+", "LNVR+", nullptr, TOOL_ICON_LN,   0,      true,  false, TOOL_MODES_ALWAYS,     false, 65032, TOOL_BARCODE_REGISTERS, kRegs},
};
static_assert(std::size(kModels) == TOOL_MODEL_MAX + 1);

const GraphWatchLines_t kGraphLines = {"recv graph event", "event is graph enable response",
                                       "event is graph data (%d bytes)", "unit len too short (%d)"};

const EditionProfile kCurrent = {
    .settingKeys = configs.data(),
    .settingKeyCount = (uint32_t)std::size(configs),
    .settingDefaults = &dft_setting,
    .settingLegacy = &kLegacy,
    .folders = kFolders,
    .folderCount = (uint32_t)std::size(kFolders),
    .loops = kLoops.data(),
    .loopCount = (int)std::size(kLoops),
    .sounds = &kSounds,
    .results = &kResults,
    .logFormat = &kLogFormat,
    .toolLink = &kToolLink,
    .models = kModels,
    .modelCount = (int)std::size(kModels),
    .graphAnswerAnyFunction = false,
    .graphLines = &kGraphLines,
    .frameByteCountChecked = true,
    .resultCutLogged = false,
    .forwardFrame = Bef_FrameUnitIsTool,
    .ttyLink = &kTtyLink,
    .tray = &bst_poller_block,
    .fbDeviceVariable = "EW_FBDEVICE",
    .touchDeviceVariable = "EW_TOUCHDEVICE",
    .singleTouch = false,
    .quitOnSigint = true,
    .gpioSettle = true,
    .ethtool = true,
};

}  // namespace

const EditionProfile& Edition(void) { return kCurrent; }

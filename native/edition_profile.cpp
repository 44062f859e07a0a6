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

#define INPUT(n) ENUMF("input." #n, io.input[n - 1], kInputFunc)


}  // namespace

const Setting_t dft_setting = MakeDefaults();

namespace {

const ConfigEntry_t configs[] = {
    SECTION("Setting -> Operation"),
    ENUMF("operation mode", operation.opmode, kOpmode),
    ENUMF("screw count direction", operation.screw_count_dir, kCountDir),
    ENUMF("screw count unit", operation.screw_count_unit, kCountUnit),
    ENUMF("job selection type", operation.job_sel_type, kJobSelType),
    ENUMF("barcode interfae", operation.barcode_if, kBarcodeIf),
    SWITCH("auto start job on boot", operation.auto_start_job),
    TEXT("default job name", operation.default_job_name),
    SWITCH("skip without pwd", operation.skip_without_pwd),
    SWITCH("back without pwd", operation.back_without_pwd),
    SWITCH("reset without pwd", operation.reset_without_pwd),
    SWITCH("disp job reset", operation.disp_job_reset),
    SWITCH("job sel without pwd", operation.job_sel_without_pwd),
    SWITCH("auto job restart", operation.auto_job_restart),
    SWITCH("backup manager", operation.backup_manager),
    SWITCH("bit socket tray", operation.bit_socket_tray),
    SWITCH("param on operation", operation.param_on_operation),
    SWITCH("load log day onboot", operation.load_log_day_onboot),
    TEXT("bst tool name", operation.bst_tool_name),
    ENUMF("barcode scan job running", operation.barcode_scan_job_running, kScanJobRunning),
    SECTION("Setting -> I/O -> Input"),
    INPUT(1), INPUT(2), INPUT(3), INPUT(4), INPUT(5), INPUT(6), INPUT(7), INPUT(8),
    INPUT(9), INPUT(10), INPUT(11), INPUT(12), INPUT(13), INPUT(14), INPUT(15), INPUT(16),
    SECTION("Setting -> I/O -> Output"),
    OUTPUT(1), OUTPUT(2), OUTPUT(3), OUTPUT(4), OUTPUT(5), OUTPUT(6), OUTPUT(7), OUTPUT(8),
    OUTPUT(9), OUTPUT(10), OUTPUT(11), OUTPUT(12), OUTPUT(13), OUTPUT(14), OUTPUT(15), OUTPUT(16),
    SECTION("Setting -> Log"),
    ENUMF("path", log.path, kLogPath),
    SWITCH("job name", log.job_name),
    SWITCH("step name", log.step_name),
    SWITCH("barcode", log.barcode),
    SWITCH("tool name", log.tool_name),
    SWITCH("fasten time", log.fasten_time),
    SWITCH("preset no", log.preset_no),
    SWITCH("target torque", log.target_torque),
    SWITCH("converted torque", log.converted_torque),
    SWITCH("speed", log.speed),
    SWITCH("a1", log.a1),
    SWITCH("a2", log.a2),
    SWITCH("a3", log.a3),
    SWITCH("screw no", log.screw_no),
    SWITCH("error", log.error),
    SWITCH("direction", log.direction),
    SWITCH("status", log.status),
    SWITCH("snug", log.snug),
    SWITCH("seating", log.seating),
    SWITCH("clamp", log.clamp),
    SWITCH("prevailing", log.prevailing),
    SWITCH("compensation", log.compensation),
    SECTION("Setting -> Barcode"),
    BCTOOL(1), BCTOOL(2), BCTOOL(3), BCTOOL(4), BCTOOL(5), BCTOOL(6), BCTOOL(7), BCTOOL(8),
    SECTION("Network -> Ethernet"),
    ENUMF("dhcp", network.dhcp, kDhcp),
    IPV4("ip", network.ip),
    IPV4("netmask", network.netmask),
    IPV4("gateway", network.gateway),
    SECTION("Network -> Wi-Fi"),
    TEXT("ssid", network.ssid),
    TEXT("wifi password", network.wifi_password),
    ENUMF("band", network.band, kBand),
    SECTION("Network -> Wi-Fi -> Advanced"),
    ENUMF("country", network.country, kCountry),
    ENUMF("channel mode", network.channel_mode, kChannelMode),
    NUMBER("manual channel", network.manual_channel),
    SECTION("Share -> FTP"),
    SWITCH("ftp enable", share.ftp_enable),
    TEXT("ftp username", share.ftp_username),
    TEXT("ftp password", share.ftp_password),
    SECTION("Share -> Backup event forwarding"),
    SWITCH("bef enable", share.bef_enable),
    IPV4("bef server ip", share.bef_server_ip),
    NUMBER("bef port", share.bef_port),
    SECTION("Share -> Modbus proxy server"),
    SWITCH("proxy enable", share.proxy_enable),
    NUMBER("proxy port", share.proxy_port),
    SECTION("System"),
    TEXT("login password", system.login_password),
    TEXT("service password", service_password),
    ENUMF("language", system.language, kLanguage),
    ENUMF("brightness", system.brightness, kBrightness),
    ENUMF("volume", system.volume, kVolume),
    SECTION("Sound"),
    TEXT("ok", sound.ok),
    TEXT("ng", sound.ng),
    TEXT("etc", sound.etc),
    TEXT("tap", sound.tap),
};
static_assert(std::size(configs) == 121);

// The old record: its first 16 bytes, then all from byte 20 of the record on.
const SettingLegacySpan_t kLegacySpans[] = {{0, 0, 16}, {16, 20, 1680}};
const SettingLegacyMap_t kLegacy = {1696, kLegacySpans, (uint32_t)std::size(kLegacySpans)};

const char* const kFolders[] = {"./files",       "./files/log",   "./files/job", "./files/setting",
                                "./files/image", "./files/sound", "./xmap"};

const ThreadsLoop_t kLoops[] = {
    {"0", ThreadFunc_Default, false, nullptr},
    {"A", ThreadFunc_DiscoFromEth, false, nullptr},
    {"B", ThreadFunc_DiscoFromWlan, false, nullptr},
    {"C", ThreadFunc_Modbus, true, nullptr},
    {"D", ThreadFunc_DataBackUp, false, nullptr},
    {"E", ThreadFunc_Graph, false, nullptr},
    {"F", ThreadFunc_Barcode, false, nullptr},
    {"G", ThreadFunc_Netlink, false, nullptr},
    {"H", ThreadFunc_MicroSdState, false, nullptr},
    {"I", ThreadFunc_Hostapd, true, nullptr},
    {"J", ThreadFunc_Sound, true, nullptr},
    {"K", ThreadFunc_Gpio, false, nullptr},
    {"L", ThreadFunc_BEF, true, nullptr},
    {"M", ThreadFunc_BST, true, nullptr},
    {"N", ThreadFunc_ModbusRelay, false, Proxy_ThreadStart},
};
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
    .settingKeys = configs,
    .settingKeyCount = (uint32_t)std::size(configs),
    .settingDefaults = &dft_setting,
    .settingLegacy = &kLegacy,
    .folders = kFolders,
    .folderCount = (uint32_t)std::size(kFolders),
    .loops = kLoops,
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

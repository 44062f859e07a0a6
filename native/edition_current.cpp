// The current edition's profile: settings keys and defaults, the legacy
// settings file, folders, service loops, sounds, where results are kept, the
// tool-link registers and the model table.
#include <glib.h>

#include <cstddef>
#include <cstring>
#include <iterator>

#include "native/edition.h"
#include "native/mbus_proxy.h"
#include "native/model.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/sound.h"
#include "native/threads.h"

namespace {

// These are the name lists for the enum keys below; each ends with nullptr.
const char* const kOpmode[] = {"with job", "without job", nullptr};
const char* const kCountDir[] = {"up", "down", nullptr};
const char* const kCountUnit[] = {"per step", "per job", nullptr};
const char* const kJobSelType[] = {"binary", "direct", nullptr};
const char* const kBarcodeIf[] = {"local", "remote", nullptr};
const char* const kScanJobRunning[] = {"code update", "abort and load new", nullptr};
// All sixteen input entries share this list through INPUT(n), and all sixteen outputs share
// kOutputFunc through OUTPUT(n).
const char* const kInputFunc[] = {"disable",      "job select 1", "job select 2", "job select 3", "job select 4",
                                  "job select 5", "job select 6", "job select 7", "job select 8", "skip",
                                  "back",         "reset step",   "reset job",    "next job",     "previous job",
                                  "tool alarm reset", "emergency lock", nullptr};
const char* const kOutputFunc[] = {"disable", "fasten ok", "fasten ng",    "step ok", "step ng",
                                   "job ok",  "job ng",    "system ready", "alarm",   nullptr};
const char* const kLogPath[] = {"internal", "micro sd", nullptr};
const char* const kDhcp[] = {"static", "dhcp", nullptr};
const char* const kBand[] = {"2.4G", "5G", nullptr};
const char* const kCountry[] = {"us", "eu", "jp", nullptr};
const char* const kChannelMode[] = {"auto", "manual", nullptr};
const char* const kLanguage[] = {"english", "spanish", "french", "german", "mandarin", "portuguese", nullptr};
const char* const kBrightness[] = {"25", "50", "75", "100", nullptr};
const char* const kVolume[] = {"mute", "25", "50", "75", "100", nullptr};

// Starts from an all-zero record, so every field not set here defaults to 0, including every
// switch left untouched.
Setting_t MakeDefaults() {
  Setting_t s;
  memset(&s, 0, sizeof s);
  auto& op = s.operation;
  op.skip_without_pwd = 1;
  op.back_without_pwd = 1;
  op.reset_without_pwd = 1;
  op.disp_job_reset = 1;
  op.job_sel_without_pwd = 1;
  op.auto_job_restart = 1;
  op.load_log_day_onboot = 1;
  auto& lg = s.log;
  // These log columns are on by default. path, job name, step name, barcode, a1, a2 and the snug
  // to compensation columns stay 0.
  lg.tool_name = lg.fasten_time = lg.preset_no = lg.target_torque = lg.converted_torque = lg.speed = 1;
  lg.a3 = lg.screw_no = lg.error = lg.direction = lg.status = 1;
  auto& net = s.network;
  net.dhcp = 1;
  net.ip = (192u << 24) | (168u << 16) | (0u << 8) | 85u;
  net.netmask = 0xFFFFFF00u;
  net.gateway = (192u << 24) | (168u << 16) | (0u << 8) | 1u;
  g_strlcpy(net.ssid, "corvane", sizeof net.ssid);
  g_strlcpy(net.wifi_password, "70916283", sizeof net.wifi_password);
  net.band = 1;
  net.manual_channel = 0xFFFFFFFFu;
  auto& sh = s.share;
  sh.ftp_enable = 1;
  g_strlcpy(sh.ftp_username, "corvane", sizeof sh.ftp_username);
  g_strlcpy(sh.ftp_password, "dwen", sizeof sh.ftp_password);
  // The default passwords ("1" and the service default) ship as their hashes,
  // so a first start derives no keys.
  g_strlcpy(s.system.login_password, "$y$j65/K$Op5qogBvLFTAPotP7.f.Z0$8Uhd2nGBbrz9R5T7dDF/ys6WrrRv6okjBYrTA4jqWiB",
            sizeof s.system.login_password);
  g_strlcpy(s.service_password, "$y$j65/K$3DzlT4mQ5knOe1D7UUxQK1$FXXpMYOu1j8p4ZUpeJMtnj/iBpMtrnewSPYq2g/vyb3",
            sizeof s.service_password);
  // brightness and volume are set to positions 3 and 4, the last entries of kBrightness and
  // kVolume.
  s.system.brightness = 3;
  s.system.volume = 4;
  g_strlcpy(s.sound.ok, "ok.wav", sizeof s.sound.ok);
  g_strlcpy(s.sound.ng, "ng.wav", sizeof s.sound.ng);
  g_strlcpy(s.sound.etc, "etc.wav", sizeof s.sound.etc);
  g_strlcpy(s.sound.tap, "tap.wav", sizeof s.sound.tap);
  return s;
}

// OFF and SZ give each entry's byte offset and width inside Setting_t. Switches, enums, numbers
// and addresses are always 4 bytes wide; a text takes its field's whole array size.
#define OFF(f) (uint32_t) offsetof(Setting_t, f)
#define SZ(f) (uint32_t) sizeof(((Setting_t*)nullptr)->f)
// A SECTION entry carries a heading only, with offset 0, size 0 and no name list.
#define SECTION(text) {text, 0, 0, CONFIG_SECTION, nullptr}
#define SWITCH(key, f) {key, OFF(f), 4, CONFIG_SWITCH, nullptr}
#define ENUMF(key, f, names) {key, OFF(f), 4, CONFIG_ENUM, names}
#define NUMBER(key, f) {key, OFF(f), 4, CONFIG_NUMBER, nullptr}
#define TEXT(key, f) {key, OFF(f), SZ(f), CONFIG_TEXT, nullptr}
#define IPV4(key, f) {key, OFF(f), 4, CONFIG_IPV4, nullptr}
// Keys are 1-based and array indices are 0-based; for example, INPUT(16) makes the key "input.16"
// for io.input[15].
#define INPUT(n) ENUMF("input." #n, io.input[n - 1], kInputFunc)
#define OUTPUT(n) ENUMF("output." #n, io.output[n - 1], kOutputFunc)
// BCTOOL(n) makes the key "tool n" for barcode.tool[n - 1].
#define BCTOOL(n) SWITCH("tool " #n, barcode.tool[n - 1])


}  // namespace

// Built once during static initialization. The profile's settingDefaults points here, so
// MakeDefaults runs before anything reads the profile only when this initializer has already run.
const Setting_t dft_setting = MakeDefaults();

namespace {

// Entries are listed in file order, each SECTION starting a new heading. The key texts are the
// file's keys exactly as written here, so changing one changes what stored files must contain.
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
// 121 entries are 13 section headings plus 108 keys. Adding or removing an entry means updating
// this count.
static_assert(std::size(configs) == 121);

// The old record: its first 16 bytes, then all from byte 20 of the record on.
const SettingLegacySpan_t kLegacySpans[] = {{0, 0, 16}, {16, 20, 1680}};
// The span lengths, 16 and 1680, add up to the 1696 bytes given as the old record's size.
const SettingLegacyMap_t kLegacy = {1696, kLegacySpans, (uint32_t)std::size(kLegacySpans)};

// Folders are made in this order, so ./files exists before its subfolders are made.
const char* const kFolders[] = {"./files",       "./files/log",   "./files/job", "./files/setting",
                                "./files/image", "./files/sound", "./xmap"};

// Entry i is loop i, so the order must match the loop indices that callers such as Disco_Init pass
// to Threads_GetContext. Only the last entry has a non-null fourth field, Proxy_ThreadStart.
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
// This ties the table's length to LOOP_COUNT, so adding a loop index without a row, or a row
// without an index, fails to compile.
static_assert(std::size(kLoops) == LOOP_COUNT);

// Four sounds named in the settings, in the working files; the factory
// sounds are copied there on first start.
const SoundTable_t kSounds = {"./files/sound", SOUND_COUNT, Sound_SettingFile, Sound_ProvisionFactory, SOUND_TAP};

// Every logged result goes to the history store.
const ResultSink_t kResults = {Operation_Init, fet_append};

// Designated initializers name each register number, so a field left out here would be zero.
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
};

// Every model has these registers at the same numbers.
constexpr ToolModelRegs_t kRegs = {.clear = 277, .torqueUnit = 252, .screwCount = 247, .autoLock = 283};
constexpr uint32_t kNever = TOOL_FW_NEVER;

// type, family, default-name word, registration prefix, model text, backup word, icon, extended from
// firmware, chunked graph, barcode table, mode groups, told its index, stored-result wrap, registers.
const ToolModel_t kModels[] = {
    {0, TOOL_FAMILY_NONE, "",   "",      "",      nullptr, TOOL_ICON_NONE, kNever, false, false, TOOL_MODES_NONE,       false, 65032, kRegs},
    {1, TOOL_FAMILY_LN,   "LN", "LNR",   "LNR",   "LN",    TOOL_ICON_LN,   kNever, false, false, TOOL_MODES_NONE,       false, 100,   kRegs},
    {2, TOOL_FAMILY_KJ,   "KJ", "KJ",    "KJ",    "KJ",    TOOL_ICON_KJ,   kNever, false, true,  TOOL_MODES_NONE,       false, 65032, kRegs},
    {3, TOOL_FAMILY_KJ,   "KJ", "KJV",   "KJV",   "KJV",   TOOL_ICON_KJ,   1400,   false, true,  TOOL_MODES_NEWER_MAPS, false, 65032, kRegs},
    {4, TOOL_FAMILY_LN,   "LN", "LNVR",  "LNVR",  "LNV",   TOOL_ICON_LN,   0,      true,  false, TOOL_MODES_NONE,       false, 100,   kRegs},
    {5, TOOL_FAMILY_KW,   "KW", "KWV",   "KWV",   "KWV",   TOOL_ICON_KJ,   kNever, false, true,  TOOL_MODES_NONE,       true,  65032, kRegs},
    {6, TOOL_FAMILY_LN,   "LN", "LNVR+", "LNVR+", nullptr, TOOL_ICON_LN,   0,      true,  false, TOOL_MODES_ALWAYS,     false, 65032, kRegs},
};
// There are seven rows, for types 0 up to TOOL_MODEL_MAX.
static_assert(std::size(kModels) == TOOL_MODEL_MAX + 1);

// logFormat, graphLines, forwardFrame, ttyLink, tray, both device variables and every flag are
// left out, so in this profile they are null or false.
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
    .toolLink = &kToolLink,
    .models = kModels,
    .modelCount = (int)std::size(kModels),
};

}  // namespace

// Every call returns the same static profile, so callers may keep the reference.
const EditionProfile& Edition(void) { return kCurrent; }

// The earlier edition's profile: its settings keys (on the settings file it
// shares with the current edition) and defaults, its older fixed-layout
// settings file, folders, fourteen service loops (no Modbus proxy), three
// factory sounds, the result ring and its log rows, tool names, registers and
// frame rules, the set-up link, the tray poll and the board set-up.
#include <glib.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "edition1/native/bst.h"
#include "edition1/native/forward.h"
#include "edition1/native/ring.h"
#include "native/edition.h"
#include "native/graph.h"
#include "native/model.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/setting_table.h"
#include "native/sound.h"
#include "native/threads.h"
#include "native/usb.h"

namespace {

using namespace SettingNames;

// Input functions as this edition reads them; it writes 15 as the current
// edition names it ("tool alarm reset"), which it also reads as 15, so that a
// choice made here means the same in the other edition.
const char* const kInputNames[] = {"disable",      "job select 1", "job select 2", "job select 3", "job select 4",
                                   "job select 5", "job select 6", "job select 7", "job select 8", "skip",
                                   "back",         "reset step",   "reset job",    "next job",     "previous job",
                                   "alarm reset",  nullptr};

Setting_t MakeDefaults() {
  Setting_t s = SettingSharedDefaults();
  s.log.barcode = 1;
  return s;
}

// A row of the key table with the field's offset in the older 1144-byte
// record, whose image is the legacy settings file.
struct Row {
  ConfigEntry_t entry;
  uint32_t old;
};

constexpr uint32_t kNotInOldRecord = UINT32_MAX;

#define INPUT(n) \
  {{"input." #n, OFF(io.input[n - 1]), 4, CONFIG_ENUM, kInputNames, kInputFunc}, 220 + 4 * (n - 1)}
#define OLD_OUTPUT(n) {OUTPUT(n), 284 + 4 * (n - 1)}
#define OLD_BCTOOL(n) {BCTOOL(n), 412 + 4 * (n - 1)}

const Row kRows[] = {
    {SECTION("Setting -> Operation"), 0},
    {ENUMF("operation mode", operation.opmode, kOpmode), 0},
    {ENUMF("screw count direction", operation.screw_count_dir, kCountDir), 4},
    {ENUMF("screw count unit", operation.screw_count_unit, kCountUnit), 8},
    {ENUMF("job selection type", operation.job_sel_type, kJobSelType), 12},
    {ENUMF("barcode interfae", operation.barcode_if, kBarcodeIf), 16},
    {SWITCH("auto start job on boot", operation.auto_start_job), 20},
    {TEXT("default job name", operation.default_job_name), 24},
    {SWITCH("skip without pwd", operation.skip_without_pwd), 152},
    {SWITCH("back without pwd", operation.back_without_pwd), 156},
    {SWITCH("reset without pwd", operation.reset_without_pwd), 160},
    {SWITCH("disp job reset", operation.disp_job_reset), 164},
    {SWITCH("job sel without pwd", operation.job_sel_without_pwd), 168},
    {SWITCH("auto job restart", operation.auto_job_restart), 172},
    {SWITCH("backup manager", operation.backup_manager), 176},
    {SWITCH("bit socket tray", operation.bit_socket_tray), 180},
    {TEXT("bst tool name", operation.bst_tool_name), 184},
    {SECTION("Setting -> I/O -> Input"), 0},
    INPUT(1), INPUT(2), INPUT(3), INPUT(4), INPUT(5), INPUT(6), INPUT(7), INPUT(8),
    INPUT(9), INPUT(10), INPUT(11), INPUT(12), INPUT(13), INPUT(14), INPUT(15), INPUT(16),
    {SECTION("Setting -> I/O -> Output"), 0},
    OLD_OUTPUT(1), OLD_OUTPUT(2), OLD_OUTPUT(3), OLD_OUTPUT(4), OLD_OUTPUT(5), OLD_OUTPUT(6),
    OLD_OUTPUT(7), OLD_OUTPUT(8), OLD_OUTPUT(9), OLD_OUTPUT(10), OLD_OUTPUT(11), OLD_OUTPUT(12),
    OLD_OUTPUT(13), OLD_OUTPUT(14), OLD_OUTPUT(15), OLD_OUTPUT(16),
    {SECTION("Setting -> Log"), 0},
    {ENUMF("path", log.path, kLogPath), 348},
    {SWITCH("tool name", log.tool_name), 352},
    {SWITCH("barcode", log.barcode), 356},
    {SWITCH("fasten time", log.fasten_time), 360},
    {SWITCH("preset no", log.preset_no), 364},
    {SWITCH("target torque", log.target_torque), 368},
    {SWITCH("converted torque", log.converted_torque), 372},
    {SWITCH("speed", log.speed), 376},
    {SWITCH("a1", log.a1), 380},
    {SWITCH("a2", log.a2), 384},
    {SWITCH("a3", log.a3), 388},
    {SWITCH("screw no", log.screw_no), 392},
    {SWITCH("error", log.error), 396},
    {SWITCH("direction", log.direction), 400},
    {SWITCH("status", log.status), 404},
    {SWITCH("snug", log.snug), 408},
    {SECTION("Setting -> Barcode"), 0},
    OLD_BCTOOL(1), OLD_BCTOOL(2), OLD_BCTOOL(3), OLD_BCTOOL(4),
    OLD_BCTOOL(5), OLD_BCTOOL(6), OLD_BCTOOL(7), OLD_BCTOOL(8),
    {SECTION("Network -> Ethernet"), 0},
    {ENUMF("dhcp", network.dhcp, kDhcp), 444},
    {IPV4("ip", network.ip), 448},
    {IPV4("netmask", network.netmask), 452},
    {IPV4("gateway", network.gateway), 456},
    {SECTION("Network -> Wi-Fi"), 0},
    {TEXT("ssid", network.ssid), 460},
    {TEXT("wifi password", network.wifi_password), 588},
    {ENUMF("band", network.band, kBand), 716},
    {SECTION("Network -> Wi-Fi -> Advanced"), 0},
    {ENUMF("country", network.country, kCountry), 720},
    {ENUMF("channel mode", network.channel_mode, kChannelMode), 724},
    {NUMBER("manual channel", network.manual_channel), 728},
    {SECTION("Share -> FTP"), 0},
    {SWITCH("ftp enable", share.ftp_enable), 732},
    {TEXT("ftp username", share.ftp_username), 736},
    {TEXT("ftp password", share.ftp_password), 864},
    {SECTION("Share -> Backup event forwarding"), 0},
    {SWITCH("bef enable", share.bef_enable), 992},
    {IPV4("bef server ip", share.bef_server_ip), 996},
    {NUMBER("bef port", share.bef_port), 1000},
    {SECTION("System"), 0},
    {TEXT("login password", system.login_password), 1004},
    // The same service password as the current edition's, so that a save here
    // keeps it.
    {TEXT("service password", service_password), kNotInOldRecord},
    {ENUMF("language", system.language, kLanguage), 1132},
    {ENUMF("brightness", system.brightness, kBrightness), 1136},
    {ENUMF("volume", system.volume, kVolume), 1140},
};
static_assert(std::size(kRows) == 104);

template <size_t N>
std::array<ConfigEntry_t, N> KeysOf(const Row (&rows)[N]) {
  std::array<ConfigEntry_t, N> keys{};
  for (size_t i = 0; i < N; i++) keys[i] = rows[i].entry;
  return keys;
}

// The legacy file is the old record without its bytes 16 to 19: file bytes 0
// to 15 are record bytes 0 to 15, file bytes 16 on are record bytes 20 on.
// Record bytes 16 to 19 ("barcode interfae") are not in the file.
constexpr uint32_t kLegacySize = 1140;
constexpr uint32_t kLegacyGapAt = 16, kLegacyGap = 4;

std::vector<SettingLegacySpan_t> LegacySpans() {
  std::vector<SettingLegacySpan_t> spans;
  for (const Row& r : kRows) {
    const ConfigEntry_t& e = r.entry;
    if (e.type == CONFIG_SECTION || r.old == kNotInOldRecord) continue;
    if (r.old + e.size <= kLegacyGapAt)
      spans.push_back({r.old, e.offset, e.size});
    else if (r.old >= kLegacyGapAt + kLegacyGap)
      spans.push_back({r.old - kLegacyGap, e.offset, e.size});
  }
  return spans;
}

const char* const kFolders[] = {"./files", "./files/log", "./files/job", "./files/setting", "./files/image"};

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
    // Only polls: tray writes are made by the caller.
    {"M", ThreadFunc_BST, false, nullptr},
};
static_assert(std::size(kLoops) == LOOP_PROXY);

// Three factory sounds, read where they were installed: 0 tab (played at
// start), 1 ok, 2 ng.
const char* FactorySound(int number) {
  static const char* const kFiles[] = {"tab.wav", "ok.wav", "ng.wav"};
  return number >= 0 && number < (int)std::size(kFiles) ? kFiles[number] : nullptr;
}

// The device class plays OK as ok twice, NG as ng twice, tap (and etc, which
// this edition lacks) as ok once.
const SoundTable_t kSounds = {"./sound", 3, FactorySound, nullptr, 0, {{1, 2}, {2, 2}, {1, 1}, {1, 1}}};

// 18 columns, each row ending in a comma.
const FetLogFormat_t kLogFormat = {LOG_CSV_COLUMNS_BASIC "\n", true};

// The set-up link's block: registers 267 to 319 in one read; words 15 to 19
// (282 to 286) are never written back; no mode register.
const TtyLinkBlock_t kTtyReads[] = {{267, 53, 0}};
const TtyLinkBlock_t kTtyWrites[] = {{267, 15, 0}, {319, 1, 52}, {287, 16, 20}, {303, 16, 36}};
const TtyLinkLayout_t kTtyLink = {TOOL_REG_NONE, 53, kTtyReads, 1, kTtyWrites, 4, 0, 20, 36, 52};

// No tool index register; the tool is initialised by 77 in register 252.
const ToolLinkRegs_t kToolLink = {
    .lock = 4001,
    .graphTrigger = 4100,
    .eventMode = 4015,
    .resultAck = 4016,
    .toolIndex = TOOL_REG_NONE,
    .torqueMin = 1002,
    .torqueMax = 2002,
    .toolInit = 252,
    .toolInitCommand = 77,
    .ssid = 287,
    .psk = 303,
};

// LN-type tools (types 1 and 4) and KJ-type tools (any other type) keep these
// registers at their own numbers.
constexpr ToolModelRegs_t kLnRegs = {.clear = 277, .torqueUnit = 252, .screwCount = 247, .autoLock = 264};
constexpr ToolModelRegs_t kKjRegs = {.clear = 259, .torqueUnit = 260, .screwCount = 262, .autoLock = 264};
constexpr uint32_t kNever = TOOL_FW_NEVER;

// type, family, default-name word, registration prefix, model text, backup word, icon, extended from
// firmware, chunked graph, barcode table, mode groups, told its index, stored-result wrap, barcode form,
// registers. Names, prefixes and icons only for types 1 to 4, a parameter backup only for types 2 and 3;
// basic result frames and graph headers for every type; LN-type tools send a barcode as a block of 32
// registers, the others as bytes.
const ToolModel_t kModels[] = {
    {0, TOOL_FAMILY_NONE, "",     "",     "",     nullptr, TOOL_ICON_NONE, kNever, false, false, TOOL_MODES_NONE, false, 65032, TOOL_BARCODE_BYTES, kKjRegs},
    {1, TOOL_FAMILY_LN,   "LNR",  "LNR",  "LNR",  nullptr, TOOL_ICON_LN,   kNever, false, false, TOOL_MODES_NONE, false, 100,   TOOL_BARCODE_BLOCK, kLnRegs},
    {2, TOOL_FAMILY_KJ,   "KJ",   "KJ",   "KJ",   "KJ",    TOOL_ICON_KJ,   kNever, false, true,  TOOL_MODES_NONE, false, 65032, TOOL_BARCODE_BYTES, kKjRegs},
    {3, TOOL_FAMILY_KJ,   "KJV",  "KJV",  "KJV",  "KJV",   TOOL_ICON_KJ,   kNever, false, true,  TOOL_MODES_NONE, false, 65032, TOOL_BARCODE_BYTES, kKjRegs},
    {4, TOOL_FAMILY_LN,   "LNVR", "LNVR", "LNVR", nullptr, TOOL_ICON_LN,   kNever, false, false, TOOL_MODES_NONE, false, 100,   TOOL_BARCODE_BLOCK, kLnRegs},
    {5, TOOL_FAMILY_KJ,   "",     "",     "",     nullptr, TOOL_ICON_NONE, kNever, false, false, TOOL_MODES_NONE, false, 65032, TOOL_BARCODE_BYTES, kKjRegs},
    {6, TOOL_FAMILY_KJ,   "",     "",     "",     nullptr, TOOL_ICON_NONE, kNever, false, false, TOOL_MODES_NONE, false, 65032, TOOL_BARCODE_BYTES, kKjRegs},
};
static_assert(std::size(kModels) == TOOL_MODEL_MAX + 1);

const GraphWatchLines_t kGraphLines = {"success to recv trigger event", "event is trigger enable response",
                                       "event is trigger data (%d)", "event len too short (%d)"};

}  // namespace

const Setting_t dft_setting = MakeDefaults();

const EditionProfile& Edition(void) {
  static const auto configs = KeysOf(kRows);
  static const std::vector<SettingLegacySpan_t> spans = LegacySpans();
  static const SettingLegacyMap_t legacy = {kLegacySize, spans.data(), (uint32_t)spans.size()};
  static const EditionProfile profile = {
      .settingKeys = configs.data(),
      .settingKeyCount = (uint32_t)configs.size(),
      .settingDefaults = &dft_setting,
      .settingLegacy = &legacy,
      .folders = kFolders,
      .folderCount = (uint32_t)std::size(kFolders),
      .loops = kLoops,
      .loopCount = (int)std::size(kLoops),
      .sounds = &kSounds,
      .results = &ed1::fet_sink,
      .logFormat = &kLogFormat,
      .toolLink = &kToolLink,
      .models = kModels,
      .modelCount = (int)std::size(kModels),
      .graphAnswerAnyFunction = true,
      .graphLines = &kGraphLines,
      // Checked by nothing that reads these frames: the result and graph
      // rules go by the length, and so does every reader.
      .frameByteCountChecked = false,
      .resultCutLogged = true,
      .forwardFrame = ed1::Bef_FrameIndexInserted,
      .ttyLink = &kTtyLink,
      .tray = &ed1::bst_poller_each,
      .fbDeviceVariable = "EMWI_FBDEVICE",
      .touchDeviceVariable = "EMWI_TOUCHDEVICE",
      .singleTouch = true,
      .quitOnSigint = false,
      .gpioSettle = false,
      .ethtool = false,
  };
  return profile;
}

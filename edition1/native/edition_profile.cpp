// The earlier edition's profile: its settings keys (on the settings file it
// shares with the current edition) and defaults, its older fixed-layout
// settings file, folders, fourteen service loops (no Modbus proxy), three
// factory sounds, the result ring and its log rows, tool names, registers and
// frame rules, the set-up link, the tray poll and the board set-up.
#include <glib.h>

#include <cstddef>
#include <iterator>
#include <vector>

#include "edition1/native/bst.h"
#include "edition1/native/forward.h"
#include "edition1/native/ring.h"
#include "native/edition.h"
#include "native/edition_tables.h"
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

using namespace SettingRows;
constexpr auto configs = JoinTables(kOperation, kBstToolName, Inputs(kInputNames, kInputFunc), kOutputs, kLogHead,
                                    kLogToolName, kLogBarcode, kLogValues, kBarcodeToForwarding, kSystem);
static_assert(std::size(configs) == 104);

// The older 1144-byte record, whose image is the legacy settings file: where
// each field stands in it (an array as one field). The service password is
// not in it.
struct OldField {
  uint32_t old;
  uint32_t offset;
  uint32_t size;
};
#define OLD(at, f) {at, OFF(f), SZ(f)}
constexpr OldField kOldRecord[] = {
    OLD(0, operation.opmode),
    OLD(4, operation.screw_count_dir),
    OLD(8, operation.screw_count_unit),
    OLD(12, operation.job_sel_type),
    OLD(16, operation.barcode_if),
    OLD(20, operation.auto_start_job),
    OLD(24, operation.default_job_name),
    OLD(152, operation.skip_without_pwd),
    OLD(156, operation.back_without_pwd),
    OLD(160, operation.reset_without_pwd),
    OLD(164, operation.disp_job_reset),
    OLD(168, operation.job_sel_without_pwd),
    OLD(172, operation.auto_job_restart),
    OLD(176, operation.backup_manager),
    OLD(180, operation.bit_socket_tray),
    OLD(184, operation.bst_tool_name),
    OLD(220, io.input),
    OLD(284, io.output),
    OLD(348, log.path),
    OLD(352, log.tool_name),
    OLD(356, log.barcode),
    OLD(360, log.fasten_time),
    OLD(364, log.preset_no),
    OLD(368, log.target_torque),
    OLD(372, log.converted_torque),
    OLD(376, log.speed),
    OLD(380, log.a1),
    OLD(384, log.a2),
    OLD(388, log.a3),
    OLD(392, log.screw_no),
    OLD(396, log.error),
    OLD(400, log.direction),
    OLD(404, log.status),
    OLD(408, log.snug),
    OLD(412, barcode.tool),
    OLD(444, network.dhcp),
    OLD(448, network.ip),
    OLD(452, network.netmask),
    OLD(456, network.gateway),
    OLD(460, network.ssid),
    OLD(588, network.wifi_password),
    OLD(716, network.band),
    OLD(720, network.country),
    OLD(724, network.channel_mode),
    OLD(728, network.manual_channel),
    OLD(732, share.ftp_enable),
    OLD(736, share.ftp_username),
    OLD(864, share.ftp_password),
    OLD(992, share.bef_enable),
    OLD(996, share.bef_server_ip),
    OLD(1000, share.bef_port),
    OLD(1004, system.login_password),
    OLD(1132, system.language),
    OLD(1136, system.brightness),
    OLD(1140, system.volume),
};
#undef OLD
constexpr uint32_t kOldRecordSize = 1144;

// The old field that holds a key row's field, or null.
constexpr const OldField* OldFieldOf(const ConfigEntry_t& e) {
  for (const OldField& f : kOldRecord)
    if (e.offset >= f.offset && e.offset + e.size <= f.offset + f.size) return &f;
  return nullptr;
}

// The old fields follow each other without overlapping, up to the record's
// end; each is made of key rows, and every key row but the service password
// has its old field.
constexpr bool OldRecordFitsTheKeys() {
  uint32_t end = 0;
  for (const OldField& f : kOldRecord) {
    if (f.old < end) return false;
    end = f.old + f.size;
    uint32_t covered = 0;
    for (const ConfigEntry_t& e : configs)
      if (e.type != CONFIG_SECTION && e.offset >= f.offset && e.offset + e.size <= f.offset + f.size)
        covered += e.size;
    if (covered != f.size) return false;
  }
  if (end != kOldRecordSize) return false;
  for (const ConfigEntry_t& e : configs)
    if (e.type != CONFIG_SECTION && !OldFieldOf(e) && e.offset != OFF(service_password)) return false;
  return true;
}
static_assert(OldRecordFitsTheKeys());

// The legacy file is the old record without its bytes 16 to 19: file bytes 0
// to 15 are record bytes 0 to 15, file bytes 16 on are record bytes 20 on.
// Record bytes 16 to 19 ("barcode interfae") are not in the file.
constexpr uint32_t kLegacyGapAt = 16, kLegacyGap = 4;
constexpr uint32_t kLegacySize = kOldRecordSize - kLegacyGap;

// A span for each key row in the file, in the order of the rows.
std::vector<SettingLegacySpan_t> LegacySpans() {
  std::vector<SettingLegacySpan_t> spans;
  for (const ConfigEntry_t& e : configs) {
    const OldField* f = e.type == CONFIG_SECTION ? nullptr : OldFieldOf(e);
    if (!f) continue;
    uint32_t old = f->old + (e.offset - f->offset);
    if (old + e.size <= kLegacyGapAt)
      spans.push_back({old, e.offset, e.size});
    else if (old >= kLegacyGapAt + kLegacyGap)
      spans.push_back({old - kLegacyGap, e.offset, e.size});
  }
  return spans;
}

const char* const kFolders[] = {"./files", "./files/log", "./files/job", "./files/setting", "./files/image"};

constexpr ThreadsLoop_t kOwnLoops[] = {
    // Only polls: tray writes are made by the caller.
    {"M", ThreadFunc_BST, false, nullptr},
};
constexpr auto kLoops = JoinTables(kSharedLoops, kOwnLoops);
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
  static const std::vector<SettingLegacySpan_t> spans = LegacySpans();
  static const SettingLegacyMap_t legacy = {kLegacySize, spans.data(), (uint32_t)spans.size()};
  static const EditionProfile profile = {
      .settingKeys = configs.data(),
      .settingKeyCount = (uint32_t)configs.size(),
      .settingDefaults = &dft_setting,
      .settingLegacy = &legacy,
      .folders = kFolders,
      .folderCount = (uint32_t)std::size(kFolders),
      .loops = kLoops.data(),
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

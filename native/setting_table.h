// Building blocks of the editions' settings key tables: the value names both
// editions write, the defaults they share, the makers of table rows from the
// record's fields, and the rows both editions have. Each edition joins its
// table from these and its own rows (JoinTables), in the order of its file.
// Included only by the files that define a key table.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "native/edition_tables.h"
#include "native/setting.h"

namespace SettingNames {

// Each name array is ended by a null entry, and a name's index is the value stored in the record.
// Here "without job" is 1, matching the opmode comment.
inline constexpr const char* kOpmode[] = {"with job", "without job", nullptr};
inline constexpr const char* kCountDir[] = {"up", "down", nullptr};
inline constexpr const char* kCountUnit[] = {"per step", "per job", nullptr};
inline constexpr const char* kJobSelType[] = {"binary", "direct", nullptr};
inline constexpr const char* kBarcodeIf[] = {"local", "remote", nullptr};
// Index equals SysInputFunc: 17 names for values 0 to 16, with "job select 1" to "job select 8" at
// 1 to 8 and "emergency lock" at 16.
inline constexpr const char* kInputFunc[] = {
    "disable",      "job select 1", "job select 2", "job select 3",     "job select 4",  "job select 5",
    "job select 6", "job select 7", "job select 8", "skip",             "back",          "reset step",
    "reset job",    "next job",     "previous job", "tool alarm reset", "emergency lock", nullptr};
// Nine names for the SysOutFunc values 0 to 8.
inline constexpr const char* kOutputFunc[] = {"disable", "fasten ok", "fasten ng",    "step ok", "step ng",
                                              "job ok",  "job ng",    "system ready", "alarm",   nullptr};
inline constexpr const char* kLogPath[] = {"internal", "micro sd", nullptr};
inline constexpr const char* kDhcp[] = {"static", "dhcp", nullptr};
inline constexpr const char* kBand[] = {"2.4G", "5G", nullptr};
inline constexpr const char* kCountry[] = {"us", "eu", "jp", nullptr};
inline constexpr const char* kChannelMode[] = {"auto", "manual", nullptr};
inline constexpr const char* kLanguage[] = {"english",  "spanish",    "french", "german",
                                            "mandarin", "portuguese", nullptr};
// The record stores the index and not the percentage, so "100" is stored as 3.
inline constexpr const char* kBrightness[] = {"25", "50", "75", "100", nullptr};
// Index 0 is "mute", and "100" is stored as 4.
inline constexpr const char* kVolume[] = {"mute", "25", "50", "75", "100", nullptr};

}  // namespace SettingNames

// The defaults both editions give the fields they share.
inline Setting_t SettingSharedDefaults() {
  Setting_t s;
  // Zeroing first gives every field not set below, reserved bytes included, the value 0, and
  // leaves each text field NUL-terminated.
  memset(&s, 0, sizeof s);
  auto& op = s.operation;
  op.skip_without_pwd = 1;
  op.back_without_pwd = 1;
  op.reset_without_pwd = 1;
  op.disp_job_reset = 1;
  op.job_sel_without_pwd = 1;
  op.auto_job_restart = 1;
  auto& lg = s.log;
  // The chained assignments set each named flag to 1. The log flags not named here and on the next
  // line stay 0.
  lg.tool_name = lg.fasten_time = lg.preset_no = lg.target_torque = lg.converted_torque = lg.speed = 1;
  lg.a3 = lg.screw_no = lg.error = lg.direction = lg.status = 1;
  auto& net = s.network;
  net.dhcp = 1;
  net.ip = (192u << 24) | (168u << 16) | (0u << 8) | 85u;
  // Written in the same order, this is 255.255.255.0.
  net.netmask = 0xFFFFFF00u;
  net.gateway = (192u << 24) | (168u << 16) | (0u << 8) | 1u;
  // g_strlcpy cuts each text to its field and always ends it with a NUL.
  g_strlcpy(net.ssid, "corvane", sizeof net.ssid);
  g_strlcpy(net.wifi_password, "70916283", sizeof net.wifi_password);
  // Index 1 of kBand, which is "5G".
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
  // Indexes into kBrightness and kVolume, where both defaults name "100".
  s.system.brightness = 3;
  s.system.volume = 4;
  return s;
}

// Byte offset of a field in the packed record; OFF(io) is 232, as the header's static_assert
// fixes.
#define OFF(f) (uint32_t) offsetof(Setting_t, f)
// sizeof does not evaluate its operand, so the null pointer is never read. SZ(io.input) is 64 and
// SZ(network.ssid) is 128.
#define SZ(f) (uint32_t) sizeof(((Setting_t*)nullptr)->f)
// Section rows carry only their heading text; their offset and size are 0, and both name pointers
// are null.
#define SECTION(text) {text, 0, 0, CONFIG_SECTION, nullptr}
// SWITCH, ENUMF, NUMBER and IPV4 rows each cover one 4-byte field. Their spelled member is left
// null, so an enumeration writes its names as they are.
#define SWITCH(key, f) {key, OFF(f), 4, CONFIG_SWITCH, nullptr}
#define ENUMF(key, f, names) {key, OFF(f), 4, CONFIG_ENUM, names}
#define NUMBER(key, f) {key, OFF(f), 4, CONFIG_NUMBER, nullptr}
// A text row spans the whole array, terminator included, for example 33 bytes for bst_tool_name.
#define TEXT(key, f) {key, OFF(f), SZ(f), CONFIG_TEXT, nullptr}
#define IPV4(key, f) {key, OFF(f), 4, CONFIG_IPV4, nullptr}
// Takes a 1-based number, which is stringized into the key. OUTPUT(3) gives key "output.3" on
// io.output[2], at offset 296 + 8 = 304.
#define OUTPUT(n) ENUMF("output." #n, io.output[n - 1], SettingNames::kOutputFunc)
// BCTOOL(1) gives key "tool 1" on barcode.tool[0], at offset 448.
#define BCTOOL(n) SWITCH("tool " #n, barcode.tool[n - 1])

// The rows both editions have, by section and in the order both write them;
// where an edition has rows of its own between two, they are parts apart.
namespace SettingRows {

using namespace SettingNames;

// Rows appear in the order they are written to the file. The table ends at "bit socket tray"; the
// operation fields after it have no row here.
inline constexpr ConfigEntry_t kOperation[] = {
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
};
// A table of one row, so an edition can join it wherever its own file order puts it.
inline constexpr ConfigEntry_t kBstToolName[] = {TEXT("bst tool name", operation.bst_tool_name)};

// The input section, with the edition's names of the input functions (and
// those it writes where they differ).
constexpr std::array<ConfigEntry_t, 17> Inputs(const char* const* names, const char* const* spelled = nullptr) {
  constexpr const char* kKeys[] = {"input.1",  "input.2",  "input.3",  "input.4",  "input.5",  "input.6",
                                   "input.7",  "input.8",  "input.9",  "input.10", "input.11", "input.12",
                                   "input.13", "input.14", "input.15", "input.16"};
  // Ties the key count to the array length (64 / 4 = 16), so a change to io.input without matching
  // keys fails to compile.
  static_assert(std::size(kKeys) == SZ(io.input) / SZ(io.input[0]));
  // 17 rows: one section heading plus the 16 inputs, value-initialized before they are filled.
  std::array<ConfigEntry_t, 17> rows{};
  rows[0] = SECTION("Setting -> I/O -> Input");
  // Input i sits at 232 + 4i, so input.16 is at 292, right before io.output at 296. Every row
  // carries the edition's names and spelled arrays.
  for (uint32_t i = 0; i < std::size(kKeys); i++)
    rows[i + 1] = {kKeys[i], OFF(io.input) + i * SZ(io.input[0]), SZ(io.input[0]), CONFIG_ENUM, names, spelled};
  return rows;
}

// Unlike the inputs, all 16 output rows use the shared kOutputFunc names.
inline constexpr ConfigEntry_t kOutputs[] = {
    SECTION("Setting -> I/O -> Output"),
    OUTPUT(1), OUTPUT(2), OUTPUT(3), OUTPUT(4), OUTPUT(5), OUTPUT(6), OUTPUT(7), OUTPUT(8),
    OUTPUT(9), OUTPUT(10), OUTPUT(11), OUTPUT(12), OUTPUT(13), OUTPUT(14), OUTPUT(15), OUTPUT(16),
};

inline constexpr ConfigEntry_t kLogHead[] = {
    SECTION("Setting -> Log"),
    ENUMF("path", log.path, kLogPath),
};
// The tool name and barcode flags are tables of one row each, so editions can place them apart.
// kLogValues has no rows for seating, clamp, prevailing or compensation.
inline constexpr ConfigEntry_t kLogToolName[] = {SWITCH("tool name", log.tool_name)};
inline constexpr ConfigEntry_t kLogBarcode[] = {SWITCH("barcode", log.barcode)};
inline constexpr ConfigEntry_t kLogValues[] = {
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
};

// From the barcode section to the forwarding section.
inline constexpr ConfigEntry_t kBarcodeToForwarding[] = {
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
};

// Both editions write the one service password, so that a save in either
// keeps it.
inline constexpr ConfigEntry_t kSystem[] = {
    SECTION("System"),
    TEXT("login password", system.login_password),
    TEXT("service password", service_password),
    ENUMF("language", system.language, kLanguage),
    ENUMF("brightness", system.brightness, kBrightness),
    ENUMF("volume", system.volume, kVolume),
};

}  // namespace SettingRows

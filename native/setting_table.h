// Building blocks of the editions' settings key tables: the value names both
// editions write, the defaults they share, and the makers of table rows from
// the record's fields.
// Included only by the files that define a key table.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "native/setting.h"

namespace SettingNames {

inline constexpr const char* kOpmode[] = {"with job", "without job", nullptr};
inline constexpr const char* kCountDir[] = {"up", "down", nullptr};
inline constexpr const char* kCountUnit[] = {"per step", "per job", nullptr};
inline constexpr const char* kJobSelType[] = {"binary", "direct", nullptr};
inline constexpr const char* kBarcodeIf[] = {"local", "remote", nullptr};
inline constexpr const char* kInputFunc[] = {
    "disable",      "job select 1", "job select 2", "job select 3",     "job select 4",  "job select 5",
    "job select 6", "job select 7", "job select 8", "skip",             "back",          "reset step",
    "reset job",    "next job",     "previous job", "tool alarm reset", "emergency lock", nullptr};
inline constexpr const char* kOutputFunc[] = {"disable", "fasten ok", "fasten ng",    "step ok", "step ng",
                                              "job ok",  "job ng",    "system ready", "alarm",   nullptr};
inline constexpr const char* kLogPath[] = {"internal", "micro sd", nullptr};
inline constexpr const char* kDhcp[] = {"static", "dhcp", nullptr};
inline constexpr const char* kBand[] = {"2.4G", "5G", nullptr};
inline constexpr const char* kCountry[] = {"us", "eu", "jp", nullptr};
inline constexpr const char* kChannelMode[] = {"auto", "manual", nullptr};
inline constexpr const char* kLanguage[] = {"english",  "spanish",    "french", "german",
                                            "mandarin", "portuguese", nullptr};
inline constexpr const char* kBrightness[] = {"25", "50", "75", "100", nullptr};
inline constexpr const char* kVolume[] = {"mute", "25", "50", "75", "100", nullptr};

}  // namespace SettingNames

// The defaults both editions give the fields they share.
inline Setting_t SettingSharedDefaults() {
  Setting_t s;
  memset(&s, 0, sizeof s);
  auto& op = s.operation;
  op.skip_without_pwd = 1;
  op.back_without_pwd = 1;
  op.reset_without_pwd = 1;
  op.disp_job_reset = 1;
  op.job_sel_without_pwd = 1;
  op.auto_job_restart = 1;
  auto& lg = s.log;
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
  s.system.brightness = 3;
  s.system.volume = 4;
  return s;
}

#define OFF(f) (uint32_t) offsetof(Setting_t, f)
#define SZ(f) (uint32_t) sizeof(((Setting_t*)nullptr)->f)
#define SECTION(text) {text, 0, 0, CONFIG_SECTION, nullptr}
#define SWITCH(key, f) {key, OFF(f), 4, CONFIG_SWITCH, nullptr}
#define ENUMF(key, f, names) {key, OFF(f), 4, CONFIG_ENUM, names}
#define NUMBER(key, f) {key, OFF(f), 4, CONFIG_NUMBER, nullptr}
#define TEXT(key, f) {key, OFF(f), SZ(f), CONFIG_TEXT, nullptr}
#define IPV4(key, f) {key, OFF(f), 4, CONFIG_IPV4, nullptr}
#define OUTPUT(n) ENUMF("output." #n, io.output[n - 1], SettingNames::kOutputFunc)
#define BCTOOL(n) SWITCH("tool " #n, barcode.tool[n - 1])

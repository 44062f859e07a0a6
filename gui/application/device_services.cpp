// Device class: the services the settings pages apply: sound files, Wi-Fi
// values, FTP server, result forwarding and the peer-to-peer
// archive of the working files.
#include <limits.h>

#include <cstring>
#include <string>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/bef.h"
#include "native/common.h"
#include "native/net.h"
#include "native/setting.h"
#include "native/share.h"
#include "native/sound.h"
#include "native/wlan.h"

namespace Application {

namespace {

char* SoundField(int32_t n) {
  SettingSound_t& s = setting.sound;
  switch (n) {
    case 0: return s.ok;
    case 1: return s.ng;
    case 2: return s.etc;
    case 3: return s.tap;
    default: return nullptr;
  }
}

constexpr size_t kSoundField = sizeof(SettingSound_t::ok);

// A typed text as the program that takes it will have it: 8-bit, the
// keypad's marks removed.
std::string Plain(const String& text) { return Common_PlainText(Core::ToNative(text, text.size() + 1).c_str()); }

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

String DeviceClass::GetSoundFile(int32_t n) {
  const char* f = SoundField(n);
  return f ? Core::FromNative(f, kSoundField - 1) : String();
}

int32_t DeviceClass::SetSoundFile(int32_t n, const String& name) {
  char* f = SoundField(n);
  if (!f || name.empty() || name.size() >= kSoundField) return -1;
  return setting_set_text(f, kSoundField, Core::ToNative(name, kSoundField).c_str()) == 0 ? 0 : -1;
}

void DeviceClass::SoundReload() { Sound_Reload(); }

void DeviceClass::SetWifiAdvanced(int32_t country, int32_t channelMode, int32_t channel) {
  SettingNetwork_t& net = setting.network;
  net.country = (uint32_t)country;
  net.channel_mode = (uint32_t)channelMode;
  net.manual_channel = (uint32_t)channel;
}

String DeviceClass::CheckWifiConf(const String& ssid, const String& passphrase) {
  // The settings keep 127 characters; what the access point takes is its own rule.
  std::string s = Plain(ssid), p = Plain(passphrase);
  const char* why = nullptr;
  if (Hostapd_CheckConfig(s.c_str(), p.c_str(), &why) == 0) why = nullptr;
  std::fill(p.begin(), p.end(), '\0');
  return why ? Core::FromNative(why) : String();
}

String DeviceClass::CheckFtpAccount(const String& user, const String& password) {
  std::string u = Plain(user), p = Plain(password);
  String why;
  if (!u.empty() && FtpServer_CheckUser(u.c_str()) != 0)
    why = u"The user name cannot hold ':' or control characters.";
  else if (HasControl(p))
    why = u"The password cannot hold control characters.";
  std::fill(p.begin(), p.end(), '\0');
  return why;
}

void DeviceClass::FtpStop() { kill_ftpd(); }
int32_t DeviceClass::FtpStart() { return run_ftpd(); }
bool DeviceClass::FtpMakeUser() { return FtpServer_MakeUser() == 0; }

void DeviceClass::BefCloseServerStream(const char* reason) { Bef_CloseServerStream(reason); }

void DeviceClass::P2PSave(const String& path) { Net_PushMsgQ_P2PSave(Core::ToNative(path, PATH_MAX).c_str()); }
void DeviceClass::P2PLoad(const String& path) { Net_PushMsgQ_P2PLoad(Core::ToNative(path, PATH_MAX).c_str()); }

}  // namespace Application

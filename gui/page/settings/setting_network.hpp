// The network settings page: the Wi-Fi access point on wlan0 (SSID,
// passphrase, band, and country and channel in the advanced pop-up) and the
// Ethernet eth0 (DHCP or a static address), each applied by its own button.
#pragma once

#include <array>

#include "gui/application/carriers.hpp"
#include "gui/page/settings/setting_parts.hpp"
#include "gui/unit/wlan_advanced.hpp"

namespace Page {

class SettingNetwork : public Core::Group {
 public:
  void Init() override;
  // When the Wi-Fi restart after an apply is still waiting for its timer,
  // stops the timer and brings wlan0 up now.
  void RunPendingNow();

  void OnSetEthDhcp(int32_t value);
  int32_t OnGetEthDhcp() const { return EthDhcp; }
  void OnSetBand(int32_t value);
  int32_t OnGetBand() const { return Band; }
  uint32_t GetIp() const { return SettingParts::ReadAddress(IpBoxes); }
  uint32_t GetMask() const { return SettingParts::ReadAddress(MaskBoxes); }
  uint32_t GetGw() const { return SettingParts::ReadAddress(GatewayBoxes); }
  void TouchHandler(Core::Object* sender);
  void PresentAdvanced(Core::Object* sender);
  void DismissAdvanced(Core::Object* sender);
  void PresentDialog1(const Core::String& title, const Core::String& message);
  void DismissDialog1(Core::Object* sender);
  void Wlan0UpProc(Core::Object* sender);
  void OnRelease(Core::Object* sender);

  int32_t EthDhcp = 1;
  int32_t Band = 0;
  int32_t PendingCountry = 0, PendingChannelMode = 0, PendingChannel = -1;
  bool AdvancedChanged = false;
  Core::Ref<Core::Timer> WifiTimer;
  Core::Ref<Unit::WIFI_CONF_T> WifiConf;
  Core::Ref<Unit::IF_ADDR_T> StaticAddrs;

  Core::Ref<Unit::TextBoxRound> SsidBox, PasswordBox;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> BandRadios, DhcpRadios;
  Core::Ref<WidgetSet::PushButton> AdvancedButton, WifiApplyButton, EthApplyButton;
  SettingParts::AddressBoxes IpBoxes, MaskBoxes, GatewayBoxes;
  std::array<Core::Ref<Views::Text>, 3> AddressLabels;
  Core::Ref<Unit::WlanAdvanced> Advanced;
  Core::Ref<Unit::ErrorPopup> Dialog1;

 private:
  void ApplyWifi();
  void ApplyEthernet();
};

}  // namespace Page

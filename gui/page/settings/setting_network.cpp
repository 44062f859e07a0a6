/*
 * Builds the network page and applies its two sections separately: Wi-Fi through ApplyWifi and
 * Ethernet through ApplyEthernet, both reached from TouchHandler by comparing the sender with each
 * Apply button. Band and DHCP radios go through outlets to OnSetBand and OnSetEthDhcp, which keep
 * Band and EthDhcp. The advanced pop-up only records pending country and channel values, which
 * ApplyWifi sends only if AdvancedChanged is set. After a Wi-Fi apply, wlan0 is brought down and
 * WifiTimer brings it back up about a second later, or at once through RunPendingNow.
 */
#include "gui/page/settings/setting_network.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
// Interface numbers passed to ToolLostByNetif to say which link was taken down.
constexpr int32_t kEth0 = 1, kWlan0 = 2;
}

void SettingNetwork::Init() {
  using namespace SettingParts;
  auto self = SelfAs<SettingNetwork>();
  SetBounds({0, 0, 1090, 760});
  PutBackground(*this);
  Core::Slot release(self, &SettingNetwork::OnRelease);
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;

  PutCaption(*this, {40, 20, 600, 60}, 14, "Wi-Fi AP");
  PutLabel(*this, {40, 80, 250, 130}, "SSID   :");
  SsidBox = PutTextBox(*this, {260, 80, 660, 130}, "SsidBox");
  SsidBox->Caption = u"SSID";
  PutLabel(*this, {680, 80, 1000, 130}, "max 32", left);
  PutLabel(*this, {40, 145, 250, 195}, "Password   :");
  PasswordBox = PutTextBox(*this, {260, 145, 660, 195}, "PasswordBox", true);
  PasswordBox->Caption = u"Password";
  PutLabel(*this, {680, 145, 1000, 195}, "min 8 %~ max 32", left);
  PutLabel(*this, {40, 210, 250, 260}, "Band   :");
  // The band radios write through this outlet, so choosing a radio calls OnSetBand.
  auto band = Core::MakeOutlet<int32_t>(self, "Band", &SettingNetwork::OnGetBand, &SettingNetwork::OnSetBand);
  BandRadios[0] = PutRadio(*this, {270, 215, 470, 255}, "   2.4 GHz", 0, band, release);
  BandRadios[1] = PutRadio(*this, {490, 215, 690, 255}, "   5 GHz", 1, band, release);
  AdvancedButton = PutButton(*this, {700, 280, 860, 335}, "Advanced", Core::Slot(self, &SettingNetwork::PresentAdvanced));
  WifiApplyButton = PutButton(*this, {880, 280, 1040, 335}, "Apply", Core::Slot(self, &SettingNetwork::TouchHandler));

  PutDivider(*this, {30, 355, 1060, 357});

  PutCaption(*this, {40, 372, 600, 412}, 18, "Ethernet");
  auto dhcp = Core::MakeOutlet<int32_t>(self, "EthDhcp", &SettingNetwork::OnGetEthDhcp, &SettingNetwork::OnSetEthDhcp);
  // EthDhcp is 1 for DHCP and 0 for a static address, so each radio's selector matches that value.
  DhcpRadios[0] = PutRadio(*this, {70, 420, 760, 460}, "   DHCP (Obtain an IP address automatically)", 1, dhcp, release);
  DhcpRadios[1] = PutRadio(*this, {70, 468, 760, 508}, "   Static (Use the following IP address) : ", 0, dhcp, release);
  AddressLabels[0] = PutLabel(*this, {40, 525, 300, 575}, "IP address   :");
  IpBoxes = PutAddress(*this, 320, 525, "IpBox", "IP address");
  AddressLabels[1] = PutLabel(*this, {40, 585, 300, 635}, "Subnet mask   :");
  MaskBoxes = PutAddress(*this, 320, 585, "MaskBox", "Subnet mask");
  AddressLabels[2] = PutLabel(*this, {40, 645, 300, 695}, "Default gateway   :");
  GatewayBoxes = PutAddress(*this, 320, 645, "GatewayBox", "Default gateway");
  EthApplyButton = PutButton(*this, {880, 690, 1040, 745}, "Apply", Core::Slot(self, &SettingNetwork::TouchHandler));

  // Armed by ApplyWifi; Wlan0UpProc disables the timer again, so it fires only once after each
  // apply.
  WifiTimer = Core::New<Core::Timer>();
  WifiTimer->SetPeriod(1000);
  WifiTimer->OnTrigger = Core::Slot(self, &SettingNetwork::Wlan0UpProc);

  // The stored values.
  auto dev = Application::Device();
  WifiConf = dev->GetWifiConf();
  SsidBox->OnSetString(WifiConf->Ssid);
  PasswordBox->OnSetString(WifiConf->Password);
  // Band is written directly rather than through OnSetBand, so loading the stored band does not
  // reset the advanced channel settings; the notification updates the radios.
  Band = dev->OnGetWifiBand();
  Core::NotifyObservers(this, "Band");
  // Goes through the setter so the address boxes and labels are enabled or greyed to match the
  // stored mode.
  OnSetEthDhcp(dev->OnGetEthDhcp());
  StaticAddrs = dev->GetEthStaticAddrs();
  ShowAddress(IpBoxes, StaticAddrs->Ip);
  ShowAddress(MaskBoxes, StaticAddrs->Netmask);
  ShowAddress(GatewayBoxes, StaticAddrs->Gateway);
  // The pending advanced values start as stored, so an Apply after the pop-up was cancelled sends
  // nothing new.
  PendingCountry = dev->GetWifiCountry();
  PendingChannelMode = dev->GetWifiChannelMode();
  PendingChannel = dev->GetWifiManualChannel();
}

void SettingNetwork::OnSetEthDhcp(int32_t value) {
  EthDhcp = value;
  // Any value other than 1 is treated as static, and only then are the address entries editable.
  bool statics = value != 1;
  for (auto* boxes : {&IpBoxes, &MaskBoxes, &GatewayBoxes}) SettingParts::EnableAddress(*boxes, statics);
  for (auto& l : AddressLabels) SettingParts::ShowLabel(*l, statics);
  Core::NotifyObservers(this, "EthDhcp");
}

void SettingNetwork::OnSetBand(int32_t value) {
  // Choosing the band already selected returns here and keeps the chosen channel.
  if (value == Band) return;
  Band = value;
  // Another band: its channels differ, so automatic until chosen again.
  Application::Device()->SetWifiAdvanced(Application::Device()->GetWifiCountry(), 0, -1);
  Core::NotifyObservers(this, "Band");
}

void SettingNetwork::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void SettingNetwork::TouchHandler(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (sender == WifiApplyButton.get())
    ApplyWifi();
  else if (sender == EthApplyButton.get())
    ApplyEthernet();
}

void SettingNetwork::ApplyWifi() {
  auto dev = Application::Device();
  Core::String ssid = SsidBox->OnGetString(), password = PasswordBox->OnGetString();
  // The checks run in order, and the first failure shows its message and stops the apply.
  if (ssid.empty()) return PresentDialog1(u"Error", u"Please input the SSID");
  if (password.empty()) return PresentDialog1(u"Error", u"Please input the Password");
  // Counted as the access point gets them, without the keypad's marks.
  size_t ssidLength = Views::DisplayText(ssid).size(), passwordLength = Views::DisplayText(password).size();
  if (ssidLength > 32) return PresentDialog1(u"Error", u"Invalid SSID length (max 32)");
  if (passwordLength < 8 || passwordLength > 32)
    return PresentDialog1(u"Error", u"Invalid Password length (min 8 %~ max 32)");
  Core::String why = dev->CheckWifiConf(ssid, password);
  if (!why.empty()) return PresentDialog1(u"Error", why);

  auto stored = dev->GetWifiConf();
  // When nothing differs from the stored values, nothing is written and no message appears.
  if (ssid == stored->Ssid && password == stored->Password && Band == dev->OnGetWifiBand() && !AdvancedChanged)
    return;
  auto conf = Core::New<Unit::WIFI_CONF_T>();
  conf->Ssid = ssid;
  conf->Password = password;
  dev->SetWifiConf(conf);
  WifiConf = conf;
  dev->OnSetWifiBand(Band);
  if (AdvancedChanged)
    dev->SetWifiAdvanced(PendingCountry, PendingChannelMode, PendingChannelMode == 1 ? PendingChannel : -1);
  // Tools connected over wlan0 are dropped with the link; the timer brings wlan0 up a second later
  // through Wlan0UpProc.
  dev->Wlan0Down();
  dev->ToolLostByNetif(kWlan0);
  WifiTimer->SetEnabled(false);
  WifiTimer->SetEnabled(true);
  dev->SaveSetting();
  // Cleared only after a successful apply, so pending advanced values stay in effect until then.
  AdvancedChanged = false;
  PresentDialog1(u"Message", u"Changes have been applied.");
}

void SettingNetwork::ApplyEthernet() {
  using SettingParts::FirstIsZero;
  auto dev = Application::Device();
  int32_t storedDhcp = dev->OnGetEthDhcp();
  auto stored = dev->GetEthStaticAddrs();
  auto addrs = Core::New<Unit::IF_ADDR_T>();
  // In DHCP mode addrs keeps its default addresses, and nothing is done if the stored mode is DHCP
  // already.
  if (EthDhcp == 1) {
    if (storedDhcp == 1) return;
    // DHCP keeps no static addresses: 0.0.0.0 for all three.
  } else {
    addrs->Ip = GetIp();
    addrs->Netmask = GetMask();
    addrs->Gateway = GetGw();
    // This check runs before validation, so unchanged static values return silently even if they
    // would fail it.
    if (storedDhcp == EthDhcp && addrs->Ip == stored->Ip && addrs->Netmask == stored->Netmask &&
        addrs->Gateway == stored->Gateway)
      return;
    if (addrs->Ip == 0 || FirstIsZero(IpBoxes)) return PresentDialog1(u"Error", u"Invalid ip address.");
    if (addrs->Netmask == 0 || FirstIsZero(MaskBoxes)) return PresentDialog1(u"Error", u"Invalid netmask address.");
  }
  if (storedDhcp != EthDhcp) dev->OnSetEthDhcp(EthDhcp);
  dev->SetEthStaticAddrs(addrs);
  StaticAddrs = addrs;
  // eth0 is restarted right away, with its tools dropped in between, unlike wlan0, which waits for
  // the timer.
  dev->Eth0Down();
  dev->ToolLostByNetif(kEth0);
  dev->Eth0Up();
  dev->SaveSetting();
  PresentDialog1(u"Message", u"Changes have been applied.");
}

void SettingNetwork::PresentAdvanced(Core::Object*) {
  Application::Device()->SoundTap();
  // Only one advanced pop-up at a time; a further touch just plays the tap.
  if (Advanced) return;
  auto self = SelfAs<SettingNetwork>();
  Advanced = Core::New<Unit::WlanAdvanced>();
  Advanced->Band = Band;
  Advanced->OkButton->OnRelease = Core::Slot(self, &SettingNetwork::DismissAdvanced);
  Advanced->CancelButton->OnRelease = Core::Slot(self, &SettingNetwork::DismissAdvanced);
  Core::Group& host = SettingParts::PopupHost(*this);
  // The scrim is presented before the pop-up so it lies beneath it.
  host.PresentDialog(Advanced->Scrim);
  host.PresentDialog(Advanced);
  Advanced->BeginModal();
}

void SettingNetwork::DismissAdvanced(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!Advanced) return;
  // The member is cleared before EndModal, so a second dismiss returns early at the null check.
  auto popup = Advanced;
  Advanced.reset();
  // Only OK records the choices; Cancel closes without changing the pending values.
  if (sender == popup->OkButton.get()) {
    PendingCountry = popup->Country;
    // Channel holds the pop-up's channel mode, and ChannelNumber gives the manual channel.
    PendingChannelMode = popup->Channel;
    PendingChannel = popup->ChannelNumber();
    AdvancedChanged = true;
  }
  popup->EndModal();
  // A pop-up that has no owner is ended without being removed from any group.
  if (auto host = popup->Owner()) {
    host->DismissDialog(popup);
    host->DismissDialog(popup->Scrim);
  }
}

void SettingNetwork::PresentDialog1(const Core::String& title, const Core::String& message) {
  // The message is shown on the root when there is one, else on the given page, and its close
  // button calls DismissDialog1.
  Unit::OpenMessage(*this, Dialog1, title, message, {},
                    Core::Slot(SelfAs<SettingNetwork>(), &SettingNetwork::DismissDialog1),
                    {.host = Unit::MessageHost::RootOrGiven});
}

void SettingNetwork::DismissDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }

void SettingNetwork::Wlan0UpProc(Core::Object*) {
  WifiTimer->SetEnabled(false);
  Application::Device()->Wlan0Up();
}

void SettingNetwork::RunPendingNow() {
  // Runs the restart only while it is still pending, so calling this when no apply is waiting does
  // nothing.
  if (WifiTimer && WifiTimer->Enabled()) Wlan0UpProc(nullptr);
}

}  // namespace Page

/*
 * Builds a settings page with three groups: an FTP server, backup data forwarding, and a Modbus
 * proxy that exists only when the edition provides proxyStart. In each group an Enable/Disable
 * radio pair writes a 1/0 flag through an outlet setter, and that setter enables or disables the
 * group's fields. Every Apply button goes through TouchHandler to that group's Apply method. The
 * Apply method validates the input, writes to the device only the values that differ from what is
 * stored, and restarts that group's service. The FTP start is deferred to FtpTimer, and
 * RunPendingNow can force it to run at once.
 */
#include "gui/page/settings/setting_share.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void SettingShare::Init() {
  using namespace SettingParts;
  auto self = SelfAs<SettingShare>();
  SetBounds({0, 0, 1090, 760});
  PutBackground(*this);
  // release only plays the tap sound and serves the radios; apply is shared by all the Apply
  // buttons, and TouchHandler tells them apart by sender.
  Core::Slot release(self, &SettingShare::OnRelease), apply(self, &SettingShare::TouchHandler);
  // Makes one group's radio pair at row y, and both buttons share the outlet: Enable carries 1 and
  // Disable 0, so choosing one calls that group's OnSet..._ setter with that value.
  auto radios = [&](int y, const Core::Outlet<int32_t>& outlet) {
    return std::array<Core::Ref<WidgetSet::RadioButton>, 2>{
        PutRadio(*this, {420, y, 600, y + 40}, "   Enable", 1, outlet, release),
        PutRadio(*this, {620, y, 800, y + 40}, "   Disable", 0, outlet, release)};
  };

  PutCaption(*this, {40, 20, 400, 60}, 36, "FTP Server");
  // The outlet name is the same name OnSetFtpEnable_ passes to NotifyObservers, which ties the
  // radio pair to the setter's notifications.
  FtpRadios = radios(20, Core::MakeOutlet<int32_t>(self, "FtpEnable_", &SettingShare::OnGetFtpEnable_,
                                                   &SettingShare::OnSetFtpEnable_));
  UserLabel = PutLabel(*this, {40, 80, 300, 130}, "User name   :");
  UserBox = PutTextBox(*this, {320, 80, 760, 130}, "UserBox");
  UserBox->Caption = u"User name";
  PasswordLabel = PutLabel(*this, {40, 145, 300, 195}, "Password   :");
  PasswordBox = PutTextBox(*this, {320, 145, 760, 195}, "PasswordBox", true);
  PasswordBox->Caption = u"Password";
  FtpApplyButton = PutButton(*this, {880, 145, 1040, 200}, "Apply", apply);

  PutDivider(*this, {30, 220, 1060, 222});
  PutCaption(*this, {40, 240, 400, 280}, 76, "Backup data forwarding");
  BefRadios = radios(240, Core::MakeOutlet<int32_t>(self, "BefEnable_", &SettingShare::OnGetBefEnable_,
                                                    &SettingShare::OnSetBefEnable_));
  ServerLabel = PutLabel(*this, {40, 300, 300, 350}, "Server IP address   :");
  ServerBoxes = PutAddress(*this, 320, 300, "ServerBox", "Server IP address");
  BefPortLabel = PutLabel(*this, {40, 365, 300, 415}, "Port   :");
  BefPortBox = PutNumberBox(*this, {320, 365, 500, 415}, "BefPortBox", 1, 65535, "Port");
  BefApplyButton = PutButton(*this, {880, 365, 1040, 420}, "Apply", apply);

  // The proxy group only where the program has the server.
  bool proxy = Application::GuiEdition().proxyStart != nullptr;
  // Without proxyStart the proxy views, including ProxyApplyButton and ProxyPortBox, stay null;
  // TouchHandler tests the button and Init returns early, so neither touches them.
  if (proxy) {
    PutDivider(*this, {30, 450, 1060, 452});
    PutCaption(*this, {40, 470, 400, 510}, 18, "Modbus proxy server");
    ProxyRadios = radios(470, Core::MakeOutlet<int32_t>(self, "ModbusProxyEnable_",
                                                        &SettingShare::OnGetModbusProxyEnable_,
                                                        &SettingShare::OnSetModbusProxyEnable_));
    ProxyPortLabel = PutLabel(*this, {40, 530, 300, 580}, "Port   :");
    ProxyPortBox = PutNumberBox(*this, {320, 530, 500, 580}, "ProxyPortBox", 1, 65535, "Port");
    ProxyApplyButton = PutButton(*this, {880, 530, 1040, 585}, "Apply", apply);
  }

  // The timer is not enabled here; ApplyFtp enables it, and FtpTimerProc then starts the FTP
  // server one period after the stop.
  FtpTimer = Core::New<Core::Timer>();
  FtpTimer->SetPeriod(1000);
  FtpTimer->OnTrigger = Core::Slot(self, &SettingShare::FtpTimerProc);

  // The stored values.
  auto dev = Application::Device();
  // The setters are called directly, not through the radios, so the boxes and labels take the
  // stored state; the device's booleans become the radio values 1 and 0.
  OnSetFtpEnable_(dev->OnGetFtpEnable() ? 1 : 0);
  UserBox->OnSetString(dev->OnGetFtpUser());
  PasswordBox->OnSetString(dev->OnGetFtpPwd());
  OnSetBefEnable_(dev->OnGetBefEnable() ? 1 : 0);
  ShowAddress(ServerBoxes, dev->OnGetBefServerIp());
  // The stored port is shown as decimal text, so 502 becomes "502".
  BefPortBox->OnSetString(Core::FromInt(dev->OnGetBefServerPort()));
  // In this case ProxyPortBox is null, so the proxy values must not be loaded.
  if (!proxy) return;
  OnSetModbusProxyEnable_(dev->OnGetModbusProxyEnable() ? 1 : 0);
  ProxyPortBox->OnSetString(Core::FromInt(dev->OnGetModbusProxyPort()));
}

void SettingShare::OnSetFtpEnable_(int32_t value) {
  FtpEnable = value;
  // Any value other than 1 counts as off for the fields, and the Apply methods likewise test == 1.
  bool on = value == 1;
  UserBox->OnSetDisabled(!on);
  PasswordBox->OnSetDisabled(!on);
  SettingParts::ShowLabel(*UserLabel, on);
  SettingParts::ShowLabel(*PasswordLabel, on);
  Core::NotifyObservers(this, "FtpEnable_");
}

void SettingShare::OnSetBefEnable_(int32_t value) {
  BefEnable = value;
  bool on = value == 1;
  SettingParts::EnableAddress(ServerBoxes, on);
  BefPortBox->OnSetDisabled(!on);
  SettingParts::ShowLabel(*ServerLabel, on);
  SettingParts::ShowLabel(*BefPortLabel, on);
  Core::NotifyObservers(this, "BefEnable_");
}

void SettingShare::OnSetModbusProxyEnable_(int32_t value) {
  ProxyEnable = value;
  bool on = value == 1;
  ProxyPortBox->OnSetDisabled(!on);
  SettingParts::ShowLabel(*ProxyPortLabel, on);
  Core::NotifyObservers(this, "ModbusProxyEnable_");
}

void SettingShare::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void SettingShare::TouchHandler(Core::Object* sender) {
  Application::Device()->SoundTap();
  // The proxy button is null on editions without the proxy, so it is compared only after the null
  // check.
  if (sender == FtpApplyButton.get())
    ApplyFtp();
  else if (sender == BefApplyButton.get())
    ApplyBef();
  else if (ProxyApplyButton && sender == ProxyApplyButton.get())
    ApplyProxy();
}

void SettingShare::ApplyFtp() {
  auto dev = Application::Device();
  Core::String user = UserBox->OnGetString(), password = PasswordBox->OnGetString();
  // An empty name or password is refused only when enabling, so disabling the server can store
  // empty fields.
  if (FtpEnable == 1) {
    if (user.empty()) return PresentDialog1(u"Error", u"Please input the User name");
    if (password.empty()) return PresentDialog1(u"Error", u"Please input the Password");
  }
  // What the server's user file cannot hold is refused before anything is stored.
  Core::String why = dev->CheckFtpAccount(user, password);
  if (!why.empty()) return PresentDialog1(u"Error", why);
  // changed records whether any stored value differed; if none did, nothing is stopped, saved or
  // reported.
  bool changed = false;
  if (user != dev->OnGetFtpUser()) {
    dev->OnSetFtpUser(user);
    changed = true;
  }
  if (password != dev->OnGetFtpPwd()) {
    dev->OnSetFtpPwd(password);
    changed = true;
  }
  if ((FtpEnable == 1) != dev->OnGetFtpEnable()) {
    dev->OnSetFtpEnable(FtpEnable == 1);
    changed = true;
  }
  if (!changed) return;
  // Any change stops the server and restarts the timer's period; the timer is re-enabled only when
  // enabled, so FtpTimerProc starts the server later and a disable leaves it stopped.
  dev->FtpStop();
  FtpTimer->SetEnabled(false);
  if (FtpEnable == 1) FtpTimer->SetEnabled(true);
  // The settings are saved before FtpMakeUser, so a failed account still leaves the new values
  // stored.
  dev->SaveSetting();
  // The account is made at once, so that a failure is said in place of the success.
  if (FtpEnable == 1 && !dev->FtpMakeUser()) return PresentDialog1(u"Error", u"The FTP account could not be made.");
  PresentDialog1(u"Message", u"Changes have been applied.");
}

void SettingShare::ApplyBef() {
  auto dev = Application::Device();
  // The address boxes are read once here and used both for validation and for the comparison with
  // the stored address.
  uint32_t ip = GetIp();
  // The address and port are checked only when enabling, so a disabled group can keep whatever
  // values are in the boxes.
  if (BefEnable == 1) {
    if (ip == 0 || SettingParts::FirstIsZero(ServerBoxes)) return PresentDialog1(u"Error", u"Invalid server ip address.");
    if (BefPortBox->OnGetString() == u"0") return PresentDialog1(u"Error", u"Invalid port number.");
  }
  bool changed = false;
  if ((BefEnable == 1) != dev->OnGetBefEnable()) {
    dev->OnSetBefEnable(BefEnable == 1);
    changed = true;
  }
  if (ip != dev->OnGetBefServerIp()) {
    dev->OnSetBefServerIp(ip);
    changed = true;
  }
  // The port text is parsed here and compared with the stored port, and the stored value is
  // written only when it differs.
  int32_t port = int32_t(Core::ParseInt(BefPortBox->OnGetString(), 0));
  if (port != dev->OnGetBefServerPort()) {
    dev->OnSetBefServerPort(port);
    changed = true;
  }
  if (!changed) return;
  // On any change the open stream to the server is closed, with the reason text given; no restart
  // is requested from this page.
  dev->BefCloseServerStream("Change setting");
  PresentDialog1(u"Message", u"Changes have been applied.");
}

void SettingShare::ApplyProxy() {
  auto dev = Application::Device();
  // As with forwarding, the port is checked only when the proxy is being enabled.
  if (ProxyEnable == 1 && ProxyPortBox->OnGetString() == u"0") return PresentDialog1(u"Error", u"Invalid port number.");
  bool changed = false;
  if ((ProxyEnable == 1) != dev->OnGetModbusProxyEnable()) {
    dev->OnSetModbusProxyEnable(ProxyEnable == 1);
    changed = true;
  }
  int32_t port = int32_t(Core::ParseInt(ProxyPortBox->OnGetString(), 0));
  if (port != dev->OnGetModbusProxyPort()) {
    dev->OnSetModbusProxyPort(port);
    changed = true;
  }
  if (!changed) return;
  // The proxy is always stopped first and started again only if enabled, so both a port change and
  // a disable take effect.
  Application::GuiEdition().proxyStop();
  if (ProxyEnable == 1) Application::GuiEdition().proxyStart();
  PresentDialog1(u"Message", u"Changes have been applied.");
}

void SettingShare::FtpTimerProc(Core::Object*) {
  // Disabling first makes the timer one-shot, so each Apply that enables it starts the server
  // once.
  FtpTimer->SetEnabled(false);
  Application::Device()->FtpStart();
}

void SettingShare::RunPendingNow() {
  // An enabled timer means an FTP start is still waiting; FtpTimerProc runs it now and disables
  // the timer.
  if (FtpTimer && FtpTimer->Enabled()) FtpTimerProc(nullptr);
}

void SettingShare::PresentDialog1(const Core::String& title, const Core::String& message) {
  // The Dialog1 member is passed in and is what DismissDialog1 closes; every message on this page
  // goes through it.
  Unit::OpenMessage(*this, Dialog1, title, message, {},
                    Core::Slot(SelfAs<SettingShare>(), &SettingShare::DismissDialog1),
                    {.host = Unit::MessageHost::RootOrGiven});
}

void SettingShare::DismissDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }

}  // namespace Page

// The share settings page: the FTP server on the working files, forwarding of
// every result to a TCP server, and the Modbus proxy server where the program
// has one (else its views are null); each group is stored and its service
// restarted by its own "Apply".
#pragma once

#include <array>

#include "gui/page/settings/setting_parts.hpp"

namespace Page {

class SettingShare : public Core::Group {
 public:
  void Init() override;
  // When the FTP start after an apply is still waiting for its timer, stops
  // the timer and starts the FTP server now.
  void RunPendingNow();

  virtual void OnSetFtpEnable_(int32_t value);
  int32_t OnGetFtpEnable_() const { return FtpEnable; }
  virtual void OnSetBefEnable_(int32_t value);
  int32_t OnGetBefEnable_() const { return BefEnable; }
  void OnSetModbusProxyEnable_(int32_t value);
  int32_t OnGetModbusProxyEnable_() const { return ProxyEnable; }
  uint32_t GetIp() const { return SettingParts::ReadAddress(ServerBoxes); }
  void TouchHandler(Core::Object* sender);
  void FtpTimerProc(Core::Object* sender);
  void PresentDialog1(const Core::String& title, const Core::String& message);
  void DismissDialog1(Core::Object* sender);
  void OnRelease(Core::Object* sender);

  int32_t FtpEnable = 0, BefEnable = 0, ProxyEnable = 0;
  Core::Ref<Core::Timer> FtpTimer;

  std::array<Core::Ref<WidgetSet::RadioButton>, 2> FtpRadios, BefRadios, ProxyRadios;
  Core::Ref<Unit::TextBoxRound> UserBox, PasswordBox, BefPortBox, ProxyPortBox;
  SettingParts::AddressBoxes ServerBoxes;
  Core::Ref<Views::Text> UserLabel, PasswordLabel, ServerLabel, BefPortLabel, ProxyPortLabel;
  Core::Ref<WidgetSet::PushButton> FtpApplyButton, BefApplyButton, ProxyApplyButton;
  Core::Ref<Unit::ErrorPopup> Dialog1;

 private:
  void ApplyFtp();
  void ApplyBef();
  void ApplyProxy();
};

}  // namespace Page

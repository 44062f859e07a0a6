// The network set-up of a tool attached by USB: its Wi-Fi on or off, DHCP or
// a static address, the port, SSID and password, and the country (or, for
// link mode 20, the Wi-Fi security). The root object opens it when the tool
// arrives on the set-up link. Each change is written at once to that tool
// over the link; "Save" sends the whole form, "Close" leaves.
#pragma once

#include <array>

#include "gui/application/carriers.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/scrim.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/widgets/widgets.hpp"
#include "native/usb.h"

namespace Page {

class Network : public Core::Group {
 public:
  void Init() override;

  // The link mode whose country row chooses the Wi-Fi security.
  static constexpr int32_t kSecurityMode = 20;

  int32_t Wifi = 0;     // 1 on, 0 off
  int32_t Dhcp = 0;     // 1 DHCP, 0 static
  int32_t Country = 0;  // 0 default, 1 US, 2 Europe, 3 Japan (or the security)
  int32_t OnGetWifi() const { return Wifi; }
  void OnSetWifi(int32_t value);
  int32_t OnGetDhcp() const { return Dhcp; }
  void OnSetDhcp(int32_t value);
  int32_t OnGetCountry() const { return Country; }
  void OnSetCountry(int32_t value);
  // The text boxes' outlets: the SSID, the password, and the address words
  // 0..11 (address, netmask, gateway, four each) and 12 the port.
  static constexpr int kAddrBoxes = 12;
  static constexpr int kPortBox = 12;
  Core::String OnGetSsid() const { return SsidBox ? SsidBox->String : Core::String(); }
  void OnSetSsid(const Core::String& text);
  Core::String OnGetPsk() const { return PskBox ? PskBox->String : Core::String(); }
  void OnSetPsk(const Core::String& text);
  void OnSetNumber(int box, const Core::String& text);

  // Loads the form from the link record (at construction).
  void InitForm();
  // Relabels the country row for the security choices of link mode 20.
  void ShowSecurity();
  void OnRelease(Core::Object* sender);
  // Copies the form into the link record and sends it to the tool; where the
  // program tells a failed send, the error pop-up opens and the form stays.
  void CopyToNative();
  void CloseError(Core::Object* sender);

  // The scrim beneath the page, given by its opener.
  Core::Ref<Unit::Scrim> Backdrop;

  Core::Ref<Views::Text> CountryCaption;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> WifiButtons, DhcpButtons;
  std::array<Core::Ref<WidgetSet::RadioButton>, 4> CountryButtons;
  Core::Ref<Unit::TextBoxRound> SsidBox, PskBox;
  // Address boxes 0..11, then the port box.
  std::array<Core::Ref<Unit::TextBoxRound>, kAddrBoxes + 1> NumberBoxes;
  std::array<Core::Ref<Views::Text>, 3> AddrLabels;
  Core::Ref<WidgetSet::PushButton> SetButton, SaveButton, CloseButton;
  // The Wi-Fi values of the controller that "Set" fetched last.
  Core::Ref<Unit::WIFI_CONF_T> WifiConf;
  // The error pop-up of a failed "Save" while it is open.
  Unit::JobPopups Popups;

 private:
  Core::Ref<WidgetSet::RadioButton> Radio(Core::Rect r, const char* label, int32_t selector,
                                          const Core::Outlet<int32_t>& outlet);
  // The tool's network registers as this page knows them: read on arrival,
  // changed by each write that the tool took.
  TtyNetInfo_t held_{};
  uint16_t* HeldNumber(int box);
};

}  // namespace Page

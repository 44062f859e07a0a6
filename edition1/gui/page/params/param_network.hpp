// The tool's own network settings, registers 267 to 320 read in one block:
// DHCP (268), address, netmask and gateway (269 to 280), port (281), Wi-Fi
// name (287 to 302) and passphrase (303 to 318), country (319) and web
// password (320). Opening writes nothing; each entry writes its registers
// when it is confirmed, and a write the tool does not take is said and the
// entry shows what it showed before. The Wi-Fi name and passphrase boxes
// show what the tool holds, also after an entry is refused or not taken; one
// the tool holds only in part is marked until it is written whole.
#pragma once

#include <array>
#include <functional>

#include "edition1/gui/page/params/fixed_register_page.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/widgets/widgets.hpp"

namespace ed1 {

class ParamNetwork : public FixedRegisterPage {
 public:
  // The numeric boxes: address, netmask and gateway parts, port, web password.
  static constexpr int32_t kNumbers = 14, kPort = 12, kWebPwd = 13;
  static constexpr int32_t kBlock = 267, kBlockCount = 54;

  void Init() override;
  void Refresh() override;

  int32_t OnGetDhcp() const { return Dhcp; }
  void OnSetDhcp(int32_t value);
  int32_t OnGetCountry() const { return Country; }
  void OnSetCountry(int32_t value);
  void OnSetNumber(int32_t box, const Core::String& text);
  void OnSetSSID_Outlet(const Core::String& text);
  void OnSetPSK_Outlet(const Core::String& text);
  void OnRelease(Core::Object* sender);

  // The register of numeric box i.
  static int32_t NumberRegister(int32_t box);

  int32_t Dhcp = -1, Country = -1;
  Core::Ref<Unit::TextBoxRound> SsidBox, PskBox;
  Core::Ref<Views::Text> SsidPartial, PskPartial;
  std::array<Core::Ref<Unit::TextBoxRound>, kNumbers> Numbers;
  std::array<Core::Ref<Views::Text>, 3> AddressLabels;
  std::array<Core::Ref<WidgetSet::RadioButton>, 4> CountryButtons;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> DhcpButtons;

 private:
  // Shows v as the DHCP choice: the address boxes greyed and empty while on.
  void ShowDhcp(int32_t v);
  void ShowPartial();
  // What the tool holds of the Wi-Fi name [0] and passphrase [1]: as read,
  // then as taken.
  std::array<Core::String, 2> texts_;
  // Shows text i as the tool holds it, read again when a write left it in part.
  void ShowText(int32_t i);
  // The text each numeric box showed after the last read or taken write.
  std::array<Core::String, kNumbers> numbers_;
  // Gives box an outlet whose setter is set, on this page.
  void BindBox(Unit::TextBoxRound& box, const char* property,
               std::function<void(ParamNetwork&, const Core::String&)> set);
  // Writes Wi-Fi text i; said when it was not taken.
  void WriteText(const Core::String& text, int32_t i);
};

}  // namespace ed1

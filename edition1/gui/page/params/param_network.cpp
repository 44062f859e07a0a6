/*
 * Lays out the network page and ties each control to its registers: radio buttons through integer
 * outlets on Dhcp and Country, text boxes through BindBox outlets whose setters write at once.
 * Refresh reads the whole block, caches the texts in texts_ and the numbers in numbers_, and fills
 * the boxes. These caches are what a refused or failed entry falls back to. The Wi-Fi name and
 * passphrase go through the ed1 device's per-tool calls, which also report whether the tool holds
 * them whole; ShowPartial turns that report into the red notes.
 */
#include "edition1/gui/page/params/param_network.hpp"

#include "edition1/gui/application/device_ed1.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

namespace {

constexpr uint32_t kLeft = Views::AlignHorzLeft | Views::AlignVertCenter;
// Text limits in characters, checked before any write.
constexpr int32_t kTextMax = 32, kPassMin = 8;
// The Wi-Fi name's and passphrase's registers, two characters each.
constexpr int32_t kSsidReg = 287, kPskReg = 303, kTextRegs = 16;
constexpr int32_t kRowY[3] = {400, 470, 540};  // address, netmask, gateway
const char16_t* const kNumpadTitles[3] = {u"IP address", u"Netmask", u"Gateway"};

// Every label uses the same font and ink, aligned left and centred vertically unless align says
// otherwise.
Core::Ref<Views::Text> Label(Core::Group& owner, Core::Rect r, const char* text, uint32_t align = kLeft) {
  return Views::PutText(owner, r, "Label", text, Resources::FontN25(), Palette::Ink, align);
}

}  // namespace

// Both lambdas hold the box and the page only through WeakRef. The getter gives an empty string
// once the box is gone, and the setter drops the entry once the page is gone.
void ParamNetwork::BindBox(Unit::TextBoxRound& box, const char* property,
                           std::function<void(ParamNetwork&, const Core::String&)> set) {
  Core::Outlet<Core::String> outlet;
  outlet.object = SelfAs<ParamNetwork>();
  outlet.property = property;
  outlet.get = [weak = Core::WeakRef<Unit::TextBoxRound>(box.SelfAs<Unit::TextBoxRound>())] {
    auto b = weak.lock();
    return b ? b->String : Core::String();
  };
  outlet.set = [weak = Core::WeakRef<ParamNetwork>(SelfAs<ParamNetwork>()), set](const Core::String& t) {
    if (auto p = weak.lock()) set(*p, t);
  };
  box.OnSetOutlet(outlet);
}

// Boxes 0 to 11 are the address, netmask and gateway parts at 269 to 280 (box 5, the netmask's
// second part, is 274). The port is 281 and the web password 320.
int32_t ParamNetwork::NumberRegister(int32_t box) {
  if (box == kPort) return 281;
  if (box == kWebPwd) return 320;
  return 269 + box;
}

void ParamNetwork::Init() {
  FixedRegisterPage::Init();
  auto self = SelfAs<ParamNetwork>();
  Core::Group& c = *Content;
  auto textBox = [&](Core::Rect r, const char* name, void (ParamNetwork::*set)(const Core::String&)) {
    auto box = Core::Put<Unit::TextBoxRound>(c, r, name);
    box->AsIs = true;  // the tool's own texts
    BindBox(*box, name, [set](ParamNetwork& p, const Core::String& t) { (p.*set)(t); });
    return box;
  };
  Label(c, {30, 20, 240, 70}, "SSID   :");
  SsidBox = textBox({240, 20, 700, 70}, "SSID_Outlet", &ParamNetwork::OnSetSSID_Outlet);
  SsidBox->OnSetShrink(true);  // a name of 32 characters read whole
  Label(c, {720, 20, 1070, 70}, "max 32 characters");
  Label(c, {30, 90, 240, 140}, "Password   :");
  PskBox = textBox({240, 90, 700, 140}, "PSK_Outlet", &ParamNetwork::OnSetPSK_Outlet);
  PskBox->Password = true;
  Label(c, {720, 90, 1070, 140}, "min 8 %~ max 32 characters");
  // Each note sits just under its box (y 70 and 140) and stays hidden until ShowPartial shows it.
  for (auto* partial : {&SsidPartial, &PskPartial}) {
    int32_t y = partial == &SsidPartial ? 70 : 140;
    *partial = Views::PutText(c, {250, y, 1070, y + 20}, "Partial", "Only partly written to the tool: enter it again.",
                              Resources::FontN19(), Palette::WarnRed, kLeft);
    (*partial)->SetVisible(false);
  }

  Label(c, {30, 170, 240, 220}, "Country   :");
  auto country = Core::MakeOutlet<int32_t>(self, "Country", &ParamNetwork::OnGetCountry, &ParamNetwork::OnSetCountry);
  const char* countries[4] = {"   Default", "   US", "Europe", "Japan"};
  for (int32_t i = 0; i < 4; i++) {
    auto b = Core::Put<WidgetSet::RadioButton>(c, {240 + 200 * i, 170, 430 + 200 * i, 220}, "Country");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(countries[i]);
    b->SetSelector(i);
    b->SetOutlet(country);
    b->OnRelease = Core::Slot(self, &ParamNetwork::OnRelease);
    CountryButtons[size_t(i)] = b;
  }
  auto dhcp = Core::MakeOutlet<int32_t>(self, "Dhcp", &ParamNetwork::OnGetDhcp, &ParamNetwork::OnSetDhcp);
  const char* modes[2] = {"   DHCP (Obtain an IP address automatically)",
                          "   Static (Use the following IP address) : "};
  for (int32_t i = 0; i < 2; i++) {
    auto b = Core::Put<WidgetSet::RadioButton>(c, {30, 250 + 65 * i, 1060, 300 + 65 * i}, "Dhcp");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(modes[i]);
    // The first button, DHCP, selects 1 and the second, static, selects 0; ShowDhcp treats only 1
    // as DHCP on.
    b->SetSelector(1 - i);
    b->SetOutlet(dhcp);
    b->OnRelease = Core::Slot(self, &ParamNetwork::OnRelease);
    DhcpButtons[size_t(i)] = b;
  }

  const char* rows[3] = {"IP address   :", "Subnet mask   :", "Default gateway   :"};
  for (int32_t r = 0; r < 3; r++) {
    int32_t y = kRowY[r];
    AddressLabels[size_t(r)] = Label(c, {70, y, 320, y + 50}, rows[r]);
    // The box index is 4 per row plus the part, so the gateway's third part is 4 * 2 + 2 = 10.
    for (int32_t part = 0; part < 4; part++) {
      int32_t x = 330 + 130 * part;
      if (part > 0) Label(c, {x - 25, y, x - 5, y + 50}, ".", Views::AlignHorzCenter | Views::AlignVertBottom);
      int32_t i = 4 * r + part;
      Numbers[size_t(i)] = Core::Put<Unit::TextBoxRound>(c, {x, y, x + 100, y + 50}, "Number");
      Numbers[size_t(i)]->Caption = kNumpadTitles[r];
      Numbers[size_t(i)]->Max = 255;
    }
  }
  Label(c, {860, kRowY[2], 1060, kRowY[2] + 50}, "(Optional)");
  Label(c, {70, 620, 320, 670}, "Port   :");
  Numbers[kPort] = Core::Put<Unit::TextBoxRound>(c, {330, 620, 560, 670}, "Port");
  Numbers[kPort]->Caption = u"Port";
  Numbers[kPort]->Min = 1;
  Numbers[kPort]->Max = 65535;
  Label(c, {70, 690, 320, 740}, "Web password  :");
  Numbers[kWebPwd] = Core::Put<Unit::TextBoxRound>(c, {330, 690, 560, 740}, "WebPwd");
  Numbers[kWebPwd]->Caption = u"Web password";
  Numbers[kWebPwd]->Max = 65535;
  Numbers[kWebPwd]->Password = true;
  // Every numeric box, port and web password included, writes through OnSetNumber with its own
  // index i captured.
  for (int32_t i = 0; i < kNumbers; i++) {
    auto& box = Numbers[size_t(i)];
    box->OnSetNumeric(true);
    BindBox(*box, "Number", [i](ParamNetwork& p, const Core::String& t) { p.OnSetNumber(i, t); });
  }
}

// One read of 54 registers from 267 covers 267 to 320.
void ParamNetwork::Refresh() {
  auto dev = Application::Device();
  bool ok = dev->MbusRead(kBlock, kBlockCount) == 0;
  ShowRead(ok);
  if (!ok) {
    // Nothing of the tool is shown, and nothing is written.
    Dhcp = Country = -1;
    Core::NotifyObservers(this, "Dhcp");
    Core::NotifyObservers(this, "Country");
    // With the caches cleared, a later refused entry falls back to empty boxes.
    for (auto& t : texts_) t.clear();
    SsidBox->OnSetString({});
    PskBox->OnSetString({});
    for (auto& n : numbers_) n.clear();
    for (auto& box : Numbers) box->OnSetString({});
    // ShowPartial skips both checks and hides both notes while Failed is set.
    ShowPartial();
    return;
  }
  int32_t tdx = dev->OnGetCurrTdx();
  auto wifi = ed1::Device();
  texts_ = {wifi->GetTdxToolSsid(tdx), wifi->GetTdxToolPsk(tdx)};
  SsidBox->OnSetString(texts_[0]);
  PskBox->OnSetString(texts_[1]);
  ShowPartial();
  // numbers_ takes all 14 values, but only the port and web password are shown here. The twelve
  // address boxes get theirs from ShowDhcp, which leaves them empty while DHCP is on.
  for (int32_t i = 0; i < kNumbers; i++) numbers_[size_t(i)] = Core::FromInt(dev->MbusGetData(NumberRegister(i)));
  // Shown as read; only a choice writes them.
  Country = dev->MbusGetData(319);
  Core::NotifyObservers(this, "Country");
  ShowDhcp(dev->MbusGetData(268));
  Numbers[kPort]->OnSetString(numbers_[kPort]);
  Numbers[kWebPwd]->OnSetString(numbers_[kWebPwd]);
}

// A note shows only when its get call clears the flag. The flags start true and the calls are
// skipped while Failed is set, so no note shows then.
void ParamNetwork::ShowPartial() {
  int32_t tdx = Application::Device()->OnGetCurrTdx();
  bool ssid = true, psk = true;
  if (!Failed) {
    auto wifi = ed1::Device();
    wifi->GetTdxToolSsid(tdx, &ssid);
    wifi->GetTdxToolPsk(tdx, &psk);
  }
  SsidPartial->SetVisible(!ssid);
  PskPartial->SetVisible(!psk);
}

// Only v == 1 counts as on. Any other value, -1 included, enables the twelve address boxes with
// their cached texts; the port and web password boxes are not touched.
void ParamNetwork::ShowDhcp(int32_t v) {
  Dhcp = v;
  Core::NotifyObservers(this, "Dhcp");
  bool on = v == 1;
  for (auto& l : AddressLabels) l->SetColor(on ? Palette::Grey : Palette::Ink);
  for (int32_t i = 0; i < 12; i++) {
    auto& box = Numbers[size_t(i)];
    box->OnSetString(on ? Core::String() : numbers_[size_t(i)]);
    box->OnSetDisabled(on);
  }
}

// The write comes first. On failure ShowDhcp restores the earlier choice and notifies the radios,
// so they move back.
void ParamNetwork::OnSetDhcp(int32_t value) {
  int32_t before = Dhcp;
  if (Application::Device()->MbusWrite(268, value & 0xFFFF) != 0) {
    ShowDhcp(before);
    ShowWriteFailed();
    return;
  }
  ShowDhcp(value);
}

// Observers are notified either way, so after a failed write the radios return to the earlier
// country.
void ParamNetwork::OnSetCountry(int32_t value) {
  int32_t before = Country;
  bool taken = Application::Device()->MbusWrite(319, value & 0xFFFF) == 0;
  Country = taken ? value : before;
  Core::NotifyObservers(this, "Country");
  if (!taken) ShowWriteFailed();
}

// Only the low 16 bits of the parsed number are written. On failure the box shows its cached text
// again; on success the cache takes the number.
void ParamNetwork::OnSetNumber(int32_t box, const Core::String& text) {
  auto& shown = numbers_[size_t(box)];
  int64_t number = Core::ParseInt(text, -1);
  if (Application::Device()->MbusWrite(NumberRegister(box), int32_t(number & 0xFFFF)) != 0) {
    Numbers[size_t(box)]->OnSetString(shown);
    ShowWriteFailed();
    return;
  }
  shown = Core::FromInt(number);
}

// If the tool holds text i only in part, its 16 registers are read again, and when that read works
// the cache takes the tool's text. Otherwise the cached text is shown as it is.
void ParamNetwork::ShowText(int32_t i) {
  auto dev = Application::Device();
  auto wifi = ed1::Device();
  int32_t tdx = dev->OnGetCurrTdx();
  bool whole = true;
  i == 0 ? wifi->GetTdxToolSsid(tdx, &whole) : wifi->GetTdxToolPsk(tdx, &whole);
  if (!whole && dev->MbusRead(i == 0 ? kSsidReg : kPskReg, kTextRegs) == 0)
    texts_[size_t(i)] = i == 0 ? wifi->GetTdxToolSsid(tdx) : wifi->GetTdxToolPsk(tdx);
  (i == 0 ? SsidBox : PskBox)->OnSetString(texts_[size_t(i)]);
}

// ShowPartial runs before ShowText, so the note follows this write. ShowText may then read a
// partly held text again and puts the cache in the box, and the failure notice comes last.
void ParamNetwork::WriteText(const Core::String& text, int32_t i) {
  auto wifi = ed1::Device();
  int32_t tdx = Application::Device()->OnGetCurrTdx();
  int32_t rc = i == 0 ? wifi->SetTdxToolSsid(tdx, text) : wifi->SetTdxToolPsk(tdx, text);
  // Taken: as the tool keeps it, one byte a character.
  if (rc == 0) texts_[size_t(i)] = Core::FromNative(Core::ToNative(text, kTextMax + 1).c_str());
  ShowPartial();
  ShowText(i);
  if (rc != 0) ShowWriteFailed();
}

void ParamNetwork::OnSetSSID_Outlet(const Core::String& text) {
  // Refused, not cut: a shorter name is another network.
  if (int32_t(text.size()) > kTextMax) {
    ShowText(0);
    ShowError(u"The SSID can have at most 32 characters.");
    return;
  }
  WriteText(text, 0);
}

// A passphrase of 7 or 33 characters is refused and the box shows the tool's text again; 8 to 32
// characters are written.
void ParamNetwork::OnSetPSK_Outlet(const Core::String& text) {
  if (int32_t(text.size()) < kPassMin || int32_t(text.size()) > kTextMax) {
    ShowText(1);
    ShowError(u"The password must have 8 to 32 characters.");
    return;
  }
  WriteText(text, 1);
}

// Releasing a radio only sounds a tap; the choice itself arrives through the outlet setters.
void ParamNetwork::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace ed1

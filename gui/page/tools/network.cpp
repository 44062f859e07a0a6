/*
 * Builds the network set-up form for a tool on the set-up link and keeps it in step with that
 * tool's registers. Init lays out radio rows and text boxes whose outlets lead to the On* getters
 * and setters. Each setter writes its register at once through the device, and only when the write
 * returns 0 does it update held_, the page's copy of the tool's registers. LinkRegister turns a
 * word of the edition's link block into a register number. InitForm, called last in Init, fills
 * the form from tty_netinfo, and CopyToNative writes the whole form back into tty_netinfo and
 * transmits it.
 */
#include "gui/page/tools/network.hpp"

#include <algorithm>
#include <cstring>

#include "gui/application/device.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "native/edition.h"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

const Graphics::Color kGreyText = Palette::Grey;
const Graphics::Color kHint = Hex(0x707070);
// Left edges of the four boxes of an address row, and the rows.
constexpr int32_t kBoxX[4] = {260, 360, 460, 560};
// Top edges of the address, netmask and gateway rows, 70 pixels apart, each row 60 high.
constexpr int32_t kAddrRowY[3] = {465, 535, 605};
const char* const kAddrLabels[3] = {"IP address   :", "Subnet mask   :", "Default gateway   :"};
const char* const kCountries[4] = {"   Default", "   US", "Europe", "Japan"};
// One rectangle per entry of kCountries, on the same band as the country caption; the index is
// also the radio selector.
const Core::Rect kCountryRects[4] = {{160, 275, 310, 335}, {310, 275, 460, 335}, {460, 275, 610, 335},
                                     {610, 275, 760, 335}};

// The tool register that word of the set-up link's block mirrors; -1 when none.
int32_t LinkRegister(int32_t word) {
  // Looks through each read range of the link block, so a word outside all of them has no
  // register.
  const TtyLinkLayout_t& l = *Edition().ttyLink;
  for (int k = 0; k < l.readCount; k++)
    if (word >= l.reads[k].word && word < l.reads[k].word + l.reads[k].count)
      return l.reads[k].reg + (word - l.reads[k].word);
  // Callers pass the -1 on to the device write unchanged. Example: a range starting at word 10, 4
  // words long, mirrored from register 100 maps word 12 to register 102.
  return -1;
}

// The registers the form writes at once.
int32_t DhcpRegister() { return LinkRegister(Edition().ttyLink->netWord + 1); }
// Boxes 0..12 follow the word after the DHCP word in box order, so box 0 is netWord + 2 and the
// port box is netWord + 14.
int32_t NumberRegister(int box) { return LinkRegister(Edition().ttyLink->netWord + 2 + box); }  // 12: the port
int32_t CountryRegister() { return LinkRegister(Edition().ttyLink->countryWord); }

// A box's text as the tool's register value: 0 for no number, low 16 bits.
// text as 8-bit characters in a 32-byte field, cut to room - 1 of them.
void ToField(const Core::String& text, char (&field)[32], size_t room) {
  std::string t = Core::ToNative(text, room);
  // Clearing first leaves every byte after the copied text zero.
  memset(field, 0, sizeof field);
  // The copy is capped at the 32-byte field, whatever length the native text has.
  memcpy(field, t.data(), std::min(t.size(), sizeof field));
}

uint16_t RegValue(const Core::String& text) {
  // A negative number becomes 0; anything larger than 65535 wraps, for example 70000 gives 4464.
  int64_t v = Core::ParseInt(text, 0);
  return (uint16_t)(v < 0 ? 0 : v);
}

}  // namespace

void Network::Init() {
  SetBounds({95, 20, 1185, 780});
  auto self = SelfAs<Network>();
  // One release slot shared by Set, each radio button and the Wi-Fi choices, so OnRelease tells
  // them apart by sender.
  const Core::Slot release(self, &Network::OnRelease);
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  // The text doubles as the view's name.
  auto label = [&](Core::Rect r, const char* text, Graphics::Color color = Palette::Ink) {
    return Views::PutText(*this, r, text, text, Resources::FontN25(), color, left);
  };

  Views::PutFrame(*this, {0, 0, 1090, 760}, "Panel", "BitmapRoundRect", Palette::Panel);
  Views::PutFrame(*this, {0, 0, 1090, 760}, "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
  Views::PutRect(*this, {20, 15, 1070, 65}, "TitleBar", Palette::TileGrey);
  Views::PutText(*this, {20, 15, 1070, 65}, "Title", "Network setting", Resources::FontE30(), Palette::Ink);
  Unit::PutLine(*this, {20, 65}, {1070, 65}, Palette::BorderGrey);

  label({20, 75, 160, 125}, "Wi-Fi :");
  // Both Wi-Fi buttons share one outlet; the selector that equals Wifi is shown as chosen (1 On, 0
  // Off).
  auto wifi = Core::MakeOutlet<int32_t>(self, "Wifi", &Network::OnGetWifi, &Network::OnSetWifi);
  WifiButtons[0] = Radio({160, 75, 280, 125}, "   On", 1, wifi);
  WifiButtons[1] = Radio({280, 75, 400, 125}, "   Off", 0, wifi);

  label({20, 135, 160, 175}, "SSID   :");
  Views::PutText(*this, {20, 170, 160, 195}, "SsidHint", "max 32", Resources::FontN19(), kHint, left);
  label({20, 205, 160, 245}, "Password   :");
  Views::PutText(*this, {20, 240, 160, 265}, "PskHint", "8 %~ max 32", Resources::FontN19(), kHint, left);
  SsidBox = Core::Put<Unit::TextBoxRound>(*this, {160, 135, 550, 195}, "SsidBox");
  SsidBox->OnSetOutlet(Core::MakeOutlet<Core::String>(self, "SSID_Outlet", &Network::OnGetSsid, &Network::OnSetSsid));
  SsidBox->OnSetShrink(true);  // a name of 32 characters read whole
  PskBox = Core::Put<Unit::TextBoxRound>(*this, {160, 205, 550, 265}, "PskBox");
  PskBox->Password = true;
  SsidBox->AsIs = PskBox->AsIs = true;  // the tool's own texts
  PskBox->OnSetOutlet(Core::MakeOutlet<Core::String>(self, "PSK_Outlet", &Network::OnGetPsk, &Network::OnSetPsk));
  SetButton = Core::Put<WidgetSet::PushButton>(*this, {580, 177, 700, 222}, "SetButton");
  SetButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  SetButton->SetLabel(u"Set");
  SetButton->OnRelease = release;
  Views::PutImage(*this, {710, 180, 750, 220}, "SetArrow", "BitmapCommonIcons40", 9, kHint);
  auto hint = Views::PutText(*this, {755, 160, 1070, 240}, "SetHint", "Set the same as the current controller.",
                             Resources::FontN22(), kHint, left);
  hint->SetWrapText(true);

  // Kept so that ShowSecurity can retitle the row.
  CountryCaption = label({20, 275, 160, 335}, "Country   :");
  auto country = Core::MakeOutlet<int32_t>(self, "Country", &Network::OnGetCountry, &Network::OnSetCountry);
  for (int i = 0; i < 4; i++) CountryButtons[i] = Radio(kCountryRects[i], kCountries[i], i, country);

  auto dhcp = Core::MakeOutlet<int32_t>(self, "Dhcp", &Network::OnGetDhcp, &Network::OnSetDhcp);
  // Selector 1 means DHCP and 0 static, matching the test in OnSetDhcp.
  DhcpButtons[0] = Radio({20, 345, 700, 395}, "   DHCP (Obtain an IP address automatically)", 1, dhcp);
  DhcpButtons[1] = Radio({20, 405, 700, 455}, "   Static (Use the following IP address) : ", 0, dhcp);

  // Address, netmask and gateway: four boxes each, dots between them.
  for (int row = 0; row < 3; row++) {
    int32_t y = kAddrRowY[row];
    AddrLabels[row] = label({20, y, 258, y + 60}, kAddrLabels[row]);
    for (int k = 0; k < 4; k++) {
      // Row-major numbering: row 1, box 2 is box 6, the third netmask word, as HeldNumber maps it.
      int box = row * 4 + k;
      auto b = Core::Put<Unit::TextBoxRound>(*this, {kBoxX[k], y, kBoxX[k] + 88, y + 60}, "AddrBox");
      b->OnSetNumeric(true);
      b->Min = 0;
      b->Max = 255;
      b->Caption = Core::S(kAddrLabels[row]);
      Core::Outlet<Core::String> out;
      out.object = self;
      out.property = "AddrOutlet";
      // The outlet closures hold only a weak reference; once the page is gone, get returns an
      // empty string and set does nothing.
      Core::WeakRef<Network> weak = self;
      out.get = [weak, box]() -> Core::String {
        auto page = weak.lock();
        // Reads the box's current text, not held_, so an edit not yet taken by the tool still
        // shows.
        return page ? page->NumberBoxes[box]->String : Core::String();
      };
      out.set = [weak, box](const Core::String& text) {
        if (auto page = weak.lock()) page->OnSetNumber(box, text);
      };
      b->OnSetOutlet(out);
      NumberBoxes[box] = b;
      // Dots only after the first three boxes, so none trails the last.
      if (k < 3) Views::PutText(*this, {kBoxX[k] + 88, y, kBoxX[k] + 100, y + 60}, "Dot", ".", Resources::FontN25(),
                                Palette::Ink);
    }
  }
  Views::PutText(*this, {665, 605, 850, 665}, "Optional", "(Optional)", Resources::FontN25(), kGreyText, left);

  label({20, 675, 120, 735}, "Port   :");
  auto port = Core::Put<Unit::TextBoxRound>(*this, {120, 675, 360, 735}, "PortBox");
  port->OnSetNumeric(true);
  // Unlike the address boxes, which allow 0..255, the port box refuses 0.
  port->Min = 1;
  port->Max = 65535;
  port->Caption = u"Port";
  {
    Core::Outlet<Core::String> out;
    out.object = self;
    out.property = "PORT_Outlet";
    Core::WeakRef<Network> weak = self;
    out.get = [weak]() -> Core::String {
      auto page = weak.lock();
      return page ? page->NumberBoxes[kPortBox]->String : Core::String();
    };
    out.set = [weak](const Core::String& text) {
      if (auto page = weak.lock()) page->OnSetNumber(kPortBox, text);
    };
    port->OnSetOutlet(out);
  }
  // The port box takes the slot after the twelve address boxes, so loops up to kAddrBoxes never
  // reach it.
  NumberBoxes[kPortBox] = port;

  SaveButton = Core::Put<WidgetSet::PushButton>(*this, {800, 685, 920, 730}, "SaveButton");
  SaveButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  SaveButton->SetLabel(u"Save");
  CloseButton = Core::Put<WidgetSet::PushButton>(*this, {930, 685, 1050, 730}, "CloseButton");
  CloseButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CloseButton->SetLabel(u"Close");

  // Must run after every box and radio button exists, since it sets them all.
  InitForm();
}

Core::Ref<WidgetSet::RadioButton> Network::Radio(Core::Rect r, const char* label, int32_t selector,
                                                 const Core::Outlet<int32_t>& outlet) {
  auto b = Core::Put<WidgetSet::RadioButton>(*this, r, "Choice");
  b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
  b->SetLabel(label);
  b->SetSelector(selector);
  b->SetOutlet(outlet);
  // Every choice also reports to OnRelease, which plays the tap sound.
  b->OnRelease = Core::Slot(SelfAs<Network>(), &Network::OnRelease);
  return b;
}

// ---- the form ----------------------------------------------------------------------

void Network::InitForm() {
  // From here on, held_ changes only by a register write that the tool took.
  held_ = tty_netinfo;
  const TtyNetInfo_t& n = held_;
  Wifi = n.wifi;
  Core::NotifyObservers(this, "Wifi");
  // The field's size bounds the read, so an unterminated 32-byte field is still read safely.
  SsidBox->OnSetString(Core::FromNative(n.ssid, sizeof n.ssid));
  PskBox->OnSetString(Core::FromNative(n.passwd, sizeof n.passwd));
  // These setters also write the country and DHCP registers back to the tool.
  OnSetCountry(n.country);
  OnSetDhcp(n.dhcp);
  // After the address mode: with DHCP the disabled boxes keep the tool's values unseen.
  for (int box = 0; box <= kPortBox; box++) NumberBoxes[box]->OnSetString(Core::FromInt(*HeldNumber(box)));
}

// Box 5 gives netmask[1], box 10 gateway[2], and box 12 or above the port.
uint16_t* Network::HeldNumber(int box) {
  if (box < 4) return &held_.ip[box];
  if (box < 8) return &held_.netmask[box - 4];
  if (box < 12) return &held_.gateway[box - 8];
  return &held_.port;
}

void Network::ShowSecurity() {
  CountryCaption->SetString(u"Security : ");
  const char* const choices[4] = {"No security", "WEP", "WPA-PSK,WPA2-PSK", "WPS"};
  for (int i = 0; i < 4; i++) {
    // Only the labels change; the selectors stay 0..3, so Country then holds the security choice.
    CountryButtons[i]->SetLabel(choices[i]);
    CountryButtons[i]->LabelView()->SetFont(Resources::FontN22());
  }
  // Wider than the country row, so that the labels are whole.
  Unit::LayOutRadioRow(CountryButtons, {160, 275, 870, 335});
}

void Network::OnSetWifi(int32_t value) {
  Wifi = value;
  Core::NotifyObservers(this, "Wifi");
}

void Network::OnSetCountry(int32_t value) {
  Country = value;
  // Country follows the choice even when the write fails; held_ keeps the tool's last accepted
  // value.
  if (Application::Device()->TtyWriteReg(CountryRegister(), value) == 0) held_.country = (uint16_t)value;
  Core::NotifyObservers(this, "Country");
}

void Network::OnSetDhcp(int32_t value) {
  Dhcp = value;
  bool dhcp = value == 1;
  for (auto& l : AddrLabels) l->SetColor(dhcp ? kGreyText : Palette::Ink);
  for (int box = 0; box < kAddrBoxes; box++) {
    auto& b = NumberBoxes[box];
    // With DHCP the boxes are emptied; back to static, they show held_, the tool's last taken
    // values.
    b->OnSetString(dhcp ? Core::String() : Core::FromInt(*HeldNumber(box)));
    b->OnSetDisabled(dhcp);
  }
  // Written after the boxes are updated, so their state does not depend on the write's result.
  if (Application::Device()->TtyWriteReg(DhcpRegister(), value) == 0) held_.dhcp = (uint16_t)value;
  Core::NotifyObservers(this, "Dhcp");
}

void Network::OnSetSsid(const Core::String& text) {
  // Each change sends the whole text at once; held_ does not track the SSID or password.
  Application::Device()->TtyWriteText(LinkRegister(Edition().ttyLink->ssidWord), text);
}

void Network::OnSetPsk(const Core::String& text) {
  Application::Device()->TtyWriteText(LinkRegister(Edition().ttyLink->pskWord), text);
}

void Network::OnSetNumber(int box, const Core::String& text) {
  uint16_t v = RegValue(text);
  // held_ keeps the clamped value, not the text as typed.
  if (Application::Device()->TtyWriteReg(NumberRegister(box), v) == 0) *HeldNumber(box) = v;
}

void Network::OnRelease(Core::Object* sender) {
  auto dev = Application::Device();
  bool wifi = sender == WifiButtons[0].get() || sender == WifiButtons[1].get();
  // Wi-Fi choices tap only where the edition asks for it; every other sender always taps.
  if (!wifi || EditionScreens().wifiTapSound) dev->SoundTap();
  // Only "Set" goes on to fetch the controller's Wi-Fi values.
  if (sender != SetButton.get()) return;
  // Shown in the boxes only: nothing is written until "Save" or a later edit.
  // The settings keep them as typed; the boxes as the access point has them.
  WifiConf = dev->GetWifiConf();
  // The fetched configuration stays in WifiConf.
  SsidBox->OnSetString(Views::DisplayText(WifiConf->Ssid));
  PskBox->OnSetString(Views::DisplayText(WifiConf->Password));
}

void Network::CopyToNative() {
  // Writes the shared link record itself, not held_.
  TtyNetInfo_t& n = tty_netinfo;
  n.wifi = (uint16_t)Wifi;
  n.dhcp = (uint16_t)Dhcp;
  n.country = (uint16_t)Country;
  for (int box = 0; box < kAddrBoxes; box++) {
    // An empty or non-numeric box gives 0 here, and any value is cut to 16 bits.
    uint16_t v = (uint16_t)Core::ParseInt(NumberBoxes[box]->String, 0);
    if (box < 4) n.ip[box] = v;
    else if (box < 8) n.netmask[box - 4] = v;
    else n.gateway[box - 8] = v;
  }
  // An empty port box sends 5000.
  n.port = (uint16_t)Core::ParseInt(NumberBoxes[kPortBox]->String, 5000);
  // At most 31 characters and a terminating zero, or 32 with none; the rest of
  // the field zero.
  size_t room = EditionScreens().wholeLinkTexts ? sizeof n.ssid + 1 : sizeof n.ssid;
  ToField(SsidBox->String, n.ssid, room);
  ToField(PskBox->String, n.passwd, room);
  auto dev = Application::Device();
  // A send returning 0, or an edition that does not report failure, ends quietly.
  if (dev->TtyXmitNetInfo() == 0 || !EditionScreens().saveReportsFailure) return;
  Unit::OpenMessage(*this, Popups.Error, u"Error", u"Failed to save.", {},
                    Core::Slot(SelfAs<Network>(), &Network::CloseError),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Ng});
}

// Closes the pop-up that a failed send opened.
void Network::CloseError(Core::Object*) { Unit::CloseMessage(Popups.Error); }

}  // namespace Page

// The network set-up pop-up of a tool on the USB set-up link (the serial
// simulator behind "/dev/ttyACM0"): opened by the root object on the tool's
// arrival, every change written to that tool over the link, "Save" sending
// the form; the current network tool (toolsim) is never written.
#include <glib/gstdio.h>

#include <cstring>

#include "kit/core/examine.hpp"
#include "native/setting.h"
#include "tests/integration/usb_form_env.hpp"

namespace {

using Page::Network;

class NetworkTools : public tools_env::UsbFormEnv {
 protected:
  // A registered, connected and current network tool, and the GUI; the USB
  // tool waits behind the link with its network registers.
  void Start(uint16_t mode = 0) {
    AddTool("K1", 2);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    ASSERT_NO_FATAL_FAILURE(LinkUsbTool());
    const uint16_t regs[15] = {1, 0, 192, 168, 0, 50, 255, 255, 255, 0, 192, 168, 0, 1, 5000};
    for (int i = 0; i < 15; i++) usb.SetHolding(306 + i, regs[i]);
    SetText(360, "AB-net");
    SetText(376, "pass phrase 1");
    usb.SetHolding(392, 2);
    usb.SetHolding(958, mode);
    StartGui();
    Application::Device()->OnSetCurrTdx(0);
    sim.ClearAccesses(1);
  }
  void SetText(uint16_t reg, const std::string& text) {
    std::string t = text;
    t.resize(32, '\0');
    for (int i = 0; i < 16; i++) usb.SetHolding(reg + i, (uint16_t)((uint8_t)t[2 * i] << 8 | (uint8_t)t[2 * i + 1]));
  }
};

TEST_F(NetworkTools, ChangesGoToTheUsbToolAndSaveSendsTheForm) {
  ASSERT_NO_FATAL_FAILURE(Start());
  int etc = Sounds(2);
  auto page = Arrive();
  ASSERT_TRUE(page);
  EXPECT_EQ(etc + 1, Sounds(2));
  EXPECT_EQ(page, app->ModalGroup());
  ASSERT_TRUE(page->Backdrop);
  EXPECT_EQ("Country   :", Core::TextOf(*page->CountryCaption));

  // The form shows the tool's registers; loading writes back country and mode.
  EXPECT_EQ(1, page->Wifi);
  EXPECT_TRUE(page->WifiButtons[0]->Checked());
  EXPECT_EQ(u"AB-net", page->SsidBox->String);
  EXPECT_EQ(u"pass phrase 1", page->PskBox->String);
  EXPECT_EQ(2, page->Country);
  EXPECT_EQ(0, page->Dhcp);
  const char* shown[13] = {"192", "168", "0", "50", "255", "255", "255", "0", "192", "168", "0", "1", "5000"};
  for (int b = 0; b < 13; b++) EXPECT_EQ(Core::S(shown[b]), page->NumberBoxes[b]->String) << b;
  EXPECT_EQ((Writes{{392, 2}, {307, 0}}), NewWrites());

  // Each change is written to the USB tool at once.
  ASSERT_NO_FATAL_FAILURE(EnterNumber(*page->NumberBoxes[3], "77"));
  EXPECT_EQ((Writes{{311, 77}}), NewWrites());
  ASSERT_NO_FATAL_FAILURE(EnterNumber(*page->NumberBoxes[12], "6001"));
  EXPECT_EQ((Writes{{320, 6001}}), NewWrites());
  Tap(*page->CountryButtons[1]);
  EXPECT_EQ(1, page->Country);
  EXPECT_EQ((Writes{{392, 1}}), NewWrites());
  Tap(*page->SsidBox);
  ASSERT_TRUE(page->SsidBox->Keypad);
  page->SsidBox->Keypad->OnSetString(u"XYZ");
  Tap(*page->SsidBox->Keypad->EnterKey);
  EXPECT_EQ("XYZ", Text(360));
  EXPECT_EQ(16u, NewWrites().size());

  // DHCP empties and disables the address boxes; static fills them again with
  // what the USB tool holds.
  Tap(*page->DhcpButtons[0]);
  EXPECT_EQ((Writes{{307, 1}}), NewWrites());
  EXPECT_EQ(u"", page->NumberBoxes[0]->String);
  EXPECT_FALSE(page->NumberBoxes[0]->Enabled());
  EXPECT_EQ(Graphics::Hex(0xB0B0B0), page->AddrLabels[0]->GetColor());
  Tap(*page->DhcpButtons[1]);
  EXPECT_EQ((Writes{{307, 0}}), NewWrites());
  EXPECT_EQ(u"77", page->NumberBoxes[3]->String);
  EXPECT_TRUE(page->NumberBoxes[3]->Enabled());

  // "Set" puts the controller's own access point into the boxes and writes nothing.
  std::string ssid32(32, 's');
  g_strlcpy(setting.network.ssid, ssid32.c_str(), sizeof setting.network.ssid);
  g_strlcpy(setting.network.wifi_password, "controller-pw", sizeof setting.network.wifi_password);
  Tap(*page->SetButton);
  EXPECT_EQ(Core::S(ssid32), page->SsidBox->String);
  EXPECT_EQ(u"controller-pw", page->PskBox->String);
  EXPECT_TRUE(NewWrites().empty());

  // "Save" with DHCP chosen: all 48 registers in order, the addresses 0, the
  // SSID cut to 31 characters; the dialog closes.
  Tap(*page->DhcpButtons[0]);
  NewWrites();
  Tap(*page->SaveButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_NE(page, app->ModalGroup());
  auto sent = NewWrites();
  ASSERT_EQ(48u, sent.size());
  for (int i = 0; i < 48; i++) EXPECT_EQ(i < 15 ? 306 + i : 360 + (i - 15), sent[i].first) << i;
  EXPECT_EQ(1, usb.Holding(306));
  EXPECT_EQ(1, usb.Holding(307));
  for (int r = 308; r <= 319; r++) EXPECT_EQ(0, usb.Holding(r)) << r;
  EXPECT_EQ(6001, usb.Holding(320));
  EXPECT_EQ(ssid32.substr(0, 31), Text(360));
  EXPECT_EQ("controller-pw", Text(376));
  EXPECT_EQ(1, usb.Holding(392));

  EXPECT_TRUE(NetworkToolUntouched(306, 392));
  Leave();
}

TEST_F(NetworkTools, SecurityModeEmptyPortCloseAndUnplug) {
  ASSERT_NO_FATAL_FAILURE(Start(20));
  auto page = Arrive();
  ASSERT_TRUE(page);
  EXPECT_EQ("Security : ", Core::TextOf(*page->CountryCaption));
  const char* labels[4] = {"No security", "WEP", "WPA-PSK,WPA2-PSK", "WPS"};
  for (int i = 0; i < 4; i++) EXPECT_EQ(labels[i], Core::ToUtf8(page->CountryButtons[i]->GetLabel())) << i;

  // A second arrival opens no second dialog.
  auto again = Arrive();
  EXPECT_EQ(page, again);
  auto dialogs = app->Dialogs();
  EXPECT_EQ(1, (int)std::count_if(dialogs.begin(), dialogs.end(),
                                  [](auto& d) { return std::dynamic_pointer_cast<Network>(d) != nullptr; }));

  // "Close" sends nothing.
  NewWrites();
  Tap(*page->CloseButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_TRUE(NewWrites().empty());

  // Reopened: an empty port box sends 5000.
  Leave();
  page = Arrive();
  ASSERT_TRUE(page);
  page->NumberBoxes[Network::kPortBox]->OnSetString(u"");
  NewWrites();
  Tap(*page->SaveButton);
  EXPECT_EQ(48u, NewWrites().size());
  EXPECT_EQ(5000, usb.Holding(320));

  // Unplugged while open: closed without sending.
  page = Arrive();
  ASSERT_TRUE(page);
  NewWrites();
  Leave();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_TRUE(NewWrites().empty());
  EXPECT_TRUE(NetworkToolUntouched(306, 392));
}

}  // namespace

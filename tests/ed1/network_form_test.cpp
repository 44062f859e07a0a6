// The earlier edition's network set-up form of a tool on the USB set-up link
// (the serial simulator behind "/dev/ttyACM0"): its registers 267 to 319,
// every change written to that tool and never to the network tool, silent
// Wi-Fi buttons, whole 32-character texts without an older text's tail, and a
// "Save" that tells when the tool did not take the form.
#include "kit/core/examine.hpp"
#include "tests/integration/usb_form_env.hpp"

namespace {

using Page::Network;

class Ed1NetworkForm : public tools_env::UsbFormEnv {
 protected:
  void Start() {
    AddTool("K1", 2, 1000, "", toolsim::Profile::Earlier);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    ASSERT_NO_FATAL_FAILURE(LinkUsbTool());
    // Wi-Fi, DHCP, address, netmask, gateway, port in 267 to 281.
    const uint16_t regs[15] = {1, 0, 10, 1, 2, 50, 255, 255, 0, 0, 10, 1, 2, 1, 5001};
    for (int i = 0; i < 15; i++) usb.SetHolding(267 + i, regs[i]);
    usb.SetHoldingText(287, 16, "old-network-name-with-a-long-tail");
    usb.SetHoldingText(303, 16, "passphrase 1");
    usb.SetHolding(319, 3);
    StartGui();
    Application::Device()->OnSetCurrTdx(0);
    sim.ClearAccesses(1);
  }
  // Types text on box's keypad, in place of what it held, and enters it.
  void TypeText(Unit::TextBoxRound& box, const std::string& text) {
    Tap(box);
    ASSERT_TRUE(box.Keypad);
    box.Keypad->OnSetString({});
    test::Type(*driver, *box.Keypad, text);
    Tap(*box.Keypad->EnterKey);
  }
  void EnterText(Unit::TextBoxRound& box, const std::u16string& text) {
    Tap(box);
    ASSERT_TRUE(box.Keypad);
    box.Keypad->OnSetString(text);
    Tap(*box.Keypad->EnterKey);
  }
};

TEST_F(Ed1NetworkForm, WritesGoToTheLinkedToolAtItsOwnRegisters) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto page = Arrive();
  ASSERT_TRUE(page);
  EXPECT_EQ(1, page->Wifi);
  EXPECT_EQ(u"old-network-name-with-a-long-tai", page->SsidBox->String);
  EXPECT_EQ(u"passphrase 1", page->PskBox->String);
  EXPECT_EQ(3, page->Country);
  const char* shown[13] = {"10", "1", "2", "50", "255", "255", "0", "0", "10", "1", "2", "1", "5001"};
  for (int b = 0; b < 13; b++) EXPECT_EQ(Core::S(shown[b]), page->NumberBoxes[b]->String) << b;
  // Opening writes the country and the address mode back, to the linked tool.
  EXPECT_EQ((Writes{{319, 3}, {268, 0}}), NewWrites());

  const struct {
    int box;
    const char* digits;
    uint16_t reg;
  } numbers[] = {{0, "192", 269}, {7, "128", 276}, {11, "254", 280}, {Network::kPortBox, "6002", 281}};
  for (auto& n : numbers) {
    SCOPED_TRACE(n.reg);
    ASSERT_NO_FATAL_FAILURE(EnterNumber(*page->NumberBoxes[n.box], n.digits));
    EXPECT_EQ((Writes{{n.reg, (uint16_t)atoi(n.digits)}}), NewWrites());
  }
  Tap(*page->CountryButtons[1]);
  EXPECT_EQ((Writes{{319, 1}}), NewWrites());
  Tap(*page->DhcpButtons[0]);
  EXPECT_EQ((Writes{{268, 1}}), NewWrites());
  EXPECT_FALSE(page->NumberBoxes[0]->Enabled());
  EXPECT_TRUE(page->NumberBoxes[Network::kPortBox]->Enabled());
  Tap(*page->DhcpButtons[1]);
  EXPECT_EQ((Writes{{268, 0}}), NewWrites());
  EXPECT_EQ(u"192", page->NumberBoxes[0]->String) << "the linked tool's address as it now holds it";

  // A shorter SSID leaves nothing of the longer one behind.
  EnterText(*page->SsidBox, u"net-B");
  EXPECT_EQ(std::string("net-B") + std::string(27, '\0'), Text(287, true));
  EXPECT_EQ(16u, NewWrites().size());
  EnterText(*page->PskBox, u"pw");
  EXPECT_EQ(std::string("pw") + std::string(30, '\0'), Text(303, true));
  NewWrites();

  // Wi-Fi On and Off: no sound, no write; the other choices play the tap
  // sound (ok.wav once).
  int taps = Sounds(1);
  Tap(*page->WifiButtons[1]);
  EXPECT_EQ(0, page->Wifi);
  EXPECT_EQ(taps, Sounds(1));
  Tap(*page->CountryButtons[2]);
  EXPECT_EQ(taps + 1, Sounds(1));
  EXPECT_EQ((Writes{{319, 2}}), NewWrites());

  // "Save": the form in the link's order, a 32-character SSID whole, the
  // passphrase without the tail of the one before.
  EnterText(*page->SsidBox, std::u16string(32, u's'));
  EnterText(*page->PskBox, u"longer passphrase of the tool");
  EnterText(*page->PskBox, u"short pw");
  NewWrites();
  Tap(*page->SaveButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(app->NetConfigPage());
  auto sent = NewWrites();
  ASSERT_EQ(48u, sent.size());
  for (int i = 0; i < 48; i++) {
    int reg = i < 15 ? 267 + i : i == 15 ? 319 : i < 32 ? 287 + (i - 16) : 303 + (i - 32);
    EXPECT_EQ(reg, sent[i].first) << i;
  }
  EXPECT_EQ(0, usb.Holding(267));
  EXPECT_EQ(6002, usb.Holding(281));
  EXPECT_EQ(2, usb.Holding(319));
  EXPECT_EQ(std::string(32, 's'), Text(287, true));
  EXPECT_EQ(std::string("short pw") + std::string(24, '\0'), Text(303, true));
  EXPECT_TRUE(NetworkToolUntouched(267, 392));
}

// "Set" fills the boxes with the controller's own access point; "Close"
// then leaves the linked tool as it was and writes nothing anywhere.
TEST_F(Ed1NetworkForm, CloseAfterSetSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_strlcpy(setting.network.ssid, "controller-ap", sizeof setting.network.ssid);
  g_strlcpy(setting.network.wifi_password, "ap-passphrase", sizeof setting.network.wifi_password);
  auto page = Arrive();
  ASSERT_TRUE(page);
  NewWrites();  // the opening's country and address mode
  std::vector<uint16_t> before;
  for (uint16_t r = 267; r <= 319; r++) before.push_back(usb.Holding(r));
  int taps = Sounds(1);
  Tap(*page->SetButton);
  EXPECT_EQ(u"controller-ap", page->SsidBox->String);
  EXPECT_EQ(u"ap-passphrase", page->PskBox->String);
  Tap(*page->CloseButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_EQ(nullptr, app->ModalGroup());
  EXPECT_EQ(taps + 2, Sounds(1)) << "\"Set\" and \"Close\" each tap once";
  EXPECT_EQ(Writes{}, NewWrites());
  std::vector<uint16_t> after;
  for (uint16_t r = 267; r <= 319; r++) after.push_back(usb.Holding(r));
  EXPECT_EQ(before, after);
  EXPECT_EQ("old-network-name-with-a-long-tai", Text(287));
  EXPECT_TRUE(NetworkToolUntouched(267, 392));
}

// Typed with "%" and "^": the linked tool gets its Wi-Fi name and passphrase
// as the operator sees them, at once and on "Save"; the tool's own texts and
// the controller's ("Set", kept as typed in the settings) show as they are.
TEST_F(Ed1NetworkForm, TextsTypedWithMarksReachTheToolAsShown) {
  ASSERT_NO_FATAL_FAILURE(Start());
  usb.SetHoldingText(287, 16, "old%net^1");
  g_strlcpy(setting.network.ssid, "ap%%1", sizeof setting.network.ssid);
  g_strlcpy(setting.network.wifi_password, "pass%^word", sizeof setting.network.wifi_password);
  auto page = Arrive();
  ASSERT_TRUE(page);
  EXPECT_EQ(u"old%net^1", page->SsidBox->String);
  EXPECT_EQ("old%net^1", Core::TextOf(*page->SsidBox->Text));
  NewWrites();
  const struct {
    bool ssid;
    std::string typed;
  } cases[] = {{true, "n%1"}, {true, "k%^2"}, {false, "100% ^sure^"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_NO_FATAL_FAILURE(TypeText(c.ssid ? *page->SsidBox : *page->PskBox, c.typed));
    EXPECT_EQ(c.typed + std::string(32 - c.typed.size(), '\0'), Text(c.ssid ? 287 : 303, true));
    EXPECT_EQ(16u, NewWrites().size());
  }
  EXPECT_EQ("k%^2", Core::TextOf(*page->SsidBox->Text));
  Tap(*page->SetButton);
  EXPECT_EQ(u"ap%1", page->SsidBox->String);
  EXPECT_EQ(u"pass^word", page->PskBox->String);
  EXPECT_EQ("ap%1", Core::TextOf(*page->SsidBox->Text));
  NewWrites();
  Tap(*page->SaveButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_EQ(48u, NewWrites().size());
  EXPECT_EQ(std::string("ap%1") + std::string(28, '\0'), Text(287, true));
  EXPECT_EQ(std::string("pass^word") + std::string(23, '\0'), Text(303, true));
}

TEST_F(Ed1NetworkForm, SaveTellsAFailedSendAndKeepsTheForm) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto page = Arrive();
  ASSERT_TRUE(page);
  usb.SetAnswering(false);
  int ng = Sounds(2);
  Tap(*page->SaveButton);
  driver->RunUntilIdle();
  EXPECT_EQ(page, app->NetConfigPage()) << "the form stays";
  ASSERT_TRUE(page->Popups.Error);
  EXPECT_EQ("Failed to save.", Core::TextOf(*page->Popups.Error->Message));
  EXPECT_EQ(page->Popups.Error, app->ModalGroup());
  EXPECT_EQ(ng + 2, Sounds(2)) << "ng.wav twice";
  Tap(*page->Popups.Error->OkButton);
  EXPECT_FALSE(page->Popups.Error);
  EXPECT_EQ(page, app->ModalGroup());

  // Answering again: the second "Save" goes through and closes the form.
  usb.SetAnswering(true);
  NewWrites();
  Tap(*page->SaveButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_EQ(48u, NewWrites().size());

  // The tool leaving while the failure is shown takes both away.
  page = Arrive();
  ASSERT_TRUE(page);
  usb.SetAnswering(false);
  Tap(*page->SaveButton);
  ASSERT_TRUE(page->Popups.Error);
  Leave();
  EXPECT_FALSE(app->NetConfigPage());
  EXPECT_FALSE(page->Popups.Error);
  EXPECT_EQ(nullptr, app->ModalGroup());
  EXPECT_TRUE(NetworkToolUntouched(267, 392));
}

}  // namespace

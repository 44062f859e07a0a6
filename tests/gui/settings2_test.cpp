// The log, sound, network, share and system settings pages and the date and
// time editor, driven by touches; the programs they start are recording
// stand-ins, the files lie in a temporary working folder.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "gui/application/current_device.hpp"
#include "gui/application/device_props.hpp"
#include "gui/page/job/barcode_editor_job.hpp"
#include "gui/page/job/step_editor.hpp"
#include "gui/page/settings/setting_log.hpp"
#include "gui/page/settings/setting_network.hpp"
#include "gui/page/settings/setting_operation2.hpp"
#include "gui/page/settings/setting_share.hpp"
#include "gui/page/settings/setting_sound.hpp"
#include "gui/page/settings/setting_system.hpp"
#include "gui/page/system/sw_upgrade.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/unit/p2p_select_file.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/pos_tunner.hpp"
#include "native/net.h"
#include "native/setting.h"
#include "native/wlan.h"
#include "tests/gui/settings2_fixture.hpp"
#include "tests/support/hostapd_ctrl.hpp"
#include "tests/support/regtools.hpp"

namespace {

using Strings = std::vector<std::string>;

class Settings2Test : public test::Settings2Fixture {
 protected:
  // Reads the settings file that saving writes under the temporary working folder.
  std::string Saved() { return test::ReadFile("files/setting/setting.lumo"); }
  // Types text on box's keypad, in place of what it held, and enters it.
  void TypeInto(Unit::TextBoxRound& box, const std::string& text) {
    // The tap opens the keypad. Clearing it with an empty string makes the typed text replace what
    // the box held instead of adding to it.
    TapAndIdle(box);
    auto k = Dialog<Unit::Keypad>();
    ASSERT_TRUE(k);
    k->OnSetString({});
    test::Type(*driver, *k, text);
    TapAndIdle(*k->EnterKey);
  }
  // A name and a secret typed on the keypad, and as the settings keep them.
  struct Typed {
    // name and secret are the typed text, which the box shows. keptName and keptSecret are the
    // stored form, where each case doubles "%" and puts "%" before "^": "n%1" is kept as "n%%1".
    std::string name, secret;
    const char *keptName, *keptSecret;
  };
  // The program started again: the settings read back from their file.
  void ReadSettingsAgain() {
    // Copying dft_setting first makes any field missing from the file read back at its default.
    // load_setting must return 0.
    setting = dft_setting;
    ASSERT_EQ(0, load_setting());
  }
};

// ---- log ---------------------------------------------------------------------

TEST_F(Settings2Test, LogFieldsFollowTheButtonsAndStorageIsNotChecked) {
  auto p = Make<Page::SettingLog>();
  auto dev = Application::Device();
  // Lists the indices of the fields whose property is set.
  auto on = [&] {
    std::vector<int> fields;
    for (int i = 0; i < Page::SettingLog::kFields; i++)
      if (p->Fields[size_t(i)].Get()) fields.push_back(i);
    return fields;
  };
  TapAndIdle(*p->SelectAllButton);
  // Select all sets all 21 fields, and the last check box follows.
  EXPECT_EQ(on().size(), 21u);
  EXPECT_TRUE(p->CheckBoxes[20]->Checked()) << "the check boxes follow the properties";
  TapAndIdle(*p->DefaultButton);
  // The default set: fields 3 to 8 and 11 to 15.
  EXPECT_EQ(on(), (std::vector<int>{3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15}));
  EXPECT_EQ(setting.log.a3, 1u);
  EXPECT_EQ(setting.log.barcode, 0u);
  TapAndIdle(*p->ReleaseAllButton);
  EXPECT_TRUE(on().empty());
  // A check box writes its property; the micro SD needs no card.
  TapAndIdle(*p->CheckBoxes[2]);
  // Check box 2 writes the barcode property through the device.
  EXPECT_TRUE(dev->OnGetLogBarcode());
  // Radio 1 stores path 1 without any card present.
  TapAndIdle(*p->StorageRadios[1]);
  EXPECT_EQ(setting.log.path, 1u);
  // Five presses, each with the tap sound 3.
  EXPECT_EQ(CountSound(3), 5) << "three buttons, a check box and a radio button";
}

// ---- sound -------------------------------------------------------------------

class SoundPage : public Settings2Test {
 protected:
  void SetUp() override {
    Settings2Test::SetUp();
    // ok.wav lies in files/sound itself. The extra folder holds a lower-case bell.wav, an
    // upper-case BELL.WAV with different content, and a name with no dot.
    g_mkdir_with_parents("files/sound/extra", 0755);
    test::WriteFile("files/sound/ok.wav", "RIFFok");
    test::WriteFile("files/sound/extra/bell.wav", "RIFFbell");
    test::WriteFile("files/sound/extra/BELL.WAV", "RIFFcaps");
    test::WriteFile("files/sound/extra/nodot", "RIFF");
    p = Make<Page::SettingSound>();
  }
  // Browse for sound k, walk into the folders, touch the file, press OK (or Cancel).
  void Choose(int k, std::initializer_list<const char*> folders, const std::string& file, bool ok = true) {
    // Each browse button opens the page's Browser, which Choose drives folder by folder.
    TapAndIdle(*p->BrowseButtons[size_t(k)]);
    ASSERT_TRUE(p->Browser);
    auto b = p->Browser;
    // Folders are touched in the given order, each touch entering one level deeper.
    for (const char* f : folders) TapRow(*b, f);  // a touch on a folder enters it
    if (!file.empty()) TapRow(*b, file);
    TapAndIdle(ok ? *b->OkButton : *b->CancelButton);
  }
  // Indices run over the folders first and then the files, up to NoOfDirs + NoOfFiles. The row is
  // scrolled into view before its rect is read, and is then tapped 100 px in from its left edge.
  void TapRow(Unit::Browser& b, const std::string& name) {
    for (int32_t i = 0; i < b.NoOfDirs + b.NoOfFiles; i++)
      if (Core::ToNative(b.NameAt(i), 300) == name) {
        b.FileList->EnsureItemVisible(i);
        driver->RunUntilIdle();
        Core::Rect r = b.FileList->GetItemRect(i);
        driver->Tap({r.x1 + 100, r.y1 + r.H() / 2});
        driver->RunUntilIdle();
        return;
      }
    ADD_FAILURE() << "no row " << name;
  }
  std::string Box(int k) { return Core::ToUtf8(p->NameBoxes[size_t(k)]->OnGetString()); }
  Core::Ref<Page::SettingSound> p;
};

TEST_F(SoundPage, AFileInASubFolderIsCopiedUpStoredSavedAndShown) {
  // Sound 1 starts as ng.wav.
  EXPECT_EQ(Box(1), "ng.wav");
  // A file chosen in a subfolder is copied up into files/sound; the copy's content is checked
  // below.
  Choose(1, {"extra"}, "bell.wav");
  EXPECT_FALSE(p->Browser);
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Box(1), "bell.wav");
  EXPECT_STREQ(setting.sound.ng, "bell.wav");
  EXPECT_EQ(test::ReadFile("files/sound/bell.wav"), "RIFFbell");
  EXPECT_NE(Saved().find("bell.wav"), std::string::npos) << "saved at once";
  // Chosen in ./files/sound itself: stored without a copy.
  Choose(3, {}, "ok.wav");
  EXPECT_STREQ(setting.sound.tap, "ok.wav");
}

TEST_F(SoundPage, AFileNameShowsAsItIs) {
  // The name holds %, ~, ^ and braces. The box must show it as written.
  test::WriteFile("files/sound/extra/b%1~^{clr1}.wav", "RIFFmarks");
  Choose(2, {"extra"}, "b%1~^{clr1}.wav");
  EXPECT_EQ(Message(), "");
  EXPECT_STREQ(setting.sound.etc, "b%1~^{clr1}.wav");
  EXPECT_EQ("b%1~^{clr1}.wav", Core::TextOf(*p->NameBoxes[2]->Text));
}

TEST_F(SoundPage, NamesNotEndingInWavAndCancelStoreNothing) {
  // Both the upper-case .WAV and the name without a dot are refused with the same message.
  for (const char* bad : {"BELL.WAV", "nodot"}) {
    Choose(0, {"extra"}, bad);
    EXPECT_EQ(Message(), "Error|Invalid file.") << bad;
    CloseMessage();
  }
  // Cancel from the browser shows no message and changes neither the setting nor the box.
  Choose(0, {"extra"}, "bell.wav", false);
  EXPECT_EQ(Message(), "");
  EXPECT_STREQ(setting.sound.ok, "ok.wav");
  EXPECT_EQ(Box(0), "ok.wav");
}

TEST_F(SoundPage, PlayButtonsPlayTheirSoundWithoutTheTap) {
  // Exactly sounds 0 to 3 are played, one per button in order, with no extra tap sound.
  for (int k = 0; k < 4; k++) TapAndIdle(*p->PlayButtons[size_t(k)]);
  EXPECT_EQ(Sounds(), (std::vector<int>{0, 1, 2, 3}));
}

// A value chosen with "..." or only shown shows in a box like the sound page's
// names: not white like an entry, and a touch on it opens no pad and plays no tap.
TEST_F(SoundPage, ChosenValuesShowInDisplayOnlyBoxes) {
  auto dev = Application::Device();
  // Device state is set before the pages below are placed.
  dev->OnSetOpmode(1);
  dev->OnSetBitSocketTray(true);
  dev->SetBstToolName(u"Tailgate");
  // The sound page's first name box is the model: every case must match its face and border
  // colours.
  auto& shown = *p->NameBoxes[0];
  // T placed on the screen at r, the box its member names holding text (null:
  // what T puts there itself).
  using Placed = std::pair<Core::Ref<Core::Group>, Unit::TextBoxRound*>;
  // The lambda places a T on the screen at r and finds its box through the member pointer. It sets
  // text only when given, so a page's own text stays otherwise.
  auto place = [&]<class T>(Core::Rect r, Core::Ref<Unit::TextBoxRound> T::*member,
                            const char16_t* text = nullptr) -> Placed {
    auto page = test::Place<T>(*screen, r);
    auto& box = *((*page).*member);
    if (text) box.OnSetString(text);
    return {page, &box};
  };
  struct Case {
    const char* name;
    std::function<Placed()> open;
  } cases[] = {
      {"tray tool",
       [&] {
         // The box is the choosers' member; the page is the one made.
         using Box = Core::Ref<Unit::TextBoxRound> Page::SettingOperation2::*;
         // The cast turns the choosers' member pointer into one of SettingOperation2, so place
         // deduces that page as T and builds it.
         return place({190, 40, 1280, 800}, static_cast<Box>(&Page::SettingOperation2::ToolBox));
       }},
      {"upgrade file", [&] { return place({240, 235, 1040, 565}, &Page::SwUpgrade::FileBox, u"app-1.30.3.vkr"); }},
      {"barcode rule's job",
       [&] { return place({145, 100, 1135, 700}, &Page::BarcodeEditorJob::JobBox, u"Front door assembly"); }},
      {"step editor's job name",
       [&] { return place({0, 0, 1280, 800}, &Page::StepEditor::JobName, u"Front door assembly"); }},
      {"peer-to-peer file",
       [&] {
         return place({240, 275, 1040, 525}, &Unit::P2P_SelectFile::FileBox, u"./files/tool1/Params_KJ_FW1.40.csv");
       }},
      {"peer-to-peer folder", [&] { return place({240, 235, 1040, 565}, &Unit::P2P_SelectFolder::FolderBox); }},
      {"screw positions' picture",
       [&] { return place({0, 0, 1280, 800}, &Unit::PosTunner::ImageBox, u"./files/image/board.png"); }},
      {"job screen's job name",
       [&] { return place({0, 0, 1280, 800}, &Page::OperationWithJob::JobName, u"Front door assembly"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its page, checks the box's colours and shown text, then taps it and expects
    // no keypad, no numpad and no sound. The page is removed before the next case.
    auto [page, placed] = c.open();
    driver->RunUntilIdle();
    auto& box = *placed;
    ASSERT_TRUE(box.IsShown());
    EXPECT_EQ(Core::ColorOf(*shown.Face), Core::ColorOf(*box.Face));
    EXPECT_EQ(Core::ColorOf(*shown.Border), Core::ColorOf(*box.Border));
    EXPECT_TRUE(box.Text->IsShown());
    Sounds().clear();
    TapAndIdle(box);
    EXPECT_FALSE(Dialog<Unit::Keypad>());
    EXPECT_FALSE(Dialog<Unit::Numpad>());
    EXPECT_TRUE(Sounds().empty());
    screen->Remove(page);
  }
}

// ---- network -----------------------------------------------------------------

class NetworkPage : public Settings2Test {
 protected:
  void SetUp() override {
    Settings2Test::SetUp();
    // Fields in order: dhcp, ip, netmask, gateway, SSID, password, then four numeric network
    // fields.
    setting.network = SettingNetwork_t{0, 0xC0A80A02, 0xFFFFFF00, 0xC0A80A01, "corvane", "70916283", 0, 0, 1, 6};
    p = Make<Page::SettingNetwork>();
  }
  // Sets the box's text directly, with no keypad; the typed-marks test uses TypeInto instead.
  void Type(Unit::TextBoxRound& box, const char16_t* text) { box.OnSetString(text); }
  void WifiApply() { TapAndIdle(*p->WifiApplyButton); }
  void EthApply() { TapAndIdle(*p->EthApplyButton); }
  Core::Ref<Page::SettingNetwork> p;
};

TEST_F(NetworkPage, WifiApplyTakesWlan0DownAndTheTimerRestartsTheAccessPointWithTheNewValues) {
  EXPECT_EQ(Core::ToUtf8(p->SsidBox->OnGetString()), "corvane");
  EXPECT_EQ(Core::ToUtf8(p->PasswordBox->Text->GetString()), "********") << "masked";
  Type(*p->SsidBox, u"line 7 AP");
  Type(*p->PasswordBox, u"s3cret-pass");
  // Choosing the other band at once sets automatic channel mode with manual channel -1, while band
  // itself changes only on Apply.
  TapAndIdle(*p->BandRadios[1]);
  EXPECT_EQ(setting.network.channel_mode, 0u) << "another band: automatic channel at once";
  EXPECT_EQ(int32_t(setting.network.manual_channel), -1);
  EXPECT_EQ(setting.network.band, 0u) << "the band itself waits for Apply";
  WifiApply();
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  EXPECT_STREQ(setting.network.ssid, "line 7 AP");
  EXPECT_EQ(setting.network.band, 1u);
  // Apply only takes wlan0 down and arms WifiTimer.
  EXPECT_EQ(Runs("ifconfig"), Strings{"wlan0 down"});
  EXPECT_NE(Saved().find("line 7 AP"), std::string::npos);
  EXPECT_TRUE(p->WifiTimer->Enabled()) << "wlan0 comes up a second later";
  CloseMessage();
  // After 1100 ms the timer has fired once and disarmed, bringing wlan0 up at a fixed address.
  driver->RunFor(1100);
  EXPECT_FALSE(p->WifiTimer->Enabled());
  EXPECT_EQ(Runs("ifconfig"), (Strings{"wlan0 down", "wlan0 192.168.131.1 netmask 255.255.255.0 up"}));

  // wlan0 up: the device layer starts the access point from the settings.
  std::string root = dir / "root";
  // A fake root with the hostapd run folder and a /proc/net/wireless listing wlan0, plus a control
  // server at the hostapd socket path, lets Hostapd_Run succeed. Hostapd_Run writes hostapd.conf
  // in the working folder.
  g_mkdir_with_parents((root + "/var/run/hostapd").c_str(), 0755);
  test::WriteFile(root + "/proc/net/wireless", "Inter-|\n wlan0: 0000\n");
  test::CtrlServer ctrl(root + HOSTAPD_CTRL_PATH);
  ASSERT_EQ(Hostapd_Run(), 0);
  std::string conf = test::ReadFile("hostapd.conf");
  // Band 1 gives hw_mode=a, and the automatic channel is written as -1.
  EXPECT_NE(conf.find("\nssid=line 7 AP\ncountry_code=US\nhw_mode=a\nchannel=-1\n"), std::string::npos) << conf;
  EXPECT_NE(conf.find("\nwpa_passphrase=s3cret-pass\n"), std::string::npos) << conf;
  Hostapd_Kill();
}

TEST_F(NetworkPage, WifiRefusalsChangeNothing) {
  struct Case {
    const char16_t *ssid, *password;
    const char* message;
  } cases[] = {
      {u"", u"70916283", "Error|Please input the SSID"},
      {u"corvane", u"", "Error|Please input the Password"},
      {u"123456789012345678901234567890123", u"70916283", "Error|Invalid SSID length (max 32)"},
      {u"corvane", u"1234567", "Error|Invalid Password length (min 8 %~ max 32)"},
      {u"corvane", u"123456789012345678901234567890123", "Error|Invalid Password length (min 8 %~ max 32)"},
      {u"line\t7", u"70916283", "Error|ssid holds a control character"},
      {u"corvane", u"7091\n6283", "Error|passphrase holds a control character"},
  };
  // Marking the old conf shows that no refusal rewrites it.
  test::WriteFile("hostapd.conf", "old\n");
  for (const auto& c : cases) {
    Type(*p->SsidBox, c.ssid);
    Type(*p->PasswordBox, c.password);
    WifiApply();
    EXPECT_EQ(Message(), c.message);
    CloseMessage();
  }
  EXPECT_STREQ(setting.network.ssid, "corvane");
  EXPECT_STREQ(setting.network.wifi_password, "70916283");
  EXPECT_TRUE(Runs("ifconfig").empty());
  EXPECT_EQ(test::ReadFile("hostapd.conf"), "old\n");
  // Each of the seven refusals plays NG sound 1.
  EXPECT_EQ(CountSound(1), 7) << "each refusal with the NG sound";

  // Limits that pass; then no change at all does nothing.
  Type(*p->SsidBox, u"12345678901234567890123456789012");
  // A 32-character SSID and an 8-character password are accepted.
  Type(*p->PasswordBox, u"12345678");
  WifiApply();
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  CloseMessage();
  // A second Apply with nothing changed shows no message and does not take wlan0 down again.
  WifiApply();
  EXPECT_EQ(Message(), "");
  auto runs = Runs("ifconfig");
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "wlan0 down"), 1);
}

// Typed with "%" and "^": the settings file keeps the keypad's text, the
// access point gets the name and passphrase as the operator sees them (and
// their lengths are counted so), and after a restart the page shows them so
// again.
TEST_F(NetworkPage, TypedMarksReachTheAccessPointAsShown) {
  // In the last case the shown texts are 32 characters, but their kept forms are longer. This
  // passes because the limits count the text as shown.
  const Typed cases[] = {
      {"n%1", "50%-of-it", "n%%1", "50%%-of-it"},
      {"k%^2", "up^and^up", "k%%%^2", "up%^and%^up"},
      {"^^%%", "%^%^%^%^", "%^%^%%%%", "%%%^%%%^%%%^%%%^"},
      // 32 characters each as shown: within the limits.
      {"100% line ^4 of the west hall AB", "up^to^32^characters^for^the^pwd^", "100%% line %^4 of the west hall AB",
       "up%^to%^32%^characters%^for%^the%^pwd%^"},
  };
  std::string root = dir / "root";
  g_mkdir_with_parents((root + "/var/run/hostapd").c_str(), 0755);
  test::WriteFile(root + "/proc/net/wireless", "Inter-|\n wlan0: 0000\n");
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT_NO_FATAL_FAILURE stops the case if TypeInto found no keypad.
    ASSERT_NO_FATAL_FAILURE(TypeInto(*p->SsidBox, c.name));
    ASSERT_NO_FATAL_FAILURE(TypeInto(*p->PasswordBox, c.secret));
    EXPECT_EQ(c.name, Core::TextOf(*p->SsidBox->Text));
    WifiApply();
    ASSERT_EQ(Message(), "Message|Changes have been applied.");
    CloseMessage();
    EXPECT_STREQ(setting.network.ssid, c.keptName);
    EXPECT_STREQ(setting.network.wifi_password, c.keptSecret);
    // The file line carries the kept form after "= ".
    EXPECT_NE(Saved().find(std::string("= ") + c.keptName + "\n"), std::string::npos) << Saved();

    test::CtrlServer ctrl(root + HOSTAPD_CTRL_PATH);
    ASSERT_EQ(Hostapd_Run(), 0);
    std::string conf = test::ReadFile("hostapd.conf");
    // hostapd.conf gets the text as typed, not the kept form.
    EXPECT_NE(conf.find("\nssid=" + c.name + "\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nwpa_passphrase=" + c.secret + "\n"), std::string::npos) << conf;
    Hostapd_Kill();

    // After the reload a new page is built. The SSID box shows the typed text, while the password
    // box's String holds the kept form.
    ASSERT_NO_FATAL_FAILURE(ReadSettingsAgain());
    screen->Remove(p);
    p = Make<Page::SettingNetwork>();
    EXPECT_EQ(c.name, Core::TextOf(*p->SsidBox->Text));
    EXPECT_EQ(Core::S(c.keptSecret), p->PasswordBox->String);
  }
}

TEST_F(NetworkPage, AdvancedChangeAloneRestartsAndLeavingRunsThePendingRestartAtOnce) {
  TapAndIdle(*p->AdvancedButton);
  ASSERT_TRUE(p->Advanced);
  TapAndIdle(*p->Advanced->CountryRadios[2]);
  TapAndIdle(*p->Advanced->OkButton);
  EXPECT_FALSE(p->Advanced);
  // The advanced dialog's OK stores nothing; Apply does.
  EXPECT_EQ(setting.network.country, 0u) << "stored only by Apply";
  WifiApply();
  EXPECT_EQ(setting.network.country, 2u);
  EXPECT_EQ(setting.network.channel_mode, 1u);
  EXPECT_EQ(setting.network.manual_channel, 1u) << "Japan's first channel on 2.4 GHz";
  CloseMessage();
  // At 300 ms the restart is still pending. RunPendingNow runs it at once: wlan0 down, then up.
  driver->RunFor(300);
  p->RunPendingNow();
  EXPECT_EQ(Runs("ifconfig"), (Strings{"wlan0 down", "wlan0 192.168.131.1 netmask 255.255.255.0 up"}));
  // Once run, the restart does not fire again when its time passes, and a second RunPendingNow
  // does nothing.
  driver->RunFor(2000);
  EXPECT_EQ(Runs("ifconfig").size(), 2u) << "once";
  p->RunPendingNow();
  EXPECT_EQ(Runs("ifconfig").size(), 2u);
}

TEST_F(NetworkPage, EachApplyDismissesOnlyTheToolsOfItsInterface) {
  // netIf 1 and 2 stand for the wired and wireless tools their names give.
  auto add = [](const char* name, uint32_t netIf) {
    RegTool_t t = test::RegTool(name, 0, TOOL_STATE_CONNECTED);
    t.netIf = netIf;
    test::AddRegTool(t);
  };
  auto state = [](int tdx) {
    // The tool state is read under regTools.mutex, like the other registry accesses.
    g_mutex_lock(&regTools.mutex);
    uint32_t st = ToolManager_GetRegTool(tdx)->state;
    g_mutex_unlock(&regTools.mutex);
    return st;
  };
  add("wired", 1);
  add("wireless", 2);
  // The password change makes the Wi-Fi Apply act; only the tool on netIf 2 leaves the connected
  // state.
  Type(*p->PasswordBox, u"another-pass");
  WifiApply();
  EXPECT_EQ(state(0), (uint32_t)TOOL_STATE_CONNECTED);
  EXPECT_NE(state(1), (uint32_t)TOOL_STATE_CONNECTED);
  CloseMessage();
  // Switching DHCP gives the Ethernet Apply a change, which dismisses the wired tool.
  TapAndIdle(*p->DhcpRadios[0]);
  EthApply();
  EXPECT_NE(state(0), (uint32_t)TOOL_STATE_CONNECTED);
}

TEST_F(NetworkPage, EthernetStaticAddressesAreValidatedAndDhcpClearsThem) {
  // The last IP box shows the low byte of 0xC0A80A02, "2".
  EXPECT_EQ(Core::ToUtf8(p->IpBoxes[3]->OnGetString()), "2");
  EXPECT_FALSE(p->IpBoxes[0]->Disabled);
  EthApply();
  EXPECT_EQ(Message(), "") << "nothing changed";
  p->IpBoxes[0]->OnSetString(u"0");
  EthApply();
  EXPECT_EQ(Message(), "Error|Invalid ip address.");
  CloseMessage();
  p->IpBoxes[0]->OnSetString(u"10");
  p->MaskBoxes[0]->OnSetString(u"0");
  EthApply();
  EXPECT_EQ(Message(), "Error|Invalid netmask address.");
  CloseMessage();
  // After both refusals the stored address is unchanged and no interface was touched.
  EXPECT_EQ(setting.network.ip, 0xC0A80A02u);
  EXPECT_TRUE(Runs("ifconfig").empty());

  p->MaskBoxes[0]->OnSetString(u"255");
  EthApply();
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  CloseMessage();
  // "10" in the first box replaces the high byte: 0xC0A80A02 becomes 0x0AA80A02.
  EXPECT_EQ(setting.network.ip, 0x0AA80A02u);
  EXPECT_EQ(Runs("ifconfig"), (Strings{"eth0 down", "eth0 up"}));
  // The Ethernet Apply runs ethtool once with fixed speed, duplex and autoneg.
  EXPECT_EQ(Runs("ethtool"), Strings{"-s eth0 speed 100 duplex full autoneg on"});

  TapAndIdle(*p->DhcpRadios[0]);
  // Choosing DHCP disables the address boxes.
  EXPECT_TRUE(p->IpBoxes[0]->Disabled);
  EthApply();
  EXPECT_EQ(setting.network.dhcp, 1u);
  // Storing DHCP zeroes ip, netmask and gateway, while the boxes keep showing their texts.
  EXPECT_EQ(setting.network.ip, 0u);
  EXPECT_EQ(setting.network.netmask, 0u);
  EXPECT_EQ(setting.network.gateway, 0u);
  EXPECT_EQ(Core::ToUtf8(p->IpBoxes[0]->OnGetString()), "10") << "the boxes keep their text";
}

// ---- share -------------------------------------------------------------------

class SharePage : public Settings2Test {
 protected:
  void SetUp() override {
    Settings2Test::SetUp();
    // FTP starts disabled with user "corvane"; the ports are 9000 for forwarding and 1502 for the
    // proxy.
    setting.share = SettingShare_t{0, "corvane", "ftp-pass", 0, 0, 9000, 0, 1502};
    p = Make<Page::SettingShare>();
  }
  Core::Ref<Page::SettingShare> p;
};

TEST_F(SharePage, GroupsValidateStoreAndOnlyChangesApply) {
  // Nothing changed: nothing happens in any group.
  for (auto* b : {&p->FtpApplyButton, &p->BefApplyButton, &p->ProxyApplyButton}) {
    // Each group's Apply compares with the stored values and shows nothing when they are equal.
    TapAndIdle(**b);
    EXPECT_EQ(Message(), "");
  }
  // FTP on without a user; a user the server's file cannot hold.
  TapAndIdle(*p->FtpRadios[0]);
  // An empty user is refused only because FTP was just switched on.
  p->UserBox->OnSetString(u"");
  TapAndIdle(*p->FtpApplyButton);
  EXPECT_EQ(Message(), "Error|Please input the User name");
  CloseMessage();
  // A ':' in the user name is refused. Neither refusal stores the enable or the user.
  p->UserBox->OnSetString(u"cor:vane");
  TapAndIdle(*p->FtpApplyButton);
  EXPECT_EQ(Message(), "Error|The user name cannot hold ':' or control characters.");
  CloseMessage();
  EXPECT_EQ(setting.share.ftp_enable, 0u);
  EXPECT_STREQ(setting.share.ftp_username, "corvane");

  // Forwarding: address and port checked only while enabled.
  TapAndIdle(*p->BefRadios[0]);
  // Enabling forwarding with no valid server address is refused.
  TapAndIdle(*p->BefApplyButton);
  EXPECT_EQ(Message(), "Error|Invalid server ip address.");
  CloseMessage();
  // Forwarding is switched back off, so the port alone is stored without an address check.
  test::Settings2Fixture::TapAndIdle(*p->BefRadios[1]);
  p->BefPortBox->OnSetString(u"9100");
  TapAndIdle(*p->BefApplyButton);
  EXPECT_EQ(Message(), "Message|Changes have been applied.") << "a port change while disabled";
  CloseMessage();
  EXPECT_EQ(setting.share.bef_port, 9100u);

  // Proxy: a port of 0 refused while enabled; a port change while disabled
  // stores it and starts nothing.
  TapAndIdle(*p->ProxyRadios[0]);
  // A port of 0 is refused while the proxy is enabled.
  p->ProxyPortBox->OnSetString(u"0");
  TapAndIdle(*p->ProxyApplyButton);
  EXPECT_EQ(Message(), "Error|Invalid port number.");
  CloseMessage();
  TapAndIdle(*p->ProxyRadios[1]);
  EXPECT_TRUE(p->ProxyPortBox->Disabled);
  // The box is disabled, but setting its string still changes the port. Apply stores it, leaves
  // the proxy off and starts no listener.
  p->ProxyPortBox->OnSetString(u"1600");
  TapAndIdle(*p->ProxyApplyButton);
  EXPECT_EQ(setting.share.proxy_port, 1600u);
  EXPECT_EQ(setting.share.proxy_enable, 0u);
  EXPECT_FALSE(Application::CurrentDevice()->ProxyListening());
}

// Typed with "%" and "^": the settings file keeps the keypad's text, the
// FTP user tool gets the account as the operator sees it, and after a
// restart the page shows it so again.
TEST_F(SharePage, TypedMarksReachTheFtpAccountAsShown) {
  // A recording user tool: its arguments on one line, then what came on its input.
  test::WriteFile("ftpasswd", "#!/bin/sh\necho \"$*\" > ftpasswd.log\ncat >> ftpasswd.log\n");
  // The script records its arguments and then its standard input into ftpasswd.log.
  chmod("ftpasswd", 0755);
  const Typed cases[] = {
      {"op%1", "100%sure", "op%%1", "100%%sure"},
      {"k%^2", "a^b^c", "k%%%^2", "a%^b%^c"},
  };
  TapAndIdle(*p->FtpRadios[0]);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(TypeInto(*p->UserBox, c.name));
    ASSERT_NO_FATAL_FAILURE(TypeInto(*p->PasswordBox, c.secret));
    EXPECT_EQ(c.name, Core::TextOf(*p->UserBox->Text));
    TapAndIdle(*p->FtpApplyButton);
    ASSERT_EQ(Message(), "Message|Changes have been applied.");
    CloseMessage();
    EXPECT_STREQ(setting.share.ftp_username, c.keptName);
    EXPECT_STREQ(setting.share.ftp_password, c.keptSecret);
    // The log is read once the 1100 ms the FTP start waits have passed.
    driver->RunFor(1100);  // the server starts a second later
    // ftpasswd gets the user name as typed, home under the temporary folder's files, and the
    // password as typed on standard input.
    EXPECT_EQ(test::ReadFile("ftpasswd.log"), "--stdin --passwd --name " + c.name + " --uid 0 --home " + dir.path() +
                                                  "/files --shell /bin/false\n" + c.secret + "\n");

    ASSERT_NO_FATAL_FAILURE(ReadSettingsAgain());
    screen->Remove(p);
    p = Make<Page::SettingShare>();
    EXPECT_EQ(c.name, Core::TextOf(*p->UserBox->Text));
    EXPECT_EQ(Core::S(c.keptSecret), p->PasswordBox->String);
  }
  // FtpStop ends the server started by the Applies.
  Application::Device()->FtpStop();
}

// An account the user tool does not make is said and logged in place of the
// success; a tool that makes it is a success as before.
TEST_F(SharePage, AnFtpAccountNotMadeIsAnErrorAndLogged) {
  struct Case {
    const char* what;
    const char* tool;  // the working folder's ./ftpasswd, null: none
    mode_t mode;
    bool made;
  } cases[] = {
      {"missing", nullptr, 0, false},
      {"not runnable", "#!/bin/sh\ncat > ftpasswd.log\n", 0644, false},
      {"exits 1", "#!/bin/sh\ncat > ftpasswd.log\nexit 1\n", 0755, false},
      {"makes it", "#!/bin/sh\ncat > ftpasswd.log\n", 0755, true},
  };
  TapAndIdle(*p->FtpRadios[0]);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no ftpasswd, so the "missing" case finds none.
    unlink("ftpasswd");
    if (c.tool) {
      test::WriteFile("ftpasswd", c.tool);
      chmod("ftpasswd", c.mode);
    }
    // A fresh password per case gives each Apply a change to act on.
    p->PasswordBox->OnSetString(u"secret-" + Core::FromInt(++n));  // a change to apply
    // Standard output is captured to find the "ftp user not created" log line.
    testing::internal::CaptureStdout();
    TapAndIdle(*p->FtpApplyButton);
    const std::string log = testing::internal::GetCapturedStdout();
    if (c.made) {
      EXPECT_EQ(Message(), "Message|Changes have been applied.");
      EXPECT_EQ(log.find("ftp user"), std::string::npos) << log;
    } else {
      EXPECT_EQ(Message(), "Error|The FTP account could not be made.");
      EXPECT_NE(log.find("ftp user not created"), std::string::npos) << log;
    }
    // The password is stored whether or not the account was made.
    EXPECT_EQ(setting.share.ftp_password, "secret-" + std::to_string(n)) << "stored all the same";
    CloseMessage();
  }
  // Only the last, working tool wrote the log, and it received the fourth password.
  EXPECT_EQ(test::ReadFile("ftpasswd.log"), "secret-4\n") << "the account made with the password applied";
  Application::Device()->FtpStop();
}

TEST_F(SharePage, FtpDisabledTakesAnyAccountAndStopsTheServerWithoutTimer) {
  // With FTP disabled, an empty user and password are accepted.
  p->UserBox->OnSetString(u"");
  p->PasswordBox->OnSetString(u"");
  TapAndIdle(*p->FtpApplyButton);
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  EXPECT_STREQ(setting.share.ftp_username, "");
  // Disabling arms no FtpTimer and starts no proftpd, but the settings file is still saved.
  EXPECT_FALSE(p->FtpTimer->Enabled());
  EXPECT_NE(Saved().find("ftp username"), std::string::npos) << "the FTP group saves the file";
  EXPECT_TRUE(Runs("proftpd").empty());
}

// ---- system ------------------------------------------------------------------

class SystemPage : public Settings2Test {
 protected:
  void SetUp() override {
    Settings2Test::SetUp();
    // Sets the login password to "0000", which the reset and password tests rely on; the call must
    // return 0.
    ASSERT_EQ(setting_set_password(setting.system.login_password, sizeof setting.system.login_password, "0000"), 0);
    p = Make<Page::SettingSystem>();
  }
  void Passwords(const char16_t* current, const char16_t* fresh, const char16_t* confirm) {
    // The three boxes hold the current, new and confirm texts, in that order.
    p->PasswordBoxes[0]->OnSetString(current);
    p->PasswordBoxes[1]->OnSetString(fresh);
    p->PasswordBoxes[2]->OnSetString(confirm);
    TapAndIdle(*p->PasswordApplyButton);
  }
  Core::Ref<Page::SettingSystem> p;
};

TEST_F(SystemPage, PasswordChangeAsksTheOldOneFirstAndStoresOnlyAHash) {
  struct Case {
    const char16_t *current, *fresh, *confirm;
    const char* message;
  } cases[] = {
      {u"", u"", u"", "Error|Please enter old password."},
      {u"0000", u"", u"x", "Error|Please enter new password."},
      {u"0000", u"x", u"", "Error|Please enter confirm password."},
      {u"1111", u"abc", u"abd", "Error|Incorrect old password."},
      {u"0000", u"abc", u"abd", "Error|New and confirm password do not match."},
  };
  // Each case is refused with its message; the checks shown run in the order of the cases.
  for (const auto& c : cases) {
    Passwords(c.current, c.fresh, c.confirm);
    EXPECT_EQ(Message(), c.message);
    CloseMessage();
  }
  EXPECT_EQ(Core::ToUtf8(p->PasswordBoxes[0]->OnGetString()), "0000") << "the entries keep their texts";
  Passwords(u"0000", u"line-7 pass", u"line-7 pass");
  EXPECT_EQ(Message(), "Success|Password has been changed successfully.");
  CloseMessage();
  // After success all three boxes are emptied.
  for (auto& box : p->PasswordBoxes) EXPECT_EQ(box->OnGetString(), u"");
  auto dev = Application::Device();
  EXPECT_TRUE(dev->CheckSysPwd(u"line-7 pass"));
  EXPECT_FALSE(dev->CheckSysPwd(u"0000"));
  std::string saved = Saved();
  // The new password is absent from the saved file in clear, yet it checks true after
  // load_setting_plain_text re-reads the file.
  EXPECT_EQ(saved.find("line-7 pass"), std::string::npos) << "never in clear";
  ASSERT_EQ(load_setting_plain_text(), 0);
  EXPECT_TRUE(dev->CheckSysPwd(u"line-7 pass")) << "in the saved file at once";
}

TEST_F(SystemPage, FactoryResetAfterTheLoginPasswordEmptiesTheWorkingFolderAndRestarts) {
  g_mkdir_with_parents("files/job", 0755);
  test::WriteFile("files/job/a.job", "job");
  test::WriteFile("regtools", "tools");
  // The reset asks for confirmation first, then for the login password in PasswordPopup.
  TapAndIdle(*p->ResetApplyButton);
  auto confirm = Dialog<Unit::ConfirmPopup>();
  ASSERT_TRUE(confirm);
  TapAndIdle(*confirm->OkButton);
  ASSERT_TRUE(p->PasswordPopup && p->PasswordPopup->Host());
  p->PasswordPopup->TextBox->OnSetString(u"1234");
  TapAndIdle(*p->PasswordPopup->OkButton);
  // With a wrong password the popup stays hosted, the files stay, and NG sound 1 plays once.
  EXPECT_TRUE(p->PasswordPopup->Host()) << "a wrong password keeps it open";
  EXPECT_TRUE(g_file_test("files/job/a.job", G_FILE_TEST_EXISTS));
  EXPECT_EQ(CountSound(1), 1);
  p->PasswordPopup->TextBox->OnSetString(u"0000");
  TapAndIdle(*p->PasswordPopup->OkButton);
  EXPECT_EQ(Message(), "Success|Press OK to restart the system.");
  // The right password removes files/job and regtools before the message appears. The reboot runs
  // only after the message's OK, in the background, so it is awaited for up to 3000 ms of real
  // time.
  EXPECT_FALSE(g_file_test("files/job", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test("regtools", G_FILE_TEST_EXISTS));
  EXPECT_TRUE(Runs("reboot").empty());
  CloseMessage();
  ASSERT_TRUE(WaitFor([&] { return Runs("reboot").size() == 1; }, 3000));
}

TEST_F(SystemPage, ClockEditorSetsTheMinuteShownThroughDateAndHwclock) {
  TapAndIdle(*p->TimeChangeButton);
  ASSERT_TRUE(p->SysTimeEditor);
  auto now = Application::Device()->GetTime();
  auto text = [&](int e) { return Core::ToUtf8(p->SysTimeEditor->Entries[size_t(e)]->OnGetString()); };
  char month[8];
  // The month entry shows two digits, e.g. "03" for March.
  snprintf(month, sizeof month, "%02d", now->Month);
  EXPECT_EQ(text(Page::SystemTime::Month), month);
  EXPECT_EQ(text(Page::SystemTime::Year), std::to_string(now->Year));
  // Cancel closes the editor without running date.
  TapAndIdle(*p->SysTimeEditor->CancelButton);
  EXPECT_FALSE(p->SysTimeEditor);
  EXPECT_TRUE(Runs("date").empty());

  TapAndIdle(*p->TimeChangeButton);
  // Show fills the entries. OK runs date with unpadded fields, then hwclock -w, and leaves no
  // modal open.
  p->SysTimeEditor->Show(2024, 3, 5, 7, 9);
  TapAndIdle(*p->SysTimeEditor->OkButton);
  EXPECT_EQ(Runs("date"), Strings{"-s 2024-3-5 7:9:00"});
  EXPECT_EQ(Runs("hwclock"), Strings{"-w"});
  EXPECT_FALSE(p->SysTimeEditor);
  EXPECT_TRUE(driver->Modals().empty());
}

TEST_F(SystemPage, ClockEntriesTakeOnlyTheirRangeAndWriteTwoDigits) {
  TapAndIdle(*p->TimeChangeButton);
  auto month = p->SysTimeEditor->Entries[Page::SystemTime::Month];
  TapAndIdle(*month);
  ASSERT_TRUE(month->Numpad);
  // 13 is outside the month's range: an error opens inside the pad and the pad stays open after
  // its OK.
  month->Numpad->OnSetString(u"13");
  TapAndIdle(*month->Numpad->EntKey);
  ASSERT_TRUE(month->Error) << "refused in the pad";
  TapAndIdle(*month->Error->OkButton);
  ASSERT_TRUE(month->Numpad) << "the pad stays open";
  // 7 is accepted, closes the pad, shows as "07" and reads back as 7.
  month->Numpad->OnSetString(u"7");
  TapAndIdle(*month->Numpad->EntKey);
  EXPECT_FALSE(month->Numpad);
  EXPECT_EQ(Core::ToUtf8(month->OnGetString()), "07");
  EXPECT_EQ(p->SysTimeEditor->Value(Page::SystemTime::Month), 7);
}

TEST_F(SystemPage, LanguageIsThePagesOwn) {
  // The radio sets only the page's Language; setting.system.language keeps its default.
  TapAndIdle(*p->LanguageRadios[3]);
  EXPECT_EQ(p->Language, 3);
  EXPECT_TRUE(p->LanguageRadios[3]->Checked());
  EXPECT_EQ(setting.system.language, dft_setting.system.language);
}

class P2PPage : public SystemPage {
 protected:
  void SetUp() override {
    SystemPage::SetUp();
    // A job file and a dated log file give the archive content to save and restore.
    g_mkdir_with_parents("files/job", 0755);
    g_mkdir_with_parents("files/log/2026", 0755);
    test::WriteFile("files/job/a.job", "job A");
    test::WriteFile("files/log/2026/day.csv", "log");
  }
  // Opens the type chooser from the P2P button, picks type 0 (save) or 1 (load) and confirms. The
  // chooser must be gone afterward.
  void ChooseType(int type) {
    TapAndIdle(*p->P2PButton);
    ASSERT_TRUE(p->SelectType);
    TapAndIdle(*p->SelectType->TypeRadios[size_t(type)]);
    TapAndIdle(*p->SelectType->OkButton);
    EXPECT_FALSE(p->SelectType);
  }
  // The network service's work on the queued request, then the event.
  void Serve() {
    // The request waits in the network queue while ProcessingPopup shows. Net_ProcMsgQ handles it,
    // EwDriver_ProcessData delivers the resulting event, and 100 ms lets the page react.
    ASSERT_TRUE(p->ProcessingPopup);
    Net_ProcMsgQ(nullptr);
    EwDriver_ProcessData();
    driver->RunFor(100);
  }
  // Unlike SoundPage::TapRow, this does not scroll the row into view, so the file must already be
  // visible.
  void TouchFile(Unit::Browser& b, const std::string& name) {
    for (int32_t i = 0; i < b.NoOfDirs + b.NoOfFiles; i++)
      if (Core::ToNative(b.NameAt(i), 300) == name) {
        Core::Rect r = b.FileList->GetItemRect(i);
        driver->Tap({r.x1 + 100, r.y1 + r.H() / 2});
        driver->RunFor(100);
        return;
      }
    ADD_FAILURE() << "no file " << name;
  }
  // The file picker's "...", the file touched in its browser and the browser's OK.
  void PickFile(const std::string& name) {
    TapAndIdle(*p->SelectFile->BrowseButton);
    ASSERT_TRUE(p->SelectFile->Browser);
    TouchFile(*p->SelectFile->Browser, name);
    TapAndIdle(*p->SelectFile->Browser->OkButton);
  }
};

TEST_F(P2PPage, SaveAndLoadRoundTripEndsInTheRestartMessage) {
  ChooseType(0);
  ASSERT_TRUE(p->SelectFolder);
  // The folder picker opens with the default archive name built from the device time.
  EXPECT_EQ(Core::ToUtf8(p->SelectFolder->OnGetFilename()),
            Core::ToUtf8(Page::SettingSystem::DefaultArchiveName(*Application::Device()->GetTime())));
  EXPECT_TRUE(g_file_test("files/setting/setting.lumo", G_FILE_TEST_EXISTS)) << "saved before the archive";
  // Empty, blank and '#' names are each refused with a message, and the picker stays open.
  for (const char16_t* bad : {u"", u"   ", u"a#b"}) {
    p->SelectFolder->OnSetFilename(bad);
    TapAndIdle(*p->SelectFolder->OkButton);
    EXPECT_NE(Message(), "") << Core::ToUtf8(bad);
    CloseMessage();
    EXPECT_TRUE(p->SelectFolder) << "the picker stays";
  }
  p->SelectFolder->OnSetFilename(u"backup");
  TapAndIdle(*p->SelectFolder->OkButton);
  EXPECT_FALSE(p->SelectFolder);
  Serve();
  EXPECT_FALSE(p->ProcessingPopup);
  EXPECT_EQ(Message(), "") << "a save simply ends";
  // The save writes files/backup.p2p and ends without any message.
  ASSERT_TRUE(g_file_test("files/backup.p2p", G_FILE_TEST_EXISTS));

  // The job file is changed after the save, so a successful load visibly restores "job A".
  test::WriteFile("files/job/a.job", "changed");
  ChooseType(1);
  ASSERT_TRUE(p->SelectFile);
  // OK with no file picked is refused and the picker stays.
  TapAndIdle(*p->SelectFile->OkButton);
  EXPECT_EQ(Message(), "Error|Please select file to load.");
  CloseMessage();
  ASSERT_TRUE(p->SelectFile);
  PickFile("backup.p2p");
  TapAndIdle(*p->SelectFile->OkButton);
  Serve();
  EXPECT_EQ(Message(), "Success|Press OK to restart the system.");
  // After the load the job and log files hold their saved content. The reboot follows the
  // message's OK.
  EXPECT_EQ(test::ReadFile("files/job/a.job"), "job A");
  EXPECT_EQ(test::ReadFile("files/log/2026/day.csv"), "log");
  CloseMessage();
  ASSERT_TRUE(WaitFor([&] { return Runs("reboot").size() == 1; }, 3000));
}

TEST_F(P2PPage, ABadArchiveIsReportedAndNeverRestarts) {
  // The file's content is not a tar archive.
  test::WriteFile("files/bad.p2p", "this is no tar archive");
  ChooseType(1);
  PickFile("bad.p2p");
  TapAndIdle(*p->SelectFile->OkButton);
  Serve();
  EXPECT_EQ(Message(), "Error|Failed to load the file.");
  CloseMessage();
  // The failed load leaves the job file as it was, and no reboot is run even 500 ms later.
  EXPECT_EQ(test::ReadFile("files/job/a.job"), "job A");
  driver->RunFor(500);
  EXPECT_TRUE(Runs("reboot").empty());
}

}  // namespace

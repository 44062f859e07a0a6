// The system hub and its pages: what each access level reaches, the software
// upgrade on a temporary program file, storage figures on a test tree, network
// addresses in a namespace of the test's own, the vendor page with the touch
// test and the map removal, and the debug page with its switches.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/application/current_device.hpp"
#include "gui/page/system/system.hpp"
#include "gui/page/system/system_param_xml.hpp"
#include "gui/unit/ew_log_item.hpp"
#include "gui/unit/xml_unit.hpp"
#include "native/xml.h"
#include "resources/palette.hpp"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/netns.hpp"
#include "tests/support/programs.hpp"

namespace {

using Page::System;

class SystemPages : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    g_mkdir_with_parents("files", 0755);
    g_mkdir_with_parents("xmap", 0755);
    test::UseStandIns(dir.path());
    Application::Device()->DebugPageOpen = false;
  }
  void TearDown() override {
    hub.reset();
    ScreensFixture::TearDown();
  }
  // The hub opened from the home screen at an access level.
  Core::Ref<System> Open(int32_t level) {
    // The app is started only once, so a test can reopen the hub at another access level.
    if (!app) Start();
    dev->AccessLevel = level;
    home->PresentSystem(nullptr);
    driver->RunUntilIdle();
    // The hub is found through the home screen, and the result is null when no system screen is
    // open.
    hub = std::dynamic_pointer_cast<System>(home->OpenScreen(Page::Home::System));
    return hub;
  }
  void Tap(const Core::View& v) { test::TouchView(*driver, v); }
  void Entry(System::Entry e) { Tap(*hub->Touches[e]); }
  // A group counts as on only when it is both visible and enabled.
  static bool On(const Core::Ref<Core::Group>& g) { return g->Visible() && g->Enabled(); }
  // The dialog of class T on the root, top-most first.
  template <class T>
  Core::Ref<T> Top() const {
    return Dialog<T>(app);
  }
  std::vector<Core::Ref<Page::Debug>> DebugPages() const {
    std::vector<Core::Ref<Page::Debug>> out;
    // The whole app is searched, not just the hub, because the debug page lives on after the hub
    // closes.
    for (auto& v : Core::FindViews(app, [](Core::View& v) { return dynamic_cast<Page::Debug*>(&v) != nullptr; }))
      if (auto d = std::dynamic_pointer_cast<Page::Debug>(v)) out.push_back(d);
    return out;
  }

  Core::Ref<System> hub;
};

// ---- the hub ------------------------------------------------------------------

TEST_F(SystemPages, EachAccessLevelReachesItsEntries) {
  // Level 0 reaches neither service entries nor the upgrade, level 1 gets the upgrade, and level 2
  // gets both.
  struct Case {
    int32_t level;
    bool service, upgrade;
  } cases[] = {{0, false, false}, {1, false, true}, {2, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(Open(c.level));
    EXPECT_TRUE(On(hub->Info));
    EXPECT_FALSE(hub->Vendor->Visible());
    // The Debug and Vendor entries show and respond only at the service level.
    for (int32_t e : {System::DebugEntry, System::VendorEntry}) {
      EXPECT_EQ(c.service, hub->Labels[e]->Visible());
      EXPECT_EQ(c.service, hub->Touches[e]->Enabled());
    }
    EXPECT_EQ(c.upgrade, hub->Info->UpgradeButton->Enabled());
    // Where "Vendor" would be: nothing happens below the service level.
    Entry(System::VendorEntry);
    EXPECT_EQ(c.service, On(hub->Vendor));
    // Opening Vendor hides the device info, and below the service level Info stays.
    EXPECT_EQ(c.service, !hub->Info->Visible());
    // Back Home closes the hub.
    Entry(System::BackHome);
    EXPECT_FALSE(home->OpenScreen(Page::Home::System));
  }
}

TEST_F(SystemPages, EntriesShowOneSubScreenAndDebugOpensOnePageThatOutlivesTheHub) {
  Open(2);
  Entry(System::Storage);
  EXPECT_TRUE(On(hub->StoragePage));
  EXPECT_FALSE(hub->Info->Visible());
  Entry(System::Network);
  EXPECT_TRUE(On(hub->NetworkPage));
  EXPECT_FALSE(hub->StoragePage->Visible());
  Entry(System::Xml);
  EXPECT_TRUE(On(hub->ParamXml));
  Entry(System::DeviceInfo);
  EXPECT_TRUE(On(hub->Info));

  // The second tap must not open a second debug page.
  Entry(System::DebugEntry);
  Entry(System::DebugEntry);
  EXPECT_EQ(DebugPages().size(), 1u);
  EXPECT_TRUE(On(hub->Info)) << "the content area stays";
  EXPECT_TRUE(dev->DebugPageOpen);
  Entry(System::BackHome);
  // Back Home closes the hub but not the debug page.
  EXPECT_EQ(DebugPages().size(), 1u);
  Tap(*DebugPages()[0]->CloseButton);
  EXPECT_TRUE(DebugPages().empty());
  EXPECT_FALSE(dev->DebugPageOpen);
}

TEST_F(SystemPages, UpgradeAsksTheLoginOrServicePassword) {
  Open(1);
  auto info = hub->Info;
  Tap(*info->UpgradeButton);
  ASSERT_TRUE(info->Password);
  // The info page is disabled while the password prompt is open and enabled again when it closes.
  EXPECT_FALSE(info->Enabled());
  info->Password->TextBox->OnSetString(u"wrong");
  Tap(*info->Password->OkButton);
  EXPECT_TRUE(info->Password) << "a wrong password keeps the prompt";
  EXPECT_FALSE(info->Upgrade);
  EXPECT_GE(Sounds(1), 1);
  Tap(*info->Password->CancelButton);
  EXPECT_FALSE(info->Password);
  EXPECT_TRUE(info->Enabled());
  // The login password, as set on the system settings page.
  ASSERT_EQ(0, dev->SetSysPwd(u"4711"));
  Tap(*info->UpgradeButton);
  info->Password->TextBox->OnSetString(u"4711");
  Tap(*info->Password->OkButton);
  EXPECT_FALSE(info->Password);
  ASSERT_TRUE(info->Upgrade);
  Tap(*info->Upgrade->CancelButton);
  EXPECT_FALSE(info->Upgrade);
  EXPECT_TRUE(info->Enabled());
}

// ---- software upgrade -----------------------------------------------------------

std::string Bytes(const std::string& path) { return test::ReadFile(path); }

// The program to replace is a copy of /bin/true made executable, and fresh holds /bin/false's
// bytes, another program for the same machine. The ASSERT_NE makes sure a replacement can be told
// from the original.
class Upgrade : public SystemPages {
 protected:
  void SetUp() override {
    SystemPages::SetUp();
    g_mkdir_with_parents("prog", 0755);
    test::WriteFile("prog/qtdapp", Bytes("/bin/true"));
    chmod("prog/qtdapp", 0755);
    old = Bytes("prog/qtdapp");
    fresh = Bytes("/bin/false");
    ASSERT_NE(old, fresh);
  }
  // The install as the page does it, onto the temporary program.
  int32_t Install(const std::string& file) { return dev->InstallUpgrade(Core::FromNative(file.c_str()), Program()); }
  // The absolute path of the copy in the test folder is what each install targets.
  Core::String Program() const { return Core::FromNative((dir / "prog/qtdapp").c_str()); }
  std::string old, fresh;
};

TEST_F(Upgrade, AGoodProgramReplacesTheOldOneWhole) {
  test::WriteFile("files/new.vkr", fresh);
  EXPECT_EQ(Install("./files/new.vkr"), Application::DeviceClass::UpgradeDone);
  EXPECT_EQ(Bytes("prog/qtdapp"), fresh);
  EXPECT_EQ(access("prog/qtdapp", X_OK), 0);
  EXPECT_FALSE(g_file_test("prog/upgrade", G_FILE_TEST_EXISTS)) << "nothing left beside it";
}

TEST_F(Upgrade, ARefusedFileOrAFailedCopyLeavesTheOldProgram) {
  std::string foreign = fresh;
  // Only this one byte differs from fresh, so refusing this case rests on that field alone.
  foreign[18] = char(foreign[18] ^ 0x01);  // e_machine: another processor
  struct Case {
    const char* what;
    std::string bytes;
    int32_t result;
  } cases[] = {
      {"a text file", "#!/bin/sh\necho new\n", Application::DeviceClass::UpgradeInvalid},
      {"a truncated program", fresh.substr(0, fresh.size() / 2), Application::DeviceClass::UpgradeInvalid},
      {"a header only", fresh.substr(0, 64), Application::DeviceClass::UpgradeInvalid},
      {"another machine's program", foreign, Application::DeviceClass::UpgradeInvalid},
  };
  // Every refused file must leave the program's bytes untouched.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile("files/bad.vkr", c.bytes);
    EXPECT_EQ(Install("./files/bad.vkr"), c.result);
    EXPECT_EQ(Bytes("prog/qtdapp"), old);
  }
  // The copy cannot be written beside the program.
  g_mkdir_with_parents("prog/upgrade", 0755);
  // The folder prog/upgrade takes the name the copy is written under beside the program, so the
  // write fails.
  test::WriteFile("files/new.vkr", fresh);
  EXPECT_EQ(Install("./files/new.vkr"), Application::DeviceClass::UpgradeFailed);
  EXPECT_EQ(Bytes("prog/qtdapp"), old);
  // A folder in its place is no file to install.
  EXPECT_EQ(Install("./files"), Application::DeviceClass::UpgradeInvalid);
  EXPECT_EQ(Bytes("prog/qtdapp"), old);
}

TEST_F(Upgrade, TheChosenFileShowsAsItIsNamed) {
  test::WriteFile("files/v%1~^{clr1}.vkr", "not a program");
  Open(2);
  hub->Info->PresentUpgrade();
  driver->RunUntilIdle();
  auto up = hub->Info->Upgrade;
  ASSERT_TRUE(up);
  // The page is pointed at the temporary program before anything can be installed.
  up->ProgramFile = Program();
  Tap(*up->BrowseButton);
  ASSERT_TRUE(up->Browser);
  EXPECT_TRUE(TapText("v%1~^{clr1}.vkr"));
  driver->RunUntilIdle();
  Tap(*up->Browser->OkButton);
  EXPECT_EQ(up->FileBox->String, u"v%1~^{clr1}.vkr");
  EXPECT_EQ("v%1~^{clr1}.vkr", Core::TextOf(*up->FileBox->Text));
  Tap(*up->UpgradeButton);
  ASSERT_TRUE(up->Dialog2);
  // The confirmation shows the chosen name after "Correct ?" and a blank line, with its marks
  // shown as plain text.
  EXPECT_EQ(Core::TextOf(*up->Dialog2->Message), "Correct ?\n\nv%1~^{clr1}.vkr");
  Tap(*up->Dialog2->CancelButton);
  EXPECT_EQ(Bytes("prog/qtdapp"), old);
}

TEST_F(Upgrade, ThePageChoosesCopiesCountsAndRestarts) {
  // app.VKR is refused in the browser because the case differs. new.vkr2 passes because only the
  // start of its last extension counts. text.vkr passes the browser but fails the program check at
  // install.
  test::WriteFile("files/app.VKR", fresh);
  test::WriteFile("files/new.vkr2", fresh);
  test::WriteFile("files/text.vkr", "not a program");
  Open(2);
  auto info = hub->Info;
  info->PresentUpgrade();
  driver->RunUntilIdle();
  auto up = info->Upgrade;
  ASSERT_TRUE(up);
  up->ProgramFile = Program();
  // Nothing chosen.
  Tap(*up->UpgradeButton);
  ASSERT_TRUE(up->Dialog1);
  EXPECT_EQ(Core::TextOf(*up->Dialog1->Message), "Please select a file.");
  Tap(*up->Dialog1->OkButton);
  auto choose = [&](const std::string& name) {
    Tap(*up->BrowseButton);
    EXPECT_TRUE(up->Browser);
    EXPECT_TRUE(TapText(name)) << name;
    driver->RunUntilIdle();
    Tap(*up->Browser->OkButton);
  };
  choose("app.VKR");
  ASSERT_TRUE(up->Dialog1);
  EXPECT_EQ(Core::TextOf(*up->Dialog1->Message), "Invalid file.");
  // The "Invalid file." pop-up comes over the browser, which stays open for another choice.
  EXPECT_TRUE(up->Browser) << "the browser stays open";
  Tap(*up->Dialog1->OkButton);
  Tap(*up->Browser->CancelButton);
  EXPECT_FALSE(up->Browser);
  // Not a program: refused after the confirmation, the old program kept.
  choose("text.vkr");
  // The box shows the file's name only, not its folder.
  EXPECT_EQ(up->FileBox->String, u"text.vkr");
  Tap(*up->BrowseButton);
  Tap(*up->Browser->CancelButton);
  EXPECT_EQ(up->FileBox->String, u"text.vkr") << "a cancelled browser keeps the choice";
  Tap(*up->UpgradeButton);
  ASSERT_TRUE(up->Dialog2);
  Tap(*up->Dialog2->OkButton);
  ASSERT_TRUE(up->Dialog1);
  EXPECT_EQ(Core::TextOf(*up->Dialog1->Message), "Invalid file.");
  Tap(*up->Dialog1->OkButton);
  EXPECT_EQ(Bytes("prog/qtdapp"), old);
  // A file gone since it was chosen: the confirmation closes, nothing more.
  test::WriteFile("files/gone.vkr", fresh);
  choose("gone.vkr");
  // The file is removed between choosing it and confirming.
  unlink("files/gone.vkr");
  Tap(*up->UpgradeButton);
  Tap(*up->Dialog2->OkButton);
  EXPECT_FALSE(up->Dialog2);
  // A vanished file closes the confirmation without opening an error pop-up.
  EXPECT_FALSE(up->Dialog1);
  EXPECT_EQ(Bytes("prog/qtdapp"), old);
  // The good one (only the beginning of the last extension counts).
  choose("new.vkr2");
  Tap(*up->UpgradeButton);
  EXPECT_EQ(Core::TextOf(*up->Dialog2->Message), "Correct ?\n\nnew.vkr2");
  Tap(*up->Dialog2->OkButton);
  // The program is replaced as soon as OK is tapped, before the progress bar starts.
  EXPECT_EQ(Bytes("prog/qtdapp"), fresh);
  // Cancel is hidden while the countdown runs.
  EXPECT_FALSE(up->CancelButton->Visible());
  EXPECT_TRUE(up->Bar->Visible());
  driver->RunFor(5000);
  // 5,000 ms into the run the bar stands at about 50, within 6 either way.
  EXPECT_NEAR(up->Bar->CurrentValue(), 50, 6);
  // The progress text is the bar's value followed by " %", for example "50 %".
  EXPECT_EQ(Core::TextOf(*up->Progress), std::to_string(up->Bar->CurrentValue()) + " %");
  driver->RunFor(6000);
  // By 11,000 ms in all, the run has ended with the success dialog.
  ASSERT_TRUE(up->Dialog1);
  EXPECT_EQ(Core::TextOf(*up->Dialog1->Title), "Success");
  Tap(*up->Dialog1->OkButton);
  for (int i = 0; i < 200 && test::StandInCalls(dir.path(), "reboot").empty(); i++) g_usleep(10000);
  // The reboot command ran exactly once.
  EXPECT_EQ(test::StandInCalls(dir.path(), "reboot").size(), 1u);
}

// ---- storage and network -----------------------------------------------------

TEST_F(SystemPages, StorageFiguresOfATestTreeAndTheCardComingLater) {
  // MakeFile creates the file in the test tree, so the internal storage's mount folder exists.
  MakeFile("/media/mmcblk3p2/x");
  Open(0);
  auto page = hub->StoragePage;
  // Other tests write to the same file system meanwhile: the used figures are
  // those of a reading taken between the two made here.
  auto before = dev->GetStorageUsage(u"/media/mmcblk3p2");
  Entry(System::Storage);
  auto u = dev->GetStorageUsage(u"/media/mmcblk3p2");
  ASSERT_NE(u->TotalMB, u"0");
  // The total is shown as "<GB> GB ( <MB> MB )", built from the same reading the device gives.
  EXPECT_EQ(page->Internal.Values[0]->GetString(), u->TotalGB + u" GB ( " + u->TotalMB + u" MB )");
  std::string used = Core::ToUtf8(page->Internal.Values[2]->GetString());
  // The number between "( " and " MB" is taken; for example "1 GB ( 1234 MB )" gives 1234, and -1
  // when it does not parse.
  size_t from = used.find("( ") + 2;
  int64_t usedMb = Core::ParseInt(Core::S(used.substr(from, used.find(" MB") - from)), -1);
  // The shown used figure must lie between the two readings taken around opening the page.
  EXPECT_GE(usedMb, std::min(Core::ParseInt(before->UsedMB, -1), Core::ParseInt(u->UsedMB, -1))) << used;
  EXPECT_LE(usedMb, std::max(Core::ParseInt(before->UsedMB, -1), Core::ParseInt(u->UsedMB, -1))) << used;
  EXPECT_NE(std::string::npos, Core::TextOf(*page->Internal.Percent).find(" %"));
  // The gauge runs in MB and stands at the used figure.
  EXPECT_EQ(page->Internal.Gauge->CurrentValue(), usedMb);
  // With no card only the NoCard note shows, and its gauge and percent read zero.
  EXPECT_TRUE(page->NoCard->Visible());
  EXPECT_FALSE(page->Card.Values[0]->Visible());
  EXPECT_EQ(Core::TextOf(*page->Card.Percent), "0 %");
  EXPECT_EQ(page->Card.Gauge->CurrentValue(), 0);
  // The card's node without its mount folder: zeros, at the drive event alone.
  MakeFile("/dev/mmcblk1p1");
  // The storage page rereads the card only on the drive event, so it is triggered by hand.
  dev->DrvUpdateNotifierEvent->Trigger(nullptr);
  driver->RunUntilIdle();
  EXPECT_FALSE(page->NoCard->Visible());
  // The card's node exists without its mount folder, so its figures are zero.
  EXPECT_EQ(page->Card.Values[1]->GetString(), u"0 GB ( 0 MB )");
  MakeFile("/media/mmcblk1p1/y");
  dev->DrvUpdateNotifierEvent->Trigger(nullptr);
  driver->RunUntilIdle();
  // Both mount folders sit on the same test tree, so their totals read the same.
  EXPECT_EQ(page->Card.Values[0]->GetString(), page->Internal.Values[0]->GetString()) << "the same test tree";
}

TEST_F(SystemPages, NetworkAddressesOfBothInterfaces) {
  // Creating and entering network namespaces needs root, so the test is skipped otherwise.
  if (getuid() != 0) GTEST_SKIP() << "network namespaces need root";
  test::NetNs ns("sys");
  if (!ns.Up({{false, "10.9.8.7/24", "eth0"}})) GTEST_SKIP() << "cannot create network namespaces here";
  // The Wi-Fi address is added inside the test's namespace.
  Common_RunWait({"ip", "-n", ns.ctl(), "addr", "add", "192.168.131.1/24", "dev", "wlan0"});
  test::WriteStandIn(dir.path(), "route",
                     "printf 'Kernel IP routing table\\nDestination Gateway Genmask Flags Metric Ref Use Iface\\n"
                     "0.0.0.0 10.9.8.1 0.0.0.0 UG 0 0 0 eth0\\n'");
  // This thread's own namespace is kept so the thread can return to it.
  int own = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(own, 0);
  ASSERT_TRUE(test::NetNs::Enter(ns.ctl()));
  // The page reads the addresses when it is opened, while the thread is still inside the test's
  // namespace.
  Open(0);
  Entry(System::Network);
  // The thread returns to its own namespace before any check, so a failing check cannot leave it
  // elsewhere.
  ASSERT_EQ(setns(own, CLONE_NEWNET), 0);
  close(own);
  auto page = hub->NetworkPage;
  EXPECT_EQ(page->EthValues[0]->GetString(), u"10.9.8.7");
  EXPECT_EQ(page->EthValues[1]->GetString(), u"255.255.255.0");
  EXPECT_EQ(page->EthValues[2]->GetString(), u"10.9.8.1");
  // A MAC address is shown as 17 characters, six pairs joined by colons.
  EXPECT_EQ(page->EthValues[3]->GetString().size(), 17u);
  EXPECT_NE(page->EthValues[3]->GetString(), u"00:00:00:00:00:00");
  EXPECT_EQ(page->WifiValues[0]->GetString(), u"192.168.131.1");
  EXPECT_EQ(page->WifiValues[1]->GetString(), u"255.255.255.0");
  EXPECT_EQ(page->WifiValues[2]->GetString().size(), 17u);
  // The two interfaces must report different MAC addresses.
  EXPECT_NE(page->WifiValues[2]->GetString(), page->EthValues[3]->GetString());
}

// ---- vendor page ------------------------------------------------------------------

TEST_F(SystemPages, VendorSerialTouchTestMapRemovalAndParamSwitch) {
  Open(2);
  Entry(System::VendorEntry);
  auto vendor = hub->Vendor;
  // The serial is kept cut to 127 characters in the record and the file.
  std::string serial(130, 'S');
  // 130 characters are set, so the cut to 127 is visible.
  vendor->SerialBox->Outlet.Set(Core::FromNative(serial.c_str()));
  std::string file = test::ReadFile("vendor");
  // The vendor file holds 128 bytes: the 127 kept characters and a NUL.
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(file.substr(0, 127), serial.substr(0, 127));
  EXPECT_EQ(file[127], '\0');

  // Ten taps count ten, a swipe ends the test.
  Tap(*vendor->StartButton);
  auto test = vendor->TouchTestPage;
  ASSERT_TRUE(test);
  int before = Sounds(1);
  // Ten taps are made 50 pixels apart along one row, from x 300 to x 750.
  for (int i = 0; i < 10; i++) driver->Tap({300 + i * 50, 400});
  driver->RunUntilIdle();
  EXPECT_EQ(Core::TextOf(*test->Counter), "10");
  // After these ten taps the counter is drawn in NgRed.
  EXPECT_EQ(Core::ColorOf(*test->Counter), Palette::NgRed);
  EXPECT_EQ(Sounds(1) - before, 10);
  // A drag of 700 pixels ends the touch test and closes its page.
  driver->Drag({200, 400}, {900, 420});
  driver->RunUntilIdle();
  EXPECT_FALSE(vendor->TouchTestPage);

  // All maps of ./xmap go, other files stay; the families have none then.
  test::WriteFile("xmap/LN.xml", "<Map><Meta><ver value=\"v1\"/><model value=\"LN\"/></Meta></Map>");
  test::WriteFile("xmap/KJ.xml", "<Map><Meta><ver value=\"v2\"/><model value=\"KJ\"/></Meta></Map>");
  // A file that is not a map shows that only .xml files are removed.
  test::WriteFile("xmap/notes.txt", "keep");
  auto maps = Application::CurrentDevice();
  maps->XmlParsingAll();
  // The LN family is map index 1, and it holds v1 before the removal.
  ASSERT_EQ(maps->XmapGet_Meta_Version(1), u"v1");
  Tap(*vendor->DeleteXmlButton);
  ASSERT_TRUE(vendor->Confirm);
  Tap(*vendor->Confirm->OkButton);
  EXPECT_FALSE(g_file_test("xmap/LN.xml", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test("xmap/KJ.xml", G_FILE_TEST_EXISTS));
  EXPECT_TRUE(g_file_test("xmap/notes.txt", G_FILE_TEST_EXISTS));
  // The parsed data is cleared along with the files.
  EXPECT_EQ(maps->XmapGet_Meta_Version(1), u"");

  // The switch writes the settings file at once.
  unlink("files/setting/setting.lumo");
  Tap(*vendor->ParamSwitch);
  EXPECT_TRUE(dev->OnGetParamOnOperation());
  std::string saved = test::ReadFile("files/setting/setting.lumo");
  size_t key = saved.find("param on operation");
  ASSERT_NE(key, std::string::npos);
  // The line holding the key must contain "true".
  EXPECT_EQ(saved.substr(key, saved.find('\n', key) - key).find("true") != std::string::npos, true);
}

// ---- debug page -------------------------------------------------------------------

TEST_F(SystemPages, DebugSwitchesTurnTraceAreasOnAndOff) {
  Open(2);
  // Lines traced at start-up are processed before the page exists, so they cannot be counted.
  EwDriver_ProcessData();  // lines of the start-up reach no page
  driver->RunUntilIdle();
  Entry(System::DebugEntry);
  auto page = DebugPages().at(0);
  // Each trace is processed and the UI is run idle, so the page has seen the line before the count
  // is checked.
  auto trace = [&](const char* text) {
    LOG_TRACE(DBG_MODBUS, "%s", text);
    EwDriver_ProcessData();
    driver->RunUntilIdle();
  };
  trace("quiet");
  // With the Modbus flag off the line is dropped.
  EXPECT_EQ(page->Count, 0);
  Tap(*page->SettingButton);
  ASSERT_TRUE(page->Setting);
  auto modbus = page->Setting->Switches[DBG_MODBUS];
  EXPECT_FALSE(modbus->Checked());
  Tap(*modbus);
  EXPECT_EQ(Debug_GetFlag()[DBG_MODBUS], 1u);
  EXPECT_EQ(dev->OnGetDebugFlagModbus(), 1);
  // Turning on Modbus must set its flag alone.
  for (int i = 0; i < DBG_FLAG_COUNT; i++) EXPECT_EQ(Debug_GetFlag()[i], i == DBG_MODBUS ? 1u : 0u) << i;
  Tap(*page->Setting->OkButton);
  EXPECT_FALSE(app->IsDialog(page->Setting.get()));
  trace("loud");
  ASSERT_EQ(page->Count, 1);
  // The line is read as at most 200 characters.
  std::string line = Core::ToNative(page->LineAt(0), 200);
  // A shown line starts with a bracketed prefix, then "] " and the traced text.
  EXPECT_EQ(line.front(), '[');
  EXPECT_NE(line.find("] "), std::string::npos);
  EXPECT_NE(line.find("loud"), std::string::npos);
  // Off again from the same page.
  Tap(*page->SettingButton);
  EXPECT_TRUE(page->Setting->Switches[DBG_MODBUS]->Checked()) << "the switches show the native state";
  Tap(*page->Setting->Switches[DBG_MODBUS]);
  Tap(*page->Setting->OkButton);
  EXPECT_EQ(Debug_GetFlag()[DBG_MODBUS], 0u);
  trace("quiet again");
  // With the flag off again the count stays at 1.
  EXPECT_EQ(page->Count, 1);
}

TEST_F(SystemPages, DebugRingKeepsTheLatestLinesAndSavesThemOldestFirst) {
  Open(2);
  Entry(System::DebugEntry);
  auto page = DebugPages().at(0);
  // kLines + 1 lines, numbered 0 to kLines, are appended. The oldest, "0", drops out, leaving "1"
  // first and kLines last.
  for (int32_t i = 0; i <= Page::Debug::kLines; i++) page->Append(Core::FromInt(i));
  EXPECT_EQ(page->Count, Page::Debug::kLines);
  EXPECT_EQ(page->LineAt(0), u"1") << "the first line is gone";
  EXPECT_EQ(page->LineAt(Page::Debug::kLines - 1), Core::FromInt(Page::Debug::kLines));
  Tap(*page->ClearButton);
  EXPECT_EQ(page->Count, 0);
  // Lines show as they came, the text views' marks and all.
  page->Append(u"Modbus_Read.42 : 100%~^{clr1}");
  driver->RunUntilIdle();
  auto row = std::dynamic_pointer_cast<Unit::EwLogItem>(page->List->ViewForItem(0));
  ASSERT_TRUE(row);
  EXPECT_EQ(Core::TextOf(*row->Text), "Modbus_Read.42 : 100%~^{clr1}");
  Tap(*page->ClearButton);
  for (const char* t : {"a", "b", "c"}) page->Append(Core::FromNative(t));
  Tap(*page->SaveButton);
  ASSERT_TRUE(page->Dialog2);
  // The confirmation's handler is called directly, with its OK button as the sender.
  page->DismissDialog2(page->Dialog2->OkButton.get());
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ(Core::TextOf(*page->Dialog1->Message), "Please wait ...");
  // OK is hidden while the save runs, then shows with "Complete".
  EXPECT_FALSE(page->Dialog1->OkButton->Visible());
  driver->RunFor(300);
  EXPECT_TRUE(page->Dialog1->OkButton->Visible());
  EXPECT_EQ(Core::TextOf(*page->Dialog1->Message), "Complete");
  std::string saved;
  for (auto& name : {std::string("files")}) {
    // The saved file is found by its "dlog_" prefix, since the rest of its name is not known here.
    GDir* d = g_dir_open(name.c_str(), 0, nullptr);
    ASSERT_TRUE(d);
    while (const char* e = g_dir_read_name(d))
      if (g_str_has_prefix(e, "dlog_")) saved = test::ReadFile("files/" + std::string(e));
    g_dir_close(d);
  }
  // The lines are saved oldest first, each ending with a newline.
  EXPECT_EQ(saved, "a\nb\nc\n");
  Tap(*page->Dialog1->OkButton);
  // Without the files folder the save fails visibly.
  Tap(*page->SaveButton);
  // The folder is renamed after the confirmation opened but before its OK, so the save finds no
  // files folder.
  rename("files", "files.y");
  Tap(*page->Dialog2->OkButton);
  driver->RunFor(300);
  EXPECT_EQ(Core::TextOf(*page->Dialog1->Title), "Error");
  EXPECT_EQ(Core::TextOf(*page->Dialog1->Message), "Save fail");
  // The folder is put back for the following steps and TearDown.
  rename("files.y", "files");
}

}  // namespace

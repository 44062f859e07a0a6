// The earlier program's settings and system screens opened from its home
// screen: the settings hub's eight entries and its one operation page, the I/O
// page with fifteen functions, the log page's fifteen switches, the share page
// without a proxy and saying an FTP account the user tool did not make, the
// system settings page's peer-to-peer names, and the system hub's six entries
// and pages. A settings file the current program wrote keeps what this one
// cannot show when the hub saves it.
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "edition1/gui/page/settings/setting_operation.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/system/debug.hpp"
#include "gui/page/system/system.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/p2p_select_type.hpp"
#include "native/io.h"
#include "native/job.h"
#include "native/net.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/gui/settings2_fixture.hpp"
#include "tests/support/entry.hpp"

namespace {

using Page::Setting;
using Page::System;

// Collects the UTF-8 text of each label whose touch at the same index is enabled, in hub order. A
// disabled entry is dropped, so a hub with six labels can yield four. It expects Touches to be at
// least as long as Labels.
std::vector<std::string> LabelsOf(const Unit::MenuColumn& hub) {
  std::vector<std::string> out;
  for (size_t i = 0; i < hub.Labels.size(); i++)
    if (hub.Touches[i]->Enabled()) out.push_back(Core::ToUtf8(hub.Labels[i]->GetString()));
  return out;
}

// Holds the settings hub, its earlier-edition operation page and the system hub once a test opens
// them. The helpers tap through real views and run the driver until idle after each tap.
class Ed1SettingsScreens : public test::ScreensFixture {
 protected:
  // Drops the fixture's own references to the screens before the base teardown runs, so none is
  // still held here at that point.
  void TearDown() override {
    settings.reset();
    system.reset();
    ScreensFixture::TearDown();
  }
  // Logs in as administrator and opens the settings screen from its tile.
  void OpenSettings() {
    // Starts as administrator only when no application runs yet, so a test that started earlier
    // keeps its state.
    if (!app) StartAsAdministrator();
    ASSERT_TRUE(TapText("Setting"));
    driver->RunUntilIdle();
    // OpenScreen gives the screen open for that tile; LeaveSettings expects it to give nothing
    // after Back Home.
    settings = std::dynamic_pointer_cast<Setting>(home->OpenScreen(Page::Home::Setting));
    ASSERT_TRUE(settings);
    // The operation page is found by its name and must be the earlier edition's class, or the cast
    // yields null and the assertion fails.
    operation = std::dynamic_pointer_cast<ed1::SettingOperation>(Core::FindByName(settings, "OperationPage"));
    ASSERT_TRUE(operation);
  }
  // The system hub at an access level.
  void OpenSystem(int32_t level) {
    // Starts without a login; the access level is set on the device before the hub is presented,
    // so the hub is built for that level. A second call in the same test reuses the running
    // application.
    if (!app) Start();
    dev->AccessLevel = level;
    home->PresentSystem(nullptr);
    driver->RunUntilIdle();
    system = std::dynamic_pointer_cast<System>(home->OpenScreen(Page::Home::System));
    ASSERT_TRUE(system);
  }
  // Running until idle lets every reaction to the touch finish before the caller checks anything.
  void Tap(const Core::View& v) {
    Touch(v);
    driver->RunUntilIdle();
  }
  // entry is a Setting entry constant used as an index into the hub's touches, e.g. Setting::Log.
  void Menu(int32_t entry) { Tap(*settings->Touches[size_t(entry)]); }
  void LeaveSettings() {
    // Back Home must close the settings screen; the tests read Saved() only after this call.
    Menu(Setting::BackHome);
    ASSERT_FALSE(home->OpenScreen(Page::Home::Setting));
  }
  // The names of the pages shown (visible and enabled), in the hub's order.
  std::vector<std::string> Shown(const Core::Ref<Core::Group>& hub) const {
    std::vector<std::string> out;
    for (auto& v : hub->Children())
      if (auto g = std::dynamic_pointer_cast<Core::Group>(v); g && !g->Name.empty() && g->Name.find("Page") != std::string::npos)
        if (g->Visible() && g->Enabled()) out.push_back(g->Name);
    return out;
  }
  // Opens the function selector of input row i, picks value and confirms.
  void AssignInput(int32_t i, int32_t value) {
    // i is zero-based (0 is input 1), and value is a radio index. The tests expect it to become
    // the stored function number: AssignInput(3, 15) leaves setting.io.input[3] at 15.
    auto row = std::dynamic_pointer_cast<Unit::SettingIo>(settings->IoPage->InputList->ViewForItem(i));
    ASSERT_TRUE(row);
    Tap(*row);
    // Tapping the row opens its selector; OK must close it again.
    ASSERT_TRUE(row->InputSel);
    Tap(*row->InputSel->Radios[size_t(value)]);
    Tap(*row->InputSel->OkButton);
    EXPECT_FALSE(row->InputSel);
  }
  // The settings file path is relative to the working folder.
  std::string Saved() const { return test::ReadFile("files/setting/setting.lumo"); }
  // The system page's picker of a folder and a name for the archive to save.
  void OpenArchiveSave() {
    // P2P opens the type picker; its first type radio and OK then lead to the folder and name
    // picker.
    auto page = settings->SystemPage;
    Tap(*page->P2PButton);
    ASSERT_TRUE(page->SelectType);
    Tap(*page->SelectType->TypeRadios[0]);
    Tap(*page->SelectType->OkButton);
    ASSERT_TRUE(page->SelectFolder);
  }
  // OK on that picker: the archive is written, and the processing pop-up goes.
  void SaveArchive() {
    // After OK the picker closes and a processing pop-up appears. The network message queue and
    // the driver data are pumped before 100 time units run, and only then is the pop-up expected
    // to be gone.
    auto page = settings->SystemPage;
    Tap(*page->SelectFolder->OkButton);
    EXPECT_FALSE(page->SelectFolder);
    ASSERT_TRUE(page->ProcessingPopup);
    Net_ProcMsgQ(nullptr);
    EwDriver_ProcessData();
    driver->RunFor(100);
    EXPECT_FALSE(page->ProcessingPopup);
  }

  Core::Ref<Setting> settings;
  Core::Ref<ed1::SettingOperation> operation;
  Core::Ref<System> system;
};

// ---- settings hub -----------------------------------------------------------

TEST_F(Ed1SettingsScreens, TheHubHasEightEntriesAndSevenPagesOperationFirst) {
  OpenSettings();
  EXPECT_EQ(LabelsOf(*settings), (std::vector<std::string>{"Back\nHome", "Operation", "I/O", "Log", "Barcode",
                                                            "Network", "Share", "System"}));
  // Entry 1's touch must be 95 high.
  EXPECT_EQ(settings->Touches[1]->Bounds().H(), 95) << "eight equal entries";
  std::vector<std::string> pages;
  // Lists every child group named with "Page", whatever its visibility, so the order checked is
  // the hub's child order, with IoPage ahead of OperationPage.
  for (auto& v : settings->Children())
    if (auto g = std::dynamic_pointer_cast<Core::Group>(v); g && g->Name.find("Page") != std::string::npos)
      pages.push_back(g->Name);
  EXPECT_EQ(pages, (std::vector<std::string>{"IoPage", "OperationPage", "LogPage", "BarcodePage", "NetworkPage",
                                             "SharePage", "SystemPage"}));
  // The current program's sound page and its two operation pages must not exist here at all.
  EXPECT_FALSE(settings->SoundPage || settings->Operation1 || settings->Operation2);
  // On opening, only the operation page is shown.
  EXPECT_EQ(Shown(settings), (std::vector<std::string>{"OperationPage"}));
  // Each entry must show exactly its own page; Operation comes last to show a return to the first
  // page.
  struct Case {
    int32_t entry;
    const char* page;
  } cases[] = {{Setting::Io, "IoPage"},           {Setting::Log, "LogPage"},         {Setting::Barcode, "BarcodePage"},
               {Setting::Network, "NetworkPage"}, {Setting::Share, "SharePage"},     {Setting::System, "SystemPage"},
               {Setting::Operation, "OperationPage"}};
  for (auto& c : cases) {
    Menu(c.entry);
    EXPECT_EQ(Shown(settings), (std::vector<std::string>{c.page}));
  }
}

// The default-job controls follow the auto start alone; the tray-tool ones
// the tray and the mode, also while the page is hidden.
TEST_F(Ed1SettingsScreens, TheChoosersFollowTheirSwitchesAsTheEarlierPageHasThem) {
  // The default job name is set before the screen opens and is checked in the job box at the end.
  dev->SetDefaultJobName(u"Door");
  OpenSettings();
  // Switching to the log page hides the operation page, so every later check runs with it hidden.
  Menu(Setting::Log);
  // The pair is whether the default-job chooser is shown and usable, and whether the tray-tool
  // chooser is.
  auto seen = [&] {
    return std::make_pair(operation->JobBox->Visible() && operation->JobButton->Enabled(),
                          operation->ToolBox->Visible() && operation->ToolButton->Enabled());
  };
  EXPECT_EQ(std::make_pair(false, false), seen());
  // Steps apply in order, each on top of the previous state. The tray-tool chooser is expected
  // only in the third step, where the tray is on and the mode is without job; every step from the
  // first to the last but one has auto start on and the job chooser shown.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool job, tool;
  } steps[] = {
      {"start at boot on, with job", [&] { dev->OnSetAutoStartJobOnBoot(true); }, true, false},
      {"without job", [&] { dev->OnSetOpmode(1); }, true, false},
      {"tray on, without job", [&] { dev->OnSetBitSocketTray(true); }, true, true},
      {"with job", [&] { dev->OnSetOpmode(0); }, true, false},
      {"tray off", [&] { dev->OnSetBitSocketTray(false); }, true, false},
      {"without job, tray off", [&] { dev->OnSetOpmode(1); }, true, false},
      {"start at boot off", [&] { dev->OnSetAutoStartJobOnBoot(false); }, false, false},
  };
  for (auto& s : steps) {
    s.change();
    driver->RunUntilIdle();
    EXPECT_EQ(std::make_pair(s.job, s.tool), seen()) << s.what;
  }
  // Auto start goes back on so the job box is shown again before its text is checked.
  dev->OnSetAutoStartJobOnBoot(true);
  driver->RunUntilIdle();
  EXPECT_EQ(u"Door", operation->JobBox->String);
  EXPECT_FALSE(operation->JobBox->Enabled()) << "the default job is chosen, never typed";
}

TEST_F(Ed1SettingsScreens, ChoicesReachTheFileAndTheDefaultJobComesFromTheList) {
  // The job folder must exist and jobs be loaded before the two new jobs are created, so the
  // selector lists them; item 1 of that list is expected to be "Rear".
  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  for (auto* name : {"Front", "Rear"}) ASSERT_EQ(0, dev->JobCreateNew(Core::S(name)));
  OpenSettings();
  // Radios come in pairs per row: 2r is the default and is checked, and tapping 2r+1 moves every
  // row to its other choice, such as "without job" and "remote" in the file.
  for (int r = 0; r < ed1::SettingOperation::kRadioRows; r++) {
    EXPECT_TRUE(operation->Radios[size_t(2 * r)]->Checked()) << r;
    Tap(*operation->Radios[size_t(2 * r + 1)]);
  }
  // Each switch is checked against its default and then tapped, flipping it.
  const bool defaults[ed1::SettingOperation::kSwitchRows] = {false, true, true, true, true, true, true, false, false};
  for (int r = 0; r < ed1::SettingOperation::kSwitchRows; r++) {
    EXPECT_EQ(defaults[r], operation->Switches[size_t(r)]->Checked()) << r;
    Tap(*operation->Switches[size_t(r)]);
  }
  // The box takes no touches; "..." and a row choose.
  Tap(*operation->JobBox);
  // Tapping the box must open no keypad.
  EXPECT_FALSE(Dialog<Unit::Keypad>(app));
  Tap(*operation->JobButton);
  ASSERT_TRUE(operation->SelectJob);
  Tap(*operation->SelectJob->List->ViewForItem(1));
  EXPECT_FALSE(operation->SelectJob);
  EXPECT_EQ(u"Rear", operation->JobBox->String);
  LeaveSettings();
  EXPECT_FALSE(home->ErrorPopup);
  std::string file = Saved();
  // Lines are matched with the key padded to 30 columns; "barcode interfae" is the key as the file
  // spells it.
  for (const char* line : {"operation mode                = without job", "barcode interfae              = remote",
                           "auto start job on boot        = true", "skip without pwd              = false",
                           "bit socket tray               = true", "default job name              = Rear"})
    EXPECT_NE(std::string::npos, file.find(line)) << line << "\n" << file;
  // Keys only the current program has are not written when the file read held none of them.
  for (const char* key : {"barcode scan job running", "load log day onboot", "param on operation"})
    EXPECT_EQ(std::string::npos, file.find(key)) << key;
}

// Keys and values only the current program has are written back as they
// were read; what the operator changed here is written as changed.
TEST_F(Ed1SettingsScreens, AFileOfTheCurrentProgramKeepsWhatThisOneCannotShow) {
  // The file is in the current program's form; load_setting_plain_text reads it before the screen
  // opens.
  test::WriteFile("files/setting/setting.lumo",
                  "input.5 = emergency lock\n"
                  "input.6 = tool alarm reset\n"
                  "barcode scan job running = abort and load new\n"
                  "load log day onboot = true\n"
                  "param on operation = true\n"
                  "job name = true\n"
                  "seating = true\n"
                  "proxy enable = true\n"
                  "proxy port = 1502\n");
  ASSERT_EQ(0, load_setting_plain_text());
  OpenSettings();
  Menu(Setting::Io);
  // Input 6, stored as "tool alarm reset", is shown as this program's alarm reset.
  EXPECT_EQ(Core::ToUtf8(std::dynamic_pointer_cast<Unit::SettingIo>(settings->IoPage->InputList->ViewForItem(5))
                             ->Text->GetString()),
            "Alarm reset");
  // Radio 9 is expected to store skip for input 1.
  AssignInput(0, 9);  // input 1: skip
  Menu(Setting::Log);
  // Releasing all log fields is what makes "tool name = false" appear in the saved file.
  Tap(*settings->LogPage->ReleaseAllButton);
  LeaveSettings();
  std::string file = Saved();
  // Keys this program cannot show keep the values read, padded as the writer pads them, beside the
  // two changed lines.
  for (const char* line : {"input.1                       = skip", "input.5                       = emergency lock",
                           "input.6                       = tool alarm reset", "tool name                     = false",
                           "barcode scan job running      = abort and load new", "load log day onboot           = true",
                           "param on operation            = true", "job name                      = true",
                           "seating                       = true", "proxy enable                  = true",
                           "proxy port                    = 1502"})
    EXPECT_NE(std::string::npos, file.find(line)) << line << "\n" << file;
}

// ---- I/O and log pages ----------------------------------------------------------

TEST_F(Ed1SettingsScreens, AlarmResetIsOneInputsAndIsNotAppliedWhenChosen) {
  // Static so the captureless lambda below can reach it; reset because it outlives one run.
  static int writes;
  writes = 0;
  // Counts every tool write, so the test can see that choosing alarm reset writes nothing; two
  // tools are reported.
  dev->nativeTools.write = [](int32_t, int32_t, uint16_t, int) { return ++writes, 0; };
  dev->nativeTools.count = [](int) { return 2; };
  // in_val is global, so input 4 is made active here and put back at the end.
  in_val[3] = 1;  // input 4 is active
  OpenSettings();
  Menu(Setting::Io);
  auto io = settings->IoPage;
  // The clear button has no caption and shows frame 12 of its image.
  EXPECT_EQ(io->InputClearButton->Caption->GetString(), u"") << "an icon, no text";
  EXPECT_EQ(io->InputClearButton->FrameNo, 12);
  // Gives input 4 alarm reset while it is active; it is stored but not carried out.
  AssignInput(3, 15);
  EXPECT_EQ(setting.io.input[3], 15u);
  EXPECT_EQ(writes, 0) << "no alarm reset at once";
  EXPECT_FALSE(dev->AlarmReset);

  // Another row's selector offers sixteen functions; alarm reset, the last, is disabled because
  // input 4 already holds it, so only one input can have it.
  auto row = std::dynamic_pointer_cast<Unit::SettingIo>(io->InputList->ViewForItem(7));
  Tap(*row);
  ASSERT_TRUE(row->InputSel);
  ASSERT_EQ(row->InputSel->Radios.size(), 16u);
  EXPECT_EQ(Core::ToUtf8(row->InputSel->Radios[15]->GetLabel()), "   Alarm reset");
  EXPECT_FALSE(row->InputSel->Radios[15]->Enabled()) << "input 4 has it";
  EXPECT_TRUE(row->InputSel->Radios[14]->Enabled());
  Tap(*row->InputSel->CancelButton);

  // The clear icon asks, then clears the inputs.
  Tap(*io->InputClearButton);
  ASSERT_TRUE(io->Confirm);
  // The confirmation's tag says which list it clears.
  EXPECT_EQ(io->Confirm->Tag, u"input");
  Tap(*io->Confirm->OkButton);
  EXPECT_EQ(setting.io.input[3], 0u);
  // Restores the global input state for later tests.
  in_val[3] = 0;
}

TEST_F(Ed1SettingsScreens, TheLogPageSwitchesItsFifteenFieldsOnly) {
  OpenSettings();
  Menu(Setting::Log);
  auto log = settings->LogPage;
  // This page has no default button, and its field count is 15.
  EXPECT_FALSE(log->DefaultButton);
  ASSERT_EQ(log->FieldCount, 15);
  // Labels are compared as written, "toruqe" included, each shown after three spaces.
  const char* labels[] = {"Tool name", "Barcode", "Fasten time", "Preset no", "Target toruqe", "Converted torque",
                          "Speed",     "A1",      "A2",          "A3",        "Screw no",      "Error",
                          "Direction", "Status",  "Snug"};
  for (int i = 0; i < 15; i++) EXPECT_EQ(Core::ToUtf8(log->CheckBoxes[size_t(i)]->GetLabel()), "   " + std::string(labels[i]));
  // Boxes 3 and 4 share a row while 2 and 3 do not, matching rows of three (0 to 2, 3 to 5 and so
  // on).
  EXPECT_EQ(log->CheckBoxes[3]->Bounds().y1, log->CheckBoxes[4]->Bounds().y1) << "rows of three";
  EXPECT_NE(log->CheckBoxes[2]->Bounds().y1, log->CheckBoxes[3]->Bounds().y1);
  Tap(*log->SelectAllButton);
  for (int i = 0; i < 15; i++) EXPECT_TRUE(log->Fields[size_t(i)].Get()) << i;
  // Select all must leave at zero the log fields this page has no box for.
  const auto& l = setting.log;
  EXPECT_EQ((std::vector<uint32_t>{l.job_name, l.step_name, l.seating, l.clamp, l.prevailing, l.compensation}),
            (std::vector<uint32_t>(6, 0u)))
      << "fields this program lacks stay as they were";
  Tap(*log->ReleaseAllButton);
  for (int i = 0; i < 15; i++) EXPECT_FALSE(log->Fields[size_t(i)].Get()) << i;
}

TEST_F(Ed1SettingsScreens, TheSharePageHasNoProxyGroup) {
  OpenSettings();
  Menu(Setting::Share);
  auto share = settings->SharePage;
  // The proxy controls are null and no view bears the proxy group's text.
  EXPECT_FALSE(share->ProxyApplyButton || share->ProxyPortBox || share->ProxyRadios[0]);
  EXPECT_TRUE(Core::FindByText(share, "Modbus proxy server").empty());
  // An apply with no change must open no dialog.
  Tap(*share->FtpApplyButton);  // nothing changed: nothing to say
  EXPECT_FALSE(share->Dialog1);
}

// A user tool that fails: the page says the account was not made, not that
// the change was applied.
TEST_F(Ed1SettingsScreens, AnFtpAccountNotMadeIsAnError) {
  // The user tool is a script in the working folder that reads its input and exits with 1, so
  // account creation fails.
  test::WriteFile("ftpasswd", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
  chmod("ftpasswd", 0755);
  OpenSettings();
  Menu(Setting::Share);
  auto share = settings->SharePage;
  Tap(*share->FtpRadios[0]);
  // Name and password go straight into the boxes, without a keypad.
  share->UserBox->OnSetString(u"corvane");
  share->PasswordBox->OnSetString(u"ftp-pass");
  // Stdout is captured to check the log line the failure writes.
  testing::internal::CaptureStdout();
  Tap(*share->FtpApplyButton);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(share->Dialog1);
  EXPECT_EQ("Error", Core::TextOf(*share->Dialog1->Title));
  EXPECT_EQ("The FTP account could not be made.", Core::TextOf(*share->Dialog1->Message));
  EXPECT_NE(log.find("ftp user not created"), std::string::npos) << log;
  dev->FtpStop();
}

// Uses the second settings fixture unchanged; the network page is built alone, not through the
// hub.
class Ed1NetworkPage : public test::Settings2Fixture {};

// Ethernet comes up again as the current program's page does it, but for the
// link speed and duplex, which this program leaves alone.
TEST_F(Ed1NetworkPage, EthernetApplyLeavesTheLinkSpeedAlone) {
  // A static address is placed in the settings before the page is made, so the page starts from
  // it.
  setting.network.dhcp = 0;
  setting.network.ip = 0xC0A80A02;
  setting.network.netmask = 0xFFFFFF00;
  setting.network.gateway = 0xC0A80A01;
  auto p = Make<Page::SettingNetwork>();
  // Only the first address box changes; after apply the top byte of the stored address must be 10.
  p->IpBoxes[0]->OnSetString(u"10");
  TapAndIdle(*p->EthApplyButton);
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  EXPECT_EQ(setting.network.ip & 0xFF000000u, 0x0A000000u);
  // The interface is taken down and brought up, and ethtool is never run.
  EXPECT_EQ(Runs("ifconfig"), (std::vector<std::string>{"eth0 down", "eth0 up"}));
  EXPECT_TRUE(Runs("ethtool").empty());
}

// ---- system settings page --------------------------------------------------------

TEST_F(Ed1SettingsScreens, PeerToPeerNamesAreRefusedOnlyWhenEmptyOrHoldingASlash) {
  std::vector<std::string> saved;
  OpenSettings();
  Menu(Setting::System);
  auto page = settings->SystemPage;
  // Reset asks first; Cancel leaves the settings as they were.
  Tap(*page->ResetApplyButton);
  auto question = Dialog<Unit::ConfirmPopup>(app);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->Message->GetString(), u"Are you sure you want to reset?");
  Tap(*question->CancelButton);

  ASSERT_NO_FATAL_FAILURE(OpenArchiveSave());
  struct Case {
    const char16_t* name;
    const char* message;
  } cases[] = {{u"", "Please enter file name to save."}, {u"a/b", "Can not use \"/\" in the file name."}};
  for (auto& c : cases) {
    page->SelectFolder->OnSetFilename(c.name);
    Tap(*page->SelectFolder->OkButton);
    auto m = Dialog<Unit::ErrorPopup>(app);
    ASSERT_TRUE(m) << c.message;
    EXPECT_EQ(Core::ToUtf8(m->Title->GetString()) + "|" + Core::ToUtf8(m->Message->GetString()),
              std::string("Error|") + c.message);
    Tap(*m->OkButton);
    EXPECT_TRUE(page->SelectFolder) << "the picker stays";
  }
  // Three spaces are a name here.
  page->SelectFolder->OnSetFilename(u"   ");
  ASSERT_NO_FATAL_FAILURE(SaveArchive());
  // The archive is written in the files folder as the name plus ".p2p".
  EXPECT_TRUE(g_file_test("files/   .p2p", G_FILE_TEST_EXISTS));
}

// Typed with "%" and "^": the archive gets the name as the operator sees it.
TEST_F(Ed1SettingsScreens, APeerToPeerNameTypedWithMarksIsTheFilesName) {
  OpenSettings();
  Menu(Setting::System);
  ASSERT_NO_FATAL_FAILURE(OpenArchiveSave());
  // The keypad must first show the proposed name exactly as the box holds it; it is cleared before
  // typing.
  auto& box = *settings->SystemPage->SelectFolder->FileBox;
  Tap(box);
  ASSERT_TRUE(box.Keypad);
  EXPECT_EQ(Core::ToUtf8(box.String), Core::TextOf(*box.Keypad->Display)) << "the proposal as it shows";
  box.Keypad->OnSetString({});
  test::Type(*driver, *box.Keypad, "line%1 ^a");
  Tap(*box.Keypad->EnterKey);
  // The marks reach the box untouched, and the archive file then bears the same name.
  EXPECT_EQ("line%1 ^a", Core::TextOf(*box.Text));
  ASSERT_NO_FATAL_FAILURE(SaveArchive());
  EXPECT_TRUE(g_file_test("files/line%1 ^a.p2p", G_FILE_TEST_EXISTS));
}

// ---- system hub ---------------------------------------------------------------

// A password changed on Settings > System with a mark typed and taken back
// by Backspace is the one its boxes showed: it logs in through the Login tile.
TEST_F(Ed1SettingsScreens, APasswordWithAMarkTakenBackIsTheOneShown) {
  StartAsAdministrator();
  // a, ^, Backspace, b: the boxes show "**" and the password is "ab".
  EXPECT_EQ("Password has been changed successfully.", ChangePasswordTyping("a^\bb"));
  // LogInTyping gives 0 for a refused login and 1 for one accepted.
  EXPECT_EQ(0, LogInTyping("a^b")) << "what was taken back is not in it";
  EXPECT_EQ(1, LogInTyping("ab"));
}

TEST_F(Ed1SettingsScreens, TheSystemHubHasSixEntriesAndNoMapPage) {
  // At level 1 Debug and Vendor are disabled, so four labels are listed, though the hub always
  // holds six.
  struct Case {
    int32_t level;
    std::vector<std::string> labels;
  } cases[] = {{1, {"Back Home", "Device info", "Storage", "Network"}},
               {2, {"Back Home", "Device info", "Storage", "Network", "Debug", "Vendor"}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    OpenSystem(c.level);
    EXPECT_EQ(LabelsOf(*system), c.labels);
    EXPECT_EQ(system->Labels.size(), 6u);
    // The hub has no parameter XML page, and the info page is the one shown on opening.
    EXPECT_FALSE(system->ParamXml);
    EXPECT_TRUE(system->Info->Visible() && system->Info->Enabled());
    EXPECT_EQ(system->Info->VersionText->GetString(), u"v 1.2.3");
    // Touch 0 is Back Home and closes the system screen.
    Tap(*system->Touches[0]);
    EXPECT_FALSE(home->OpenScreen(Page::Home::System));
  }
}

TEST_F(Ed1SettingsScreens, SystemPagesShowTheEarlierContent) {
  // Level 2 enables Debug and Vendor; touch indices follow the label order.
  OpenSystem(2);
  Tap(*system->Touches[3]);  // Network
  ASSERT_TRUE(system->NetworkPage->Visible());
  // Value 3 must be 17 characters with '-' separators and no colon, e.g. a dash at index 2.
  EXPECT_EQ(system->NetworkPage->EthValues[3]->GetString().size(), 17u);
  EXPECT_EQ(system->NetworkPage->EthValues[3]->GetString().find(u':'), Core::String::npos);
  EXPECT_EQ(system->NetworkPage->EthValues[3]->GetString()[2], u'-');

  Tap(*system->Touches[5]);  // Vendor
  auto vendor = system->Vendor;
  ASSERT_TRUE(vendor->Visible());
  // The XML delete button and the parameter switch are absent, along with their label text.
  EXPECT_FALSE(vendor->DeleteXmlButton || vendor->ParamSwitch);
  EXPECT_TRUE(Core::FindByText(vendor, "Delete all XML   :").empty());
  // Start opens the touch test page, which is dismissed directly rather than through touches.
  Tap(*vendor->StartButton);
  EXPECT_TRUE(vendor->TouchTestPage);
  vendor->DismissTouchTest(nullptr);

  Tap(*system->Touches[4]);  // Debug
  std::vector<Core::Ref<Page::Debug>> debug;
  // Exactly one debug page may exist anywhere under the application.
  for (auto& v : Core::FindViews(app, [](Core::View& v) { return dynamic_cast<Page::Debug*>(&v) != nullptr; }))
    debug.push_back(std::dynamic_pointer_cast<Page::Debug>(v));
  ASSERT_EQ(debug.size(), 1u);
  Tap(*debug[0]->SettingButton);
  ASSERT_TRUE(debug[0]->Setting);
  // Ten areas; no switch sits at index 10, where a proxy switch would be, and no "Proxy" text
  // appears while "BST" does.
  EXPECT_EQ(debug[0]->Setting->Areas, 10);
  EXPECT_FALSE(debug[0]->Setting->Switches[10]) << "no proxy switch";
  EXPECT_TRUE(Core::FindByText(debug[0]->Setting, "Proxy").empty());
  EXPECT_FALSE(Core::FindByText(debug[0]->Setting, "BST").empty());
  Tap(*debug[0]->Setting->OkButton);
  Tap(*debug[0]->CloseButton);
}

}  // namespace

// The settings screen opened from the home screen: its menu and pages, the two
// operation pages and the I/O page driven through the test driver, and the
// settings file written (or not) when the screen closes.
#include <glib/gstdio.h>

#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_operation1.hpp"
#include "gui/page/settings/setting_operation2.hpp"
#include "gui/page/settings/setting_sound.hpp"
#include "native/job.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/entry.hpp"

namespace {

using Page::Setting;

class SettingsTest : public test::ScreensFixture {
 protected:
  // Logs in as administrator and opens the settings screen from its tile.
  void Open() {
    StartAsAdministrator();
    ASSERT_TRUE(TapText("Setting"));
    driver->RunUntilIdle();
    hub = std::dynamic_pointer_cast<Setting>(home->OpenScreen(Page::Home::Setting));
    ASSERT_TRUE(hub);
  }
  void Menu(Setting::Entry e) {
    Touch(*hub->Touches[e]);
    driver->RunUntilIdle();
  }
  void Leave() {
    Menu(Setting::BackHome);
    EXPECT_FALSE(home->OpenScreen(Page::Home::Setting));
  }
  void Tap(const Core::View& v) {
    Touch(v);
    driver->RunUntilIdle();
  }
  // The pages shown: visible and enabled.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto* page : Pages()) {
      if (page->Visible())
        out.push_back(page->Name + (page->Enabled() ? "" : " (disabled)"));
      else if (page->Enabled())
        out.push_back(page->Name + " (hidden, enabled)");
    }
    return out;
  }
  std::vector<Core::Group*> Pages() const {
    return {hub->IoPage.get(),      hub->Operation1.get(), hub->Operation2.get(), hub->LogPage.get(),
            hub->BarcodePage.get(), hub->NetworkPage.get(), hub->SharePage.get(),  hub->SystemPage.get(),
            hub->SoundPage.get()};
  }
  std::string RowText(const Core::Ref<Core::VerticalList>& list, int i) const {
    auto row = std::dynamic_pointer_cast<Unit::SettingIo>(list->ViewForItem(i));
    return row ? Core::ToUtf8(row->Text->GetString()) : "(no row)";
  }
  // Opens the function selector of a row, picks value and confirms.
  void Assign(const Core::Ref<Core::VerticalList>& list, int i, int value) {
    auto row = std::dynamic_pointer_cast<Unit::SettingIo>(list->ViewForItem(i));
    ASSERT_TRUE(row);
    Tap(*row);
    Unit::IoFuncSel* sel = row->InputSel ? static_cast<Unit::IoFuncSel*>(row->InputSel.get()) : row->OutputSel.get();
    ASSERT_TRUE(sel);
    Tap(*sel->Radios[(size_t)value]);
    Tap(*sel->OkButton);
    EXPECT_FALSE(row->InputSel || row->OutputSel);
  }
  bool Showing(const Core::View& v) const { return v.IsShown(); }

  Core::Ref<Setting> hub;
};

TEST_F(SettingsTest, OpensOnTheFirstOperationPageWithOnlyThatPageTakingTouches) {
  Open();
  EXPECT_EQ(9, dev->CurrPage);
  EXPECT_EQ(std::vector<std::string>{"Operation1"}, Shown());
  Core::Rect op = hub->Touches[Setting::Operation]->Bounds();
  EXPECT_EQ((Core::Rect{op.x1 + 4, op.y1 + 5, op.x2 - 4, op.y2 - 5}), hub->Highlight->Bounds());
  for (auto* page : Pages()) EXPECT_EQ(Setting::kContent, page->Bounds()) << page->Name;

  // The marker follows the press, the page the release.
  Core::Point log = Core::TestDriver::CenterOf(*hub->Touches[Setting::Log]);
  int taps = Sounds(3);
  driver->Press(log);
  driver->RunUntilIdle();
  EXPECT_EQ(hub->Touches[Setting::Log]->Bounds().y1 + 5, hub->Highlight->Bounds().y1);
  EXPECT_EQ(std::vector<std::string>{"Operation1"}, Shown());
  driver->Release(log);
  driver->RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"LogPage"}, Shown());
  EXPECT_EQ(taps + 1, Sounds(3));

  // "2" leads to the second page, "Operation" back to the first.
  Menu(Setting::Operation);
  Tap(*hub->Operation1->Indicator->Touch);
  EXPECT_EQ(std::vector<std::string>{"Operation2"}, Shown());
  Menu(Setting::Operation);
  EXPECT_EQ(std::vector<std::string>{"Operation1"}, Shown());
  Tap(*hub->Operation1->Indicator->Touch);
  Tap(*hub->Operation2->Indicator->Touch);
  EXPECT_EQ(std::vector<std::string>{"Operation1"}, Shown());

  for (auto e : {Setting::Io, Setting::Barcode, Setting::Network, Setting::Share, Setting::System, Setting::Sound}) {
    Menu(e);
    ASSERT_EQ(1u, Shown().size()) << e;
  }
  EXPECT_EQ(std::vector<std::string>{"SoundPage"}, Shown());
  // The barcode page without a current tool shows its notice.
  Menu(Setting::Barcode);
  EXPECT_TRUE(Showing(*hub->BarcodePage->NoToolText));

  Leave();
  EXPECT_EQ(1, dev->CurrPage);
  EXPECT_FALSE(home->ErrorPopup);
}

// A Wi-Fi apply takes wlan0 down for a second; leaving before then brings it
// up at once, leaving later adds nothing.
// A password changed on Settings > System with a mark typed and taken back
// by Backspace is the one its boxes showed: it logs in through the Login tile.
TEST_F(SettingsTest, APasswordWithAMarkTakenBackIsTheOneShown) {
  StartAsAdministrator();
  // a, ^, Backspace, b: the boxes show "**" and the password is "ab".
  EXPECT_EQ("Password has been changed successfully.", ChangePasswordTyping("a^\bb"));
  EXPECT_EQ(0, LogInTyping("a^b")) << "what was taken back is not in it";
  EXPECT_EQ(1, LogInTyping("ab"));
}

TEST_F(SettingsTest, LeavingRunsAPendingWifiRestartAtOnce) {
  static int ups = 0, downs = 0;
  struct Case {
    int64_t waitMs;
  } cases[] = {{300}, {1200}};
  StartAsAdministrator();
  for (auto& c : cases) {
    SCOPED_TRACE(c.waitMs);
    ups = downs = 0;
    dev->nativeServices.wlan0Up = [] { ups++; };
    dev->nativeServices.wlan0Down = [] { downs++; };
    ASSERT_TRUE(TapText("Setting"));
    driver->RunUntilIdle();
    hub = std::dynamic_pointer_cast<Setting>(home->OpenScreen(Page::Home::Setting));
    ASSERT_TRUE(hub);
    driver->TapGap = 0;
    Menu(Setting::Network);
    auto net = hub->NetworkPage;
    net->SsidBox->OnSetString(c.waitMs < 1000 ? u"line 7 AP" : u"line 8 AP");
    net->PasswordBox->OnSetString(u"s3cret-pass");
    Tap(*net->WifiApplyButton);
    ASSERT_EQ(1, downs);
    auto message = Dialog<Unit::ErrorPopup>(app);
    ASSERT_TRUE(message);
    Tap(*message->OkButton);
    driver->RunFor(c.waitMs);
    EXPECT_EQ(c.waitMs < 1000 ? 0 : 1, ups);
    Leave();
    EXPECT_EQ(1, ups);
    EXPECT_FALSE(net->WifiTimer->Enabled());
    driver->RunFor(2000);
    EXPECT_EQ(1, ups) << "once";
    driver->TapGap = 400;
  }
}

TEST_F(SettingsTest, EveryChoiceReachesTheSettingsFileWhenTheScreenCloses) {
  Open();
  auto op1 = hub->Operation1;
  auto op2 = hub->Operation2;
  // All six rows start on their left button.
  for (int r = 0; r < 6; r++) {
    EXPECT_TRUE(op1->Radios[(size_t)(2 * r)]->Checked()) << r;
    EXPECT_FALSE(op1->Radios[(size_t)(2 * r + 1)]->Checked()) << r;
  }
  for (int r = 1; r < 6; r++) Tap(*op1->Radios[(size_t)(2 * r + 1)]);
  Tap(*op1->Radios[3]);  // chosen already: nothing changes
  EXPECT_TRUE(op1->Radios[3]->Checked());
  EXPECT_FALSE(op1->Radios[2]->Checked());

  Tap(*op1->Indicator->Touch);
  const bool defaults[10] = {false, true, true, true, true, true, true, false, false, true};
  for (int r = 0; r < 10; r++) {
    EXPECT_EQ(defaults[r], op2->Switches[(size_t)r]->Checked()) << r;
    Tap(*op2->Switches[(size_t)r]);
  }
  // Start at boot on, with job: the default job is typed.
  ASSERT_TRUE(Showing(*op2->JobBox));
  EXPECT_FALSE(Showing(*op2->ToolBox)) << "the tray serves without job only";
  Tap(*op2->JobBox);
  auto keypad = Dialog<Unit::Keypad>(app);
  ASSERT_TRUE(keypad);
  test::Type(*driver, *keypad, "Line 7");
  Tap(*keypad->EnterKey);
  EXPECT_EQ(u"Line 7", op2->OutletJobName);
  EXPECT_EQ(u"Line 7", dev->GetDefaultJobName());

  // Without job: the job box goes, the tray box comes.
  Tap(*op2->Indicator->Touch);
  Tap(*op1->Radios[1]);
  EXPECT_FALSE(Showing(*op2->JobBox));
  EXPECT_FALSE(op2->JobButton->Enabled());
  EXPECT_TRUE(op2->ToolBox->Visible());
  EXPECT_TRUE(op2->ToolButton->Enabled());

  Menu(Setting::Io);
  Assign(hub->IoPage->InputList, 2, 9);     // input 3: Skip
  Assign(hub->IoPage->InputList, 15, 4);    // input 16: job select 4
  Assign(hub->IoPage->OutputList, 1, 7);    // output 2: Ready
  EXPECT_EQ("Skip", RowText(hub->IoPage->InputList, 2));
  EXPECT_EQ("Ready", RowText(hub->IoPage->OutputList, 1));

  Leave();
  EXPECT_FALSE(home->ErrorPopup);
  std::string file = test::ReadFile("files/setting/setting.lumo");
  for (const char* line : {"operation mode                = without job", "screw count direction         = down",
                           "barcode scan job running      = abort and load new", "auto start job on boot        = true",
                           "skip without pwd              = false", "default job name              = Line 7",
                           "input.3                       = skip", "output.2                      = system ready"})
    EXPECT_NE(std::string::npos, file.find(line)) << line << "\n" << file;

  // Read back into a record of defaults: what the pages set.
  Setting_t chosen = setting;
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  const auto& o = setting.operation;
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 1, 1, 1}),
            (std::vector<uint32_t>{o.opmode, o.screw_count_dir, o.screw_count_unit, o.job_sel_type, o.barcode_if,
                                   o.barcode_scan_job_running}));
  EXPECT_EQ((std::vector<uint32_t>{1, 0, 0, 0, 0, 0, 0, 1, 1, 0}),
            (std::vector<uint32_t>{o.auto_start_job, o.skip_without_pwd, o.back_without_pwd, o.reset_without_pwd,
                                   o.disp_job_reset, o.job_sel_without_pwd, o.auto_job_restart, o.backup_manager,
                                   o.bit_socket_tray, o.load_log_day_onboot}));
  EXPECT_STREQ("Line 7", o.default_job_name);
  EXPECT_EQ(0, memcmp(chosen.io.input, setting.io.input, sizeof setting.io.input));
  EXPECT_EQ(0, memcmp(chosen.io.output, setting.io.output, sizeof setting.io.output));
  EXPECT_EQ(9u, setting.io.input[2]);
  EXPECT_EQ(4u, setting.io.input[15]);
  EXPECT_EQ(7u, setting.io.output[1]);
}

TEST_F(SettingsTest, AFailedSaveIsToldAndTheScreenClosesAnyway) {
  // The settings folder is a file: nothing can be written below it (also as root).
  ASSERT_EQ(0, g_rmdir("files/setting"));
  test::WriteFile("files/setting", "");
  Open();
  Tap(*hub->Operation1->Radios[3]);  // screw count down
  Leave();
  ASSERT_TRUE(home->ErrorPopup);
  EXPECT_EQ(u"Error", home->ErrorPopup->Title->GetString());
  EXPECT_EQ(u"Failed to save.", home->ErrorPopup->Message->GetString());
  EXPECT_EQ(1, Sounds(1));
  EXPECT_EQ(1, dev->CurrPage);
  EXPECT_EQ(1u, setting.operation.screw_count_dir) << "in force until the restart";
  EXPECT_EQ("", test::ReadFile("files/setting"));
}

TEST_F(SettingsTest, TheTwoChoosersFollowTheirSwitchAndTheMode) {
  dev->SetDefaultJobName(u"Door");
  dev->SetBstToolName(u"Tray tool");
  Open();
  auto op2 = hub->Operation2;
  auto seen = [&] {
    return std::make_pair(op2->JobBox->Visible() && op2->JobButton->Visible() && op2->JobButton->Enabled(),
                          op2->ToolBox->Visible() && op2->ToolButton->Visible() && op2->ToolButton->Enabled());
  };
  EXPECT_EQ(std::make_pair(false, false), seen()) << "defaults: both switches off";
  // Changes made anywhere (the first page, another screen) reach the page,
  // hidden or not, in this order.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool job, tool;
  } steps[] = {
      {"start at boot on, with job", [&] { dev->OnSetAutoStartJobOnBoot(true); }, true, false},
      {"tray on, with job", [&] { dev->OnSetBitSocketTray(true); }, true, false},
      {"without job", [&] { dev->OnSetOpmode(1); }, false, true},
      {"start at boot off", [&] { dev->OnSetAutoStartJobOnBoot(false); }, false, true},
      {"with job", [&] { dev->OnSetOpmode(0); }, false, false},
      {"start at boot on", [&] { dev->OnSetAutoStartJobOnBoot(true); }, true, false},
      {"without job again", [&] { dev->OnSetOpmode(1); }, false, true},
      {"tray off", [&] { dev->OnSetBitSocketTray(false); }, false, false},
  };
  for (auto& s : steps) {
    s.change();
    driver->RunUntilIdle();  // observers are told at the next signal processing
    EXPECT_EQ(std::make_pair(s.job, s.tool), seen()) << s.what;
  }
  // Hidden controls keep their names in the settings; shown again, they show them.
  EXPECT_EQ(u"Door", dev->GetDefaultJobName());
  dev->OnSetOpmode(0);
  driver->RunUntilIdle();
  EXPECT_EQ(u"Door", op2->JobBox->String);
  dev->OnSetBitSocketTray(true);
  dev->OnSetOpmode(1);
  driver->RunUntilIdle();
  EXPECT_EQ(u"Tray tool", op2->ToolBox->String);
  EXPECT_FALSE(op2->ToolBox->Enabled()) << "the tray tool is chosen, not typed";

  // A new screen reads the same state at once.
  Leave();
  ASSERT_TRUE(TapText("Setting"));
  driver->RunUntilIdle();
  hub = std::dynamic_pointer_cast<Setting>(home->OpenScreen(Page::Home::Setting));
  ASSERT_TRUE(hub);
  op2 = hub->Operation2;
  EXPECT_EQ(std::make_pair(false, true), seen());
}

TEST_F(SettingsTest, TheTrayToolShowsAsItIsNamed) {
  AddTool("KJ%1~^{clr1}", "S1", 2, 3201, 3);
  dev->SetBstToolName(u"KJ%1~^{clr1}");
  Open();
  auto op2 = hub->Operation2;
  Tap(*hub->Operation1->Indicator->Touch);
  dev->OnSetBitSocketTray(true);
  dev->OnSetOpmode(1);
  driver->RunUntilIdle();
  EXPECT_EQ(u"KJ%1~^{clr1}", op2->ToolBox->String);
  EXPECT_EQ("KJ%1~^{clr1}", Core::TextOf(*op2->ToolBox->Text));
}

TEST_F(SettingsTest, DefaultJobAndTrayToolAreChosenFromTheLists) {
  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  for (auto* name : {"Front", "Rear", "Roof"}) ASSERT_EQ(0, dev->JobCreateNew(Core::S(name)));
  AddTool("Left", "S1", 2, 3201, 3);
  AddTool("Right", "S2", 2, 3201, 3);
  dev->OnSetAutoStartJobOnBoot(true);
  dev->SetBstToolName(u"Gone");
  Open();
  auto op2 = hub->Operation2;
  Tap(*hub->Operation1->Indicator->Touch);

  // The job chooser: Cancel changes nothing, a touched row is the choice.
  Tap(*op2->JobButton);
  auto jobs = op2->SelectJob;
  ASSERT_TRUE(jobs);
  EXPECT_EQ(jobs, app->ModalGroup());
  op2->OpenSelectJob(op2->JobButton.get());  // open already: nothing more
  EXPECT_EQ(jobs, op2->SelectJob);
  Tap(*jobs->CancelButton);
  EXPECT_FALSE(op2->SelectJob);
  EXPECT_EQ(u"", dev->GetDefaultJobName());
  Tap(*op2->JobButton);
  ASSERT_TRUE(op2->SelectJob);
  auto row = op2->SelectJob->List->ViewForItem(1);
  ASSERT_TRUE(row);
  Tap(*row);
  EXPECT_FALSE(op2->SelectJob);
  EXPECT_EQ(nullptr, app->ModalGroup());
  EXPECT_EQ(u"Rear", op2->JobBox->String);
  EXPECT_EQ(u"Rear", dev->GetDefaultJobName());

  // The tray tool: the stored name matches no tool, so no row is selected.
  dev->OnSetBitSocketTray(true);
  dev->OnSetOpmode(1);
  driver->RunUntilIdle();
  EXPECT_EQ(u"Gone", op2->ToolBox->String);
  Tap(*op2->ToolButton);
  ASSERT_TRUE(op2->SelectTool);
  EXPECT_EQ(-1, op2->SelectTool->List->SelectedItem());
  Tap(*op2->SelectTool->CancelButton);
  EXPECT_FALSE(op2->SelectTool);
  EXPECT_EQ(u"Gone", dev->GetBstToolName());
  Tap(*op2->ToolButton);
  ASSERT_TRUE(op2->SelectTool);
  row = op2->SelectTool->List->ViewForItem(0);
  ASSERT_TRUE(row);
  Tap(*row);
  EXPECT_FALSE(op2->SelectTool);
  EXPECT_EQ(u"Left", op2->ToolBox->String);
  EXPECT_EQ(u"Left", dev->GetBstToolName());
  // Opened again, the stored tool is preselected.
  Tap(*op2->ToolButton);
  ASSERT_TRUE(op2->SelectTool);
  EXPECT_EQ(0, op2->SelectTool->List->SelectedItem());
  Tap(*op2->SelectTool->CancelButton);
  EXPECT_FALSE(op2->SelectTool);
  EXPECT_EQ(nullptr, app->ModalGroup());
}

TEST_F(SettingsTest, TheIoPageShowsRefreshesAndClearsOneSide) {
  setting.io.input[0] = 16;  // Emergency lock
  setting.io.input[2] = 9;
  setting.io.output[1] = 7;
  setting.io.output[4] = 2;
  int lockAlls = 0;
  static int* locks = nullptr;
  locks = &lockAlls;
  dev->nativeTools.lockAll = [] { return ++*locks, 0; };
  dev->EmergencyLock = true;
  Open();
  Menu(Setting::Io);
  auto io = hub->IoPage;
  EXPECT_EQ("Emergency lock", RowText(io->InputList, 0));
  EXPECT_EQ("", RowText(io->InputList, 1)) << "function 0 shows no text";
  EXPECT_EQ("Skip", RowText(io->InputList, 2));
  EXPECT_EQ("Ready", RowText(io->OutputList, 1));
  auto no = std::dynamic_pointer_cast<Unit::SettingIoNo>(io->NoList->ViewForItem(15));
  ASSERT_TRUE(no);
  EXPECT_EQ(u"16", no->Text->GetString());

  // Changed elsewhere: shown the next time the page is chosen.
  setting.io.input[4] = 10;
  Menu(Setting::Log);
  Menu(Setting::Io);
  EXPECT_EQ("Back", RowText(io->InputList, 4));

  // Clear All: Cancel keeps, OK clears that side only; a second press opens nothing.
  Tap(*io->InputClearButton);
  auto confirm = io->Confirm;
  ASSERT_TRUE(confirm);
  EXPECT_EQ(u"Clear ?", confirm->Message->GetString());
  io->ButtonOnAction(io->InputClearButton.get());
  EXPECT_EQ(confirm, io->Confirm);
  Tap(*confirm->CancelButton);
  EXPECT_FALSE(io->Confirm);
  EXPECT_EQ(16u, setting.io.input[0]);
  Tap(*io->InputClearButton);
  ASSERT_TRUE(io->Confirm);
  Tap(*io->Confirm->OkButton);
  EXPECT_FALSE(io->Confirm);
  EXPECT_EQ(nullptr, app->ModalGroup());
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(0u, setting.io.input[i]) << i;
    EXPECT_EQ("", RowText(io->InputList, i)) << i;
  }
  EXPECT_EQ(7u, setting.io.output[1]);
  EXPECT_EQ("Ready", RowText(io->OutputList, 1));
  // Clearing an emergency-lock input changes no lock state.
  EXPECT_TRUE(dev->EmergencyLock);
  EXPECT_EQ(0, lockAlls);

  Tap(*io->OutputClearButton);
  ASSERT_TRUE(io->Confirm);
  EXPECT_EQ(u"output", io->Confirm->Tag);
  Tap(*io->Confirm->OkButton);
  for (int i = 0; i < 16; i++) EXPECT_EQ(0u, setting.io.output[i]) << i;
  EXPECT_EQ("", RowText(io->OutputList, 4));
}

}  // namespace

// An operator's day on the whole program: its own start-up and main loop
// with its real screens, driven through the kit's test driver, in the network
// namespace of ProgramEnv. The helpers both editions' days share. Needs root.
#pragma once

#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_log.hpp"
#include "gui/page/settings/setting_system.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/io.h"
#include "native/setting.h"
#include "tests/integration/job_screens.hpp"
#include "tests/integration/program_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/gpio.hpp"

namespace e2e {

class DayEnv : public ProgramEnv {
 protected:
  using ProgramEnv::ProgramEnv;
  // Results kept so far, as the edition counts them.
  virtual int Kept() { return get_fet_len(); }
  void SetUp() override {
    ProgramEnv::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(AttachDriver());
    eachPass = [this] { Track(); };
  }
  void TearDown() override {
    DropScreens();
    ProgramEnv::TearDown();
    driver.reset();
    Core::Clock::UseVirtual(false);
  }
  // The kit's test driver on the program's root; its clock follows the real
  // one, so the services' timing and the screens' timers agree.
  void AttachDriver() {
    root = std::dynamic_pointer_cast<Application::Application>(EwGetRoot());
    ASSERT_TRUE(root && root->Home);
    home = root->Home;
    driver = std::make_unique<Core::TestDriver>(root, Core::Clock::Now());
    lastReal = progrun::NowUs();
  }
  virtual void DropScreens() {
    hub.reset();
    jm.reset();
    page.reset();
    home.reset();
    root.reset();
  }
  // The program ends and starts again. Both run in this process, whose
  // device layer is started once: what a new process would not have is
  // dropped first (the tool tables, without writing ./regtools; the settings
  // in memory), so the start reads everything back from its files.
  void Restart() {
    DropScreens();
    for (int tdx = ToolManager_GetRegToolsLen(1) - 1; tdx >= 0; tdx--)
      ASSERT_EQ(0, ToolManager_MoveTool_RegToDisco(tdx));
    ToolManager_RemoveAll_DiscoTools();
    Settle(500);
    driver.reset();
    EwDone();
    running = false;
    memset(&setting, 0, sizeof setting);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(AttachDriver());
    // The new discovery sockets join the group as the leases and hostapd's
    // report would after a power-up (both addresses are already there).
    ASSERT_EQ(0, Disco_Join_McGroup(discoCtxEth.sock, Ip("192.168.10.1")));
    ASSERT_EQ(0, Disco_Join_McGroup(discoCtxWlan.sock, Ip("192.168.131.1")));
  }
  // The outputs and inputs as kernel files under the test root.
  void PrepareRoot() override { test::MakeGpioFiles(dir / "root"); }
  std::string Gpio(uint32_t n) const { return test::GpioDir(dir / "root", n); }
  // The screens' clock moves on as much as the real one has since the last
  // pass (touches move it on by their own pauses besides).
  void Track() {
    int64_t now = progrun::NowUs();
    int64_t ms = (now - lastReal) / 1000;
    if (ms <= 0) return;
    Core::Clock::Advance(ms);
    lastReal += ms * 1000;
  }
  bool Until(const std::function<bool()>& pred, int ms = 15000) { return Run(pred, ms); }
  // Runs the program for ms; taps are that far apart, never a rapid series.
  void Settle(int ms = 400) {
    int64_t end = progrun::NowUs() + (int64_t)ms * 1000;
    Until([&] { return progrun::NowUs() >= end; }, ms + 1000);
  }
 public:
  // Touches, each followed by running the screens (used by the job-making helpers).
  bool TapText(const std::string& text) {
    Track();
    bool found = driver->TapText(text);
    Settle();
    return found;
  }
  void Press(const Core::View& v) {
    Track();
    test::TouchView(*driver, v);
    Settle();
  }
  template <class List>
  void TapItem(const List& list, int i) {
    Track();
    driver->Tap(list->AbsoluteOrigin() + list->GetItemRect(i).Center() - list->Bounds().Origin());
    Settle();
  }

 protected:
  // Input port p raised or lowered, as the GPIO service reports it.
  void SetInput(int p, bool level) {
    test::WriteFile(Gpio(gpio_in_no[p]) + "/value", level ? "1\n" : "0\n");
    EwDriver_PushMsgQ_RecvInput(p, level);
  }
  int Out(int p) const { return test::ReadFile(Gpio(gpio_out_no[p]) + "/value") == "1\n"; }
  // A result of tool n, waited for until the history holds it and the tool
  // has its acknowledgement.
  void Fasten(int n, uint16_t status, uint16_t screw, uint16_t error = 0) {
    int before = Kept();
    toolsim::Result r;
    r.status = status;
    r.screw = screw;
    r.target = 1200;
    r.converted = status == 1 ? 1210 : 1530;
    r.error = error;
    sim.Fasten(n, r);
    ASSERT_TRUE(Until([&] { return Kept() == before + 1; })) << "result of tool " << n;
    // Logged, then acknowledged to the tool by the acknowledging thread.
    ASSERT_TRUE(Until([&] { return sim.Unacked(n) == 0; })) << "acknowledged to tool " << n;
  }
  // Touches a text box and types on the keypad it opens, then Enter.
  void Enter(Unit::TextBoxRound& box, const std::string& text) {
    Press(box);
    ASSERT_TRUE(box.Keypad) << "keypad open";
    auto keypad = box.Keypad;
    Track();
    test::Type(*driver, *keypad, text);
    Press(*keypad->EnterKey);
    ASSERT_FALSE(box.Keypad);
  }
  // "Login" with that password; true when the administrator's menu shows.
  bool Login(const std::string& password) {
    EXPECT_TRUE(TapText("Login"));
    if (!home->Password) return false;
    auto popup = home->Password;
    Enter(*popup->TextBox, password);
    Press(*popup->OkButton);
    if (home->AdminMenu) return true;
    EXPECT_TRUE(popup->BlinkTimer->Enabled()) << "Incorrect password !!! blinks";
    Press(*popup->CancelButton);
    EXPECT_FALSE(home->Password);
    return false;
  }
  // The tool box pulled down from the status bar, its editor opened: the
  // tools that discovery lists are registered W1 first, then E2; "OK" writes
  // ./regtools, a wipe up closes the box.
  void RegisterFromToolBox(const std::string& nameW1, const std::string& nameE2) {
    ASSERT_TRUE(Until([&] { return AllListed(); })) << "tools found: " << ToolManager_GetDiscoToolsLen();
    Track();
    driver->Drag({640, 10}, {640, 300});
    Settle();
    auto box = std::dynamic_pointer_cast<Page::TopDownBox>(root->TopDownBox());
    ASSERT_TRUE(box);
    Press(*box->EditArea);
    auto editor = std::dynamic_pointer_cast<Page::EditToolList>(box->EditWin);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Until([&] { return Core::TextOf(*editor->DiscoCount) == "4 ea"; }));
    for (int n : {kW1, kE2}) {
      int row = DiscoIndex(n);
      Core::Rect r = editor->DiscoList->GetItemRect(row);
      Track();
      driver->Tap({1000, (r.y1 + r.y2) / 2});
      Settle();
      ASSERT_EQ(row, editor->DiscoList->SelectedItem());
      Press(*editor->RegisterButton);
    }
    ASSERT_TRUE(Until([&] { return Core::TextOf(*editor->RegCount) == "2 ea"; }));
    auto regName = [&](int row) {
      auto item = std::dynamic_pointer_cast<Unit::RegToolsItem>(editor->RegList->ViewForItem(row));
      return item ? Core::TextOf(*item->Texts[1]) : "(no row)";
    };
    EXPECT_EQ(nameW1, regName(kTdxW1));
    EXPECT_EQ(nameE2, regName(kTdxE2));
    Press(*editor->OkButton);
    EXPECT_FALSE(box->IsDialog(editor.get()));
    std::string file = test::ReadFile("regtools");
    ASSERT_EQ(2u * REGTOOL_RECORD_SIZE, file.size());
    EXPECT_EQ(nameW1, std::string(file.c_str()));
    EXPECT_EQ(nameE2, std::string(file.c_str() + REGTOOL_RECORD_SIZE));
    Track();
    driver->Drag({640, 600}, {640, 100});
    Settle();
    ASSERT_FALSE(root->TopDownBox());
    ASSERT_TRUE(Until([&] { return Saw(kTdxW1, TOOL_STATE_CONNECTED) && Saw(kTdxE2, TOOL_STATE_CONNECTED); }))
        << "registered tools connected";
  }
  // The settings screen from its tile: every log column on (log page) and the
  // login password changed (system page); leaving saves the file.
  void ChangeSettings(const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    Press(*hub->Touches[Page::Setting::Log]);
    ASSERT_TRUE(hub->LogPage->Visible());
    Press(*hub->LogPage->SelectAllButton);
    Press(*hub->Touches[Page::Setting::System]);
    auto& sys = *hub->SystemPage;
    ASSERT_TRUE(sys.Visible());
    ASSERT_NO_FATAL_FAILURE(Enter(*sys.PasswordBoxes[0], "1"));
    ASSERT_NO_FATAL_FAILURE(Enter(*sys.PasswordBoxes[1], password));
    ASSERT_NO_FATAL_FAILURE(Enter(*sys.PasswordBoxes[2], password));
    Press(*sys.PasswordApplyButton);
    ASSERT_TRUE(sys.Dialog1);
    EXPECT_EQ("Password has been changed successfully.", Core::TextOf(*sys.Dialog1->Message));
    Press(*sys.Dialog1->OkButton);
    ASSERT_NO_FATAL_FAILURE(LeaveSettings());
  }
  void OpenSettings() {
    ASSERT_TRUE(TapText("Setting"));
    hub = std::dynamic_pointer_cast<Page::Setting>(home->OpenScreen(Page::Home::Setting));
    ASSERT_TRUE(hub);
  }
  void LeaveSettings() {
    Press(*hub->Touches[Page::Setting::BackHome]);
    ASSERT_FALSE(home->OpenScreen(Page::Home::Setting));
    hub.reset();
  }
  // The job "Door" made on the job manager: two screws of W1 on preset 1,
  // then wait for input 1, then output 3 held high.
  void MakeJob(const std::u16string& nameW1) {
    Core::Ref<Page::StepEditor> se;
    ASSERT_NO_FATAL_FAILURE(jobscreens::NewJob(*this, *home, u"Door", jm, se));
    ASSERT_NO_FATAL_FAILURE(jobscreens::AddFastening(*this, *se, kTdxW1, 0, 2));
    ASSERT_EQ(nameW1, se->Fastening->ToolBox->Text->GetString());
    Press(*se->AddButtons[1]);
    Press(*se->Input->Row(0)->CheckBox);
    Press(*se->AddButtons[2]);
    Press(*se->Output->Row(2)->CheckBox);
    Press(*se->Output->Row(2)->TypeButtons[1]);
    ASSERT_EQ(3, se->List->NoOfItems());
    ASSERT_NO_FATAL_FAILURE(jobscreens::SaveAndGoHome(*this, *home, *jm));
  }

  Core::Ref<Application::Application> root;
  Core::Ref<Page::Home> home;
  std::unique_ptr<Core::TestDriver> driver;
  int64_t lastReal = 0;
  Core::Ref<Page::JobManager> jm;
  Core::Ref<Page::Setting> hub;
};

}  // namespace e2e

// The home screen on the program's root object: login and logout, the
// screens the menu tiles open and CurrPage, and the boot actions.
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "gui/page/job/job_manager.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/system/system.hpp"
#include "gui/page/tools/remote.hpp"
#include "gui/unit/browser.hpp"
#include "native/browser.h"
#include "native/job.h"
#include "native/setting.h"
#include "tests/gui/home_tiles.hpp"
#include "tests/gui/screen_state.hpp"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/gpio.hpp"

namespace {

using Page::Home;
using test::stubs;

// Screens standing in for the ones the tiles open: plain groups whose close
// slot the test signals.
struct FakeScreens {
  // Counts how many times each screen's maker ran, so a test can tell whether a tap built a new
  // screen or reused the open one.
  std::map<int, int> made;
  // Holds the dismiss slot Home passed to the last maker call of each screen; Close signals it the
  // way a real screen would when it closes.
  std::map<int, Core::Slot> close;
  // Holds the last group made for each screen, which tests compare with Home::OpenScreen and pass
  // as sender when closing.
  std::map<int, Core::Ref<Core::Group>> page;

  // Replaces every one of Home's kScreens makers with a lambda that captures this, so the
  // FakeScreens object must outlive any tap that can open a screen. Each fake page spans the full
  // 1280 by 800 display, so it lies over every menu tile.
  void Install(Home& home) {
    for (int s = 0; s < Home::kScreens; s++)
      home.Makers[s] = [this, s](const Core::Slot& onDismiss) {
        made[s]++;
        close[s] = onDismiss;
        auto g = Core::New<Core::Group>();
        g->SetBounds({0, 0, 1280, 800});
        page[s] = g;
        return g;
      };
  }
  // Signals the dismiss slot with the fake page as sender. Both maps are read with operator[], so
  // the screen should have been opened before.
  void Close(int s) { Core::signal(close[s], page[s].get()); }
};

class HomeTest : public test::ScreensFixture {
 protected:
  // Taps the Login tile, writes the entry straight into the text box without the keypad, then
  // presses OK. An ASSERT failure here only returns from this helper, not from the calling test.
  void Login(const char* entry) {
    ASSERT_TRUE(TapText("Login"));
    driver->RunUntilIdle();
    ASSERT_TRUE(home->Password);
    home->Password->TextBox->OnSetString(Core::S(entry));
    Touch(*home->Password->OkButton);
    driver->RunUntilIdle();
  }
  // Gives "(none)" when no pop-up is shown, so a test can compare one string for both a warning
  // and its absence.
  std::string ErrorText() const {
    return home->ErrorPopup ? Core::ToUtf8(home->ErrorPopup->Message->GetString()) : std::string("(none)");
  }
  // Presses the pop-up's OK button and waits until it has gone.
  void CloseError() {
    ASSERT_TRUE(home->ErrorPopup);
    Touch(*home->ErrorPopup->OkButton);
    driver->RunUntilIdle();
  }
};

TEST_F(HomeTest, StartsAsGuestOnTheGuestMenuWithTheStatusBarAbove) {
  Start();
  // The home screen is the only dialog of the app, and the guest menu its only dialog.
  EXPECT_EQ(app->Dialogs(), std::vector<Core::Ref<Core::Group>>{home});
  ASSERT_TRUE(home->GuestMenu);
  EXPECT_FALSE(home->AdminMenu);
  EXPECT_EQ(home->Dialogs(), std::vector<Core::Ref<Core::Group>>{home->GuestMenu});
  EXPECT_EQ(4u, home->GuestMenu->Tiles().size());
  // "unselected" is one of the shown texts the test expects, alongside the four guest tiles.
  for (auto* t : {"Operation", "Monitor", "System", "Login", "unselected"}) EXPECT_TRUE(Shown(t)) << t;
  EXPECT_EQ(0, dev->AccessLevel);
  EXPECT_EQ(0, dev->CurrPage);
  // Nothing the home screen draws covers the status bar.
  auto over = Core::FindViews(home, [](Core::View& v) {
    return !dynamic_cast<Core::Group*>(&v) && v.IsShown() && v.AbsoluteBounds().y1 < 40;
  });
  // On failure dumps the first offending view's tree, or the whole home tree when there is none.
  EXPECT_TRUE(over.empty()) << Core::DumpTree(over.empty() ? home : over[0]);
}

TEST_F(HomeTest, PasswordsGiveTheirLevelAndLogoutReturnsToTheGuest) {
  // SetSysPwd returns 0 on success; this password is the one meant to give level 1.
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();
  struct Case {
    const char* entry;
    int32_t level;
  } cases[] = {{"2468", 1}, {"qelmor5172", 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Login(c.entry);
    EXPECT_FALSE(home->Password);
    EXPECT_FALSE(home->GuestMenu);
    ASSERT_TRUE(home->AdminMenu);
    EXPECT_EQ(home->Dialogs(), std::vector<Core::Ref<Core::Group>>{home->AdminMenu}) << "guest menu and pop-up gone";
    EXPECT_EQ(9u, home->AdminMenu->Tiles().size());
    EXPECT_TRUE(Shown("Job Manager"));
    EXPECT_TRUE(Shown("File browser"));
    EXPECT_EQ(c.level, dev->AccessLevel);
    // CurrPage 1 stands for the administrator menu and 0 for the guest menu throughout these
    // tests.
    EXPECT_EQ(1, dev->CurrPage);
    // No pop-up stays modal after a successful login.
    EXPECT_EQ(nullptr, app->ModalGroup());

    ASSERT_TRUE(TapText("Logout"));
    driver->RunUntilIdle();
    EXPECT_FALSE(home->AdminMenu);
    ASSERT_TRUE(home->GuestMenu);
    EXPECT_EQ(home->Dialogs(), std::vector<Core::Ref<Core::Group>>{home->GuestMenu});
    EXPECT_EQ(0, dev->AccessLevel);
    EXPECT_EQ(0, dev->CurrPage);
  }
}

// A password kept in an earlier form (a settings file of an earlier build)
// logs in, and is kept hashed anew in the current form from then on.
TEST_F(HomeTest, LoginRenewsAPasswordKeptInAnEarlierForm) {
  Start();
  // A stored hash kept in an earlier form; its contents are used as they stand.
  const char* earlier = "$y$j9T$HzS66YnObRr1IJ6pbFCl5.$kU0njSK2zMIrxH6y/i9dcPY1GDmkr2LjS2aSqg3cQB/";  // "1"
  // Written straight into the settings struct, bypassing SetSysPwd, so the stored form stays the
  // earlier one until the login.
  g_strlcpy(setting.system.login_password, earlier, sizeof setting.system.login_password);
  Login("1");
  EXPECT_EQ(1, dev->AccessLevel);
  // After the login the stored value is in the current form, and the same entry still checks true
  // against it.
  EXPECT_TRUE(setting_password_is_current(setting.system.login_password));
  EXPECT_TRUE(dev->CheckSysPwd(u"1"));
}

TEST_F(HomeTest, WrongPasswordIsRefusedAndThePopupStays) {
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();
  Login("2469");
  ASSERT_TRUE(home->Password);
  EXPECT_EQ(home->Password, app->ModalGroup());
  // A refused entry clears the text box and plays sound 1 exactly once, while the pop-up stays
  // modal.
  EXPECT_EQ(u"", home->Password->TextBox->String);
  EXPECT_EQ(1, Sounds(1));
  EXPECT_TRUE(home->GuestMenu);
  EXPECT_EQ(0, dev->AccessLevel);
  EXPECT_EQ(0, dev->CurrPage);
  // Cancel closes it without a login.
  Touch(*home->Password->CancelButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(home->Password);
  EXPECT_EQ(nullptr, app->ModalGroup());
  EXPECT_EQ(0, dev->AccessLevel);
}

TEST_F(HomeTest, LoginTypedOnTheKeypad) {
  ASSERT_EQ(0, dev->SetSysPwd(u"Ab3"));
  Start();
  ASSERT_TRUE(TapText("Login"));
  driver->RunUntilIdle();
  Touch(*home->Password->TextBox);
  driver->RunUntilIdle();
  // Touching the password box opens the keypad as the modal group on top of the pop-up.
  auto keypad = std::dynamic_pointer_cast<Unit::Keypad>(app->ModalGroup());
  ASSERT_TRUE(keypad);
  test::Type(*driver, *keypad, "Ab3");
  // Enter hands the typed text back to the password box; OK then checks it.
  Touch(*keypad->EnterKey);
  driver->RunUntilIdle();
  Touch(*home->Password->OkButton);
  driver->RunUntilIdle();
  EXPECT_TRUE(home->AdminMenu);
  EXPECT_EQ(1, dev->AccessLevel);
}

TEST_F(HomeTest, TilesWhoseScreenIsMissingSayNotAvailable) {
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();
  // Setting every maker to null makes every tile fail to open its screen.
  for (auto& maker : home->Makers) maker = nullptr;  // a program without these screens
  Login("2468");
  for (auto* tile : {"Operation", "Job Manager", "Parameter", "Monitor", "Remote", "Setting", "System",
                     "File browser"}) {
    SCOPED_TRACE(tile);
    // Sound 1 is counted before each tap so that each refusal adds exactly one play.
    int ng = Sounds(1);
    ASSERT_TRUE(TapText(tile));
    driver->RunUntilIdle();
    ASSERT_TRUE(home->ErrorPopup);
    EXPECT_EQ("Error", Core::TextOf(*home->ErrorPopup->Title));
    EXPECT_EQ("Not available.", ErrorText());
    EXPECT_EQ(ng + 1, Sounds(1));
    EXPECT_EQ(home->ErrorPopup, app->ModalGroup());
    // A failed tile leaves CurrPage on the menu's page 1.
    EXPECT_EQ(1, dev->CurrPage);
    CloseError();
    EXPECT_FALSE(home->ErrorPopup);
  }
}

TEST_F(HomeTest, OpenedScreensSetCurrPageAndClosingReturnsToTheMenusPage) {
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();
  FakeScreens fake;
  fake.Install(*home);

  // As guest: monitor and system return to page 0.
  struct GuestCase {
    const char* tile;
    int screen, page;
  } guest[] = {{"Monitor", Home::Monitor, 4}, {"System", Home::System, 5}, {"Operation", Home::OperationWithJob, 2}};
  for (auto& c : guest) {
    SCOPED_TRACE(c.tile);
    ASSERT_TRUE(TapText(c.tile));
    EXPECT_EQ(c.page, dev->CurrPage);
    // OpenScreen returns exactly the group the fake maker made.
    EXPECT_EQ(fake.page[c.screen], home->OpenScreen(Home::Screen(c.screen)));
    fake.Close(c.screen);
    driver->RunUntilIdle();
    EXPECT_EQ(0, dev->CurrPage);
    EXPECT_FALSE(home->OpenScreen(Home::Screen(c.screen)));
    EXPECT_EQ(home->Dialogs(), std::vector<Core::Ref<Core::Group>>{home->GuestMenu});
  }

  Login("2468");
  struct AdminCase {
    const char* tile;
    int screen, page;
  } admin[] = {{"Operation", Home::OperationWithJob, 2}, {"Job Manager", Home::JobManager, 6},
               {"Parameter", Home::Parameters, 7},       {"Monitor", Home::Monitor, 4},
               {"Remote", Home::Remote, 8},              {"Setting", Home::Setting, 9},
               {"System", Home::System, 5},              {"File browser", Home::Browser, 10}};
  for (auto& c : admin) {
    SCOPED_TRACE(c.tile);
    ASSERT_TRUE(TapText(c.tile));
    EXPECT_EQ(c.page, dev->CurrPage);
    // Only the file browser becomes the app's modal group; every other screen opens without
    // modality.
    EXPECT_EQ(c.screen == Home::Browser, app->ModalGroup() == fake.page[c.screen]) << "only the browser is modal";
    fake.Close(c.screen);
    driver->RunUntilIdle();
    // Closing any screen as administrator returns to page 1 and leaves no modal group.
    EXPECT_EQ(1, dev->CurrPage);
    EXPECT_EQ(nullptr, app->ModalGroup());
  }

  // A second tap on Operation opens no second screen; without-job mode opens the other one.
  ASSERT_TRUE(TapText("Operation"));
  // The second tap lands on the open fake page, which covers the tile, so no screen is built.
  ASSERT_TRUE(TapText("Operation"));
  // Three builds: one in the guest table, one in the administrator table, and the tap just above.
  EXPECT_EQ(3, fake.made[Home::OperationWithJob]);  // as guest, in the table, now
  fake.Close(Home::OperationWithJob);
  // Operation mode 1 makes the same tile open the without-job screen, on page 3.
  dev->OnSetOpmode(1);
  ASSERT_TRUE(TapText("Operation"));
  EXPECT_EQ(3, dev->CurrPage);
  EXPECT_EQ(1, fake.made[Home::OperationWithoutJob]);
  fake.Close(Home::OperationWithoutJob);
  // Checked without running the driver, so closing sets CurrPage straight away.
  EXPECT_EQ(1, dev->CurrPage);
}

// An opened screen takes every touch in its area, also where it has no
// control: no tile beneath opens another screen, and a guest gets no login.
TEST_F(HomeTest, AnOpenedScreenTakesTouchesWhereItHasNoControl) {
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();
  FakeScreens fake;
  fake.Install(*home);
  // Taps a grid every 50 pixels from (15, 45) to the display edge, 26 columns by 16 rows or 416
  // taps, then lets all their effects run.
  auto tapEverywhere = [&] {
    for (int32_t y = 45; y < 800; y += 50)
      for (int32_t x = 15; x < 1280; x += 50) driver->Tap({x, y});
    driver->RunUntilIdle();
  };
  // Expects the given screen to be the only one open among all kScreens.
  auto onlyOpen = [&](int screen) {
    for (int t = 0; t < Home::kScreens; t++)
      EXPECT_EQ(t == screen, home->OpenScreen(Home::Screen(t)) != nullptr) << "screen " << t;
  };

  ASSERT_TRUE(TapText("Monitor"));
  tapEverywhere();
  onlyOpen(Home::Monitor);
  // The Login tile lies under the monitor screen, yet no password pop-up appears.
  EXPECT_FALSE(home->Password) << "no login under the screen";
  EXPECT_EQ(4, dev->CurrPage);
  fake.Close(Home::Monitor);
  driver->RunUntilIdle();

  Login("2468");
  struct Case {
    const char* tile;
    int screen, page;
  } cases[] = {{"Operation", Home::OperationWithJob, 2}, {"Job Manager", Home::JobManager, 6},
               {"Parameter", Home::Parameters, 7},       {"Monitor", Home::Monitor, 4},
               {"Remote", Home::Remote, 8},              {"Setting", Home::Setting, 9},
               {"System", Home::System, 5}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.tile);
    ASSERT_TRUE(TapText(c.tile));
    tapEverywhere();
    onlyOpen(c.screen);
    EXPECT_EQ(c.page, dev->CurrPage);
    fake.Close(c.screen);
    driver->RunUntilIdle();
  }
}

// The screens themselves, opened by their tiles: a tap where a screen has no
// control (a box that only shows, a panel, an empty page or margin) reaches
// neither the tile beneath nor anything of the screen.
class RealScreensTest : public HomeTest {
 protected:
  // Makes the GPIO files under the test root and the job folder before loading jobs, so the real
  // screens find both when they open.
  void SetUp() override {
    HomeTest::SetUp();
    test::MakeGpioFiles(dir / "root", true);
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
  }
  // Frees the loaded jobs before the base class tears the fixture down.
  void TearDown() override {
    job_free();
    HomeTest::TearDown();
  }
  // The tile of the menu shown under a point of the screen, or null.
  const Unit::HomeMenu::Tile* TileUnder(Core::Point p) const {
    // Takes the administrator menu when logged in, else the guest menu; the cast gives both
    // branches of the conditional one type.
    const Unit::HomeMenu& menu =
        home->AdminMenu ? static_cast<const Unit::HomeMenu&>(*home->AdminMenu) : *home->GuestMenu;
    // Returns the first tile whose touch area contains the point, by absolute bounds.
    for (auto& t : menu.Tiles())
      if (t.touch->AbsoluteBounds().Contains(p)) return &t;
    return nullptr;
  }
};

TEST_F(RealScreensTest, AScreenTakesTouchesWhereItHasNoControl) {
  // One tool is added for the job's step to refer to by name.
  AddTool("Front door left", "A1B2C3D4", 2, 3201, 0);
  // A job of one fastening step of four screws on that tool.
  ASSERT_EQ(0, dev->JobCreateNew(u"Door"));
  ASSERT_EQ(0, dev->JobLoad(0));
  dev->StepCreateNew(STEP_FASTENING);
  g_strlcpy(get_step(0)->fasten.tool_name, "Front door left", sizeof get_step(0)->fasten.tool_name);
  get_step(0)->fasten.screws = 4;
  ASSERT_EQ(0, dev->JobSave(0));
  dev->JobFree();
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();

  // Opens the saved job through the screen's selector and lets it settle for 200 ms; the fastening
  // panel must show and no dialog about a missing tool may appear.
  auto loadJob = [&](Core::Group& screen) {
    auto& page = static_cast<Page::OperationWithJob&>(screen);
    ASSERT_TRUE(TapText("Open Job"));
    ASSERT_TRUE(page.JobSelector);
    ASSERT_TRUE(TapText("Door"));
    driver->RunFor(200);
    ASSERT_EQ(0, page.Jdx);
    ASSERT_TRUE(page.FasteningPanel->Visible());
    ASSERT_FALSE(page.Dialog1) << "the step's tool is there";
  };
  // Requires the monitor's graph to be shown but not running, which is the empty graph page the
  // case taps on.
  auto emptyGraph = [](Core::Group& screen) {
    auto& monitor = static_cast<Page::Monitor&>(screen);
    ASSERT_TRUE(monitor.Graph->Visible());
    ASSERT_FALSE(monitor.Graph->Running);
  };
  struct Case {
    const char* what;
    bool admin;
    int32_t opmode, currTdx;
    const char* tile;
    Home::Screen screen;
    // A pointer to the Home member that dismisses this screen, called at the end of each case with
    // a null sender.
    void (Home::*close)(Core::Object*);
    std::vector<Core::Point> points;
    std::function<void(Core::Group&)> prepare;
  } cases[] = {
      // The guest's screens first: "Total of step" over Monitor, the torque panel over System.
      {"job-mode operation, a job loaded", false, 0, -1, "Operation", Home::OperationWithJob,
       &Home::DismissOperation, {{665, 390}, {445, 640}}, loadJob},
      {"monitor, empty graph page", false, 0, 0, "Monitor", Home::Monitor, &Home::DismissMonitor, {{400, 350}},
       emptyGraph},
      {"system, device information", false, 0, -1, "System", Home::System, &Home::DismissSystem, {{800, 640}}, {}},
      {"operation without job", false, 1, -1, "Operation", Home::OperationWithoutJob, &Home::DismissOperation,
       {{1000, 650}}, {}},
      // The administrator's: over Parameter and Logout, Operation, File browser, Logout, System.
      {"settings, below the options", true, 0, -1, "Setting", Home::Setting, &Home::DismissSetting,
       {{800, 470}, {1120, 700}}, {}},
      {"job manager, beside the table", true, 0, -1, "Job Manager", Home::JobManager, &Home::DismissJobManager,
       {{15, 400}}, {}},
      {"parameter, no tool", true, 0, -1, "Parameter", Home::Parameters, &Home::DismissParameter, {{1000, 600}}, {}},
      {"remote, beside the outputs", true, 0, -1, "Remote", Home::Remote, &Home::DismissRemote, {{1100, 700}}, {}},
      {"file browser, beside its buttons", true, 0, -1, "File browser", Home::Browser, &Home::DismissBrowser,
       {{800, 720}}, {}},
  };
  // Guest cases come first because the loop logs in once, at the first administrator case, and
  // never logs out.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.admin && !home->AdminMenu) Login("2468");
    dev->OnSetOpmode(c.opmode);
    // Each case sets operation mode and current tool index before opening, since the opened screen
    // depends on both.
    dev->OnSetCurrTdx(c.currTdx);
    auto screen = test::OpenByTile(*driver, *home, c.tile, c.screen);
    ASSERT_TRUE(screen);
    if (c.prepare) c.prepare(*screen);
    driver->RunUntilIdle();
    // Snapshots the app, home and screen so that each tap can be checked against it.
    const auto before = test::ScreenState::Of(*app, *home, *screen);
    for (auto p : c.points) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
      const auto* tile = TileUnder(p);
      // Every point lies over a tile, so a touch leaking through the screen would press that tile.
      ASSERT_TRUE(tile) << "a tile lies beneath";
      // Sound 3 is counted as the tap sound; an unchanged count means no control and no tile was
      // released.
      const int kTap = 3, taps = Sounds(kTap);
      driver->Tap(p);
      driver->RunUntilIdle();
      EXPECT_EQ(taps, Sounds(kTap)) << "no tile released, no control of the screen";
      // A pressed tile would show another frame color than its own.
      EXPECT_EQ(tile->color, Core::ColorOf(*tile->frame)) << "the tile beneath was not pressed";
      for (int t = 0; t < Home::kScreens; t++)
        EXPECT_EQ(t == c.screen, home->OpenScreen(Home::Screen(t)) != nullptr) << "screen " << t;
      EXPECT_FALSE(home->Password) << "no login";
      EXPECT_FALSE(home->ErrorPopup);
      before.ExpectSame(*app, *home, *screen);
    }
    ((*home).*c.close)(nullptr);
    driver->RunUntilIdle();
    ASSERT_FALSE(home->OpenScreen(c.screen));
  }
}

// The file browser of the tile fills the screen under the status bar. Closing
// it makes the program file executable by everyone, its other bits kept;
// without a program file (or with a folder of its name) nothing changes and
// nothing is told.
TEST_F(HomeTest, ClosingTheFileBrowserMakesTheProgramExecutable) {
  ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
  Start();
  Login("2468");
  // The program file's path under the test root, as the browser's close step sees it.
  const std::string program = dir / ("root" BROWSER_PROGRAM_FILE);
  enum Kind { None, File, Folder };
  struct Case {
    const char* what;
    Kind kind;
    mode_t before, after;
  } cases[] = {
      {"owner read-write only", File, 0600, 0711},
      {"group and others read", File, 0644, 0755},
      {"group write, others nothing", File, 0660, 0771},
      {"set-user-ID kept", File, 04640, 04751},
      {"executable already", File, 0755, 0755},
      {"no program file", None, 0, 0},
      {"a folder of its name", Folder, 0700, 0700},
  };
  // Each case expects the mode after closing to be the mode before with 0111 added: 0644 becomes
  // 0755, 04640 becomes 04751, and 0755 stays. A folder keeps 0700.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file, or the empty folder, left by the previous case.
    g_remove(program.c_str());
    if (c.kind == File) MakeFile(BROWSER_PROGRAM_FILE, "program");
    if (c.kind == Folder) g_mkdir_with_parents(program.c_str(), 0755);
    if (c.kind != None) {
      // Sets the mode explicitly, as the modes used when making the file or folder need not give
      // the case's value.
      ASSERT_EQ(0, chmod(program.c_str(), c.before));
    }
    ASSERT_TRUE(TapText("File browser"));
    driver->RunUntilIdle();
    auto b = std::dynamic_pointer_cast<Unit::Browser>(home->OpenScreen(Home::Browser));
    ASSERT_TRUE(b);
    // The browser's background starts at the status bar's bottom edge and reaches the display's
    // lower right corner.
    EXPECT_EQ((Core::Rect{0, app->StatusBar->Bounds().y2, 1280, 800}), b->Background->AbsoluteBounds());
    Touch(*b->OkButton);  // "Close"
    driver->RunUntilIdle();
    EXPECT_FALSE(home->OpenScreen(Home::Browser));
    EXPECT_FALSE(home->ErrorPopup);
    EXPECT_EQ(1, dev->CurrPage);
    struct stat st;
    if (c.kind == None) {
      // lstat counts any entry of that name, even a link that points nowhere.
      EXPECT_NE(0, lstat(program.c_str(), &st)) << "none was made";
      continue;
    }
    ASSERT_EQ(0, stat(program.c_str(), &st));
    // Masks with 07777 so only permission and set-ID bits are compared, not the file-type bits.
    EXPECT_EQ(c.after, st.st_mode & 07777);
  }
}

TEST_F(HomeTest, OperationWarnsWhenTheLogGoesToAMissingMicroSd) {
  Start();
  FakeScreens fake;
  fake.Install(*home);
  // Log path 1 is the MicroSD location, as the expected warning text states.
  dev->OnSetLogPath(1);
  ASSERT_TRUE(TapText("Operation"));
  driver->RunUntilIdle();
  // The operation screen opens on page 2 and the warning shows above it.
  EXPECT_EQ(2, dev->CurrPage);
  ASSERT_TRUE(home->ErrorPopup);
  EXPECT_EQ("Warning", Core::TextOf(*home->ErrorPopup->Title));
  EXPECT_EQ("The log store location is set to MicroSD,\nbut MicroSD does not exist.", ErrorText());
  CloseError();
  fake.Close(Home::OperationWithJob);

  // Creating this device file under the test root makes the card count as present, so no warning
  // follows.
  MakeFile("/dev/mmcblk1p1");
  ASSERT_TRUE(TapText("Operation"));
  driver->RunUntilIdle();
  EXPECT_FALSE(home->ErrorPopup);
}

using HomeTiles = test::HomeTiles;

// The file manager: the browser on internal storage, day logs open in the log viewer.
bool IsFileManager(Core::Group& g) {
  // Matches the browser only when it is in manager mode, rooted at ./files and given a maker for
  // the log viewer.
  auto* b = dynamic_cast<Unit::Browser*>(&g);
  return b && b->ManagerMode && b->Root == u"./files" && b->MakeLogViewer;
}

TEST_F(HomeTiles, EveryTileOpensItsScreen) {
  using test::Is;
  // Each row gives the tile, the operation mode to set, the screen expected, a check of the opened
  // group's kind and the dismiss member.
  ExpectEveryTileOpensItsScreen({
      {"Operation", 0, Home::OperationWithJob, Is<Page::OperationWithJob>, &Home::DismissOperation},
      {"Operation", 1, Home::OperationWithoutJob, Is<Page::OperationWithoutJob>, &Home::DismissOperation},
      {"Job Manager", 0, Home::JobManager, Is<Page::JobManager>, &Home::DismissJobManager},
      {"Parameter", 0, Home::Parameters, Is<Page::Parameters>, &Home::DismissParameter},
      {"Monitor", 0, Home::Monitor, Is<Page::Monitor>, &Home::DismissMonitor},
      {"Remote", 0, Home::Remote, Is<Page::Remote>, &Home::DismissRemote},
      {"Setting", 0, Home::Setting, Is<Page::Setting>, &Home::DismissSetting},
      {"System", 0, Home::System, Is<Page::System>, &Home::DismissSystem},
      {"File browser", 0, Home::Browser, IsFileManager, &Home::DismissBrowser},
  });
}

// ---- boot actions ------------------------------------------------------------

class BootTest : public HomeTest {
 protected:
  // Sets the Wi-Fi stub and the automatic-start setting before Start, as both are read at boot;
  // the fake makers are installed afterwards on the home that Start made.
  void StartWith(bool wifi, bool autoStart) {
    stubs().wifi = wifi;
    dev->OnSetAutoStartJobOnBoot(autoStart);
    Start();
    fake.Install(*home);
    // Reports the internal figure for the internal mount path and the SD figure for any other
    // path.
    home->UsedPercent = [this](const Core::String& path) { return path == u"/media/mmcblk3p2" ? internal : sd; };
    // Records the name of each device and drive event as it fires; the handlers are kept in
    // listeners so they stay alive.
    for (auto* ev : {&dev->UpdateDevsEvent, &dev->DrvsUpdateEvent}) {
      auto h = Core::New<Core::SystemEventHandler>();
      std::string name = ev == &dev->UpdateDevsEvent ? "devices" : "drives";
      h->OnEvent = Core::Slot::Function([this, name](Core::Object*) { fired.push_back(name); });
      h->SetEvent(*ev);
      listeners.push_back(h);
    }
  }
  // Triggers the init-done event and lets the driver deliver it.
  void InitDone() {
    dev->TriggerEwInitDone();
    driver->Pass();
  }
  void Scan(uint8_t state) {
    dev->TriggerWlanScanEvent(state);
    driver->Pass();
  }
  // An automatic start shows up as a build of the with-job operation screen.
  int AutoStarts() { return fake.made[Home::OperationWithJob]; }

  FakeScreens fake;
  // Storage use in percent returned by UsedPercent; 50 stays below the warning threshold.
  int32_t internal = 50, sd = 50;
  std::vector<std::string> fired;
  std::vector<Core::Ref<Core::SystemEventHandler>> listeners;
};

TEST_F(BootTest, WithoutWifiEverythingRunsAtInitDoneOnce) {
  StartWith(false, true);
  // Set after Start, so only the storage check made at init done sees 95.
  internal = 95;
  EXPECT_EQ(0, stubs().netInits);
  InitDone();
  EXPECT_EQ(1, stubs().netInits);
  EXPECT_EQ(1, AutoStarts());
  EXPECT_EQ(2, dev->CurrPage);
  EXPECT_EQ("Low disk space !!!\n\nInternal storage 95%%\n", ErrorText());
  EXPECT_TRUE(home->BootDone);
  driver->Pass();
  // The device and drive events fire after init done, devices first, once the driver has passed
  // again.
  EXPECT_EQ(fired, (std::vector<std::string>{"devices", "drives"}));

  CloseError();
  fake.Close(Home::OperationWithJob);
  // A second init done repeats none of the boot actions: no network init, no start, no warning, no
  // new events.
  InitDone();
  driver->RunFor(100);
  EXPECT_EQ(1, stubs().netInits);
  EXPECT_EQ(1, AutoStarts());
  EXPECT_FALSE(home->ErrorPopup);
  EXPECT_EQ(2u, fired.size());
}

TEST_F(BootTest, WithWifiTheRestWaitsForTheScan) {
  StartWith(true, true);
  internal = 95;
  InitDone();
  EXPECT_EQ(1, stubs().netInits);
  // With Wi-Fi, init done only starts the network; the start, the warning and BootDone wait for
  // the scan.
  EXPECT_EQ(0, AutoStarts());
  EXPECT_FALSE(home->ErrorPopup);
  EXPECT_FALSE(home->BootDone);

  Scan(1);
  ASSERT_TRUE(home->Scanning);
  EXPECT_EQ(home->Scanning, app->ModalGroup());
  // The scanning pop-up stays for 5000 ms, well inside the timeout, while no end event has come.
  driver->RunFor(5000);
  EXPECT_TRUE(home->Scanning);
  Scan(0);
  driver->RunUntilIdle();
  EXPECT_FALSE(home->Scanning);
  EXPECT_FALSE(home->ScanningTimer->Enabled());
  EXPECT_EQ(1, AutoStarts());
  EXPECT_EQ("Low disk space !!!\n\nInternal storage 95%%\n", ErrorText());
  CloseError();

  // A later scan shows the pop-up again, but neither the warning nor the start.
  Scan(1);
  EXPECT_TRUE(home->Scanning);
  Scan(0);
  driver->RunUntilIdle();
  EXPECT_FALSE(home->Scanning);
  EXPECT_EQ(1, AutoStarts());
  EXPECT_FALSE(home->ErrorPopup);
}

TEST_F(BootTest, ScanWithoutEndTimesOutAfter20s) {
  StartWith(true, true);
  internal = 95;
  InitDone();
  Scan(1);
  // One millisecond before the timeout the pop-up still shows and nothing has started.
  driver->RunFor(Home::kScanTimeoutMs - 1);
  EXPECT_TRUE(home->Scanning);
  EXPECT_EQ(0, AutoStarts());
  driver->RunFor(1);
  driver->RunUntilIdle();
  EXPECT_FALSE(home->Scanning);
  // At the timeout the automatic start runs, followed by a "Scanning failed." error instead of the
  // storage warning.
  EXPECT_EQ(1, AutoStarts());
  EXPECT_EQ("Scanning failed.", ErrorText());
  EXPECT_EQ("Error", Core::TextOf(*home->ErrorPopup->Title));
  CloseError();
  // The storage warning follows only when a scan-finished event still comes.
  driver->RunFor(30000);
  EXPECT_FALSE(home->ErrorPopup);
  // A late scan end shows the storage warning but starts nothing again.
  Scan(0);
  EXPECT_EQ("Low disk space !!!\n\nInternal storage 95%%\n", ErrorText());
  EXPECT_EQ(1, AutoStarts());
}

TEST_F(BootTest, AScanEndWithoutAStartStillEndsTheWait) {
  // A fixed channel: the access point starts without a channel scan.
  StartWith(true, true);
  InitDone();
  // A scan end with no scan start still ends the wait: the automatic start runs and boot
  // completes.
  Scan(0);
  EXPECT_EQ(1, AutoStarts());
  EXPECT_TRUE(home->BootDone);
}

TEST_F(BootTest, NoAutomaticStartUnlessTheSettingAsks) {
  StartWith(false, false);
  InitDone();
  EXPECT_EQ(0, AutoStarts());
  EXPECT_EQ(0, dev->CurrPage);
  // Boot completes even when the setting asks for no automatic start.
  EXPECT_TRUE(home->BootDone);
}

TEST_F(BootTest, StorageWarningAbove89Percent) {
  struct Case {
    int32_t internal;
    bool sdPresent;
    int32_t sd;
    const char* text;  // null: no warning
  } cases[] = {
      {89, false, 0, nullptr},
      {90, false, 0, "Low disk space !!!\n\nInternal storage 90%%\n"},
      {50, true, 95, "Low disk space !!!\n\nmicro sd storage 95%%\n"},
      {91, true, 92, "Low disk space !!!\n\nInternal storage 91%%\nmicro sd storage 92%%\n"},
      {50, false, 99, nullptr},
      {89, true, 89, nullptr},
  };
  StartWith(false, false);
  for (auto& c : cases) {
    SCOPED_TRACE(c.internal);
    internal = c.internal;
    sd = c.sd;
    // The card counts as present only while this device file exists under the test root.
    std::string card = dir / "root/dev/mmcblk1p1";
    if (c.sdPresent) MakeFile("/dev/mmcblk1p1");
    else unlink(card.c_str());
    // Called directly, without init done, to check the threshold alone.
    home->StorageWarning();
    driver->RunUntilIdle();
    EXPECT_EQ(c.text ? c.text : "(none)", ErrorText());
    if (c.text) {
      EXPECT_EQ("Warning", Core::TextOf(*home->ErrorPopup->Title));
      CloseError();
    }
  }
}

TEST_F(BootTest, SafetyInputsAreAppliedAtInitDone) {
  setting.io.input[3] = 16;  // emergency lock, on
  setting.io.input[5] = 15;  // tool alarm reset, off
  MakeFile("/sys/class/gpio/gpio111/value", "1\n");
  MakeFile("/sys/class/gpio/gpio105/value", "0\n");
  // The input files and settings are in place before Start, yet the lock is only applied when init
  // done arrives.
  StartWith(false, false);
  EXPECT_FALSE(dev->EmergencyLock);
  InitDone();
  EXPECT_TRUE(dev->EmergencyLock);
  EXPECT_FALSE(dev->AlarmReset);
}

}  // namespace

// The top-down tool box opened by a wipe down from the status bar over each
// screen the home menus open, as the operator does it: two toolsim tools
// registered and connected, the program's root object on the real device
// object. The box opens over the screen, closes back onto it, and a tool
// chosen in it becomes the current tool of that screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/unit/select_tools_item.hpp"
#include "native/job.h"
#include "tests/gui/screen_state.hpp"
#include "tests/integration/gui_tools_env.hpp"

namespace tools_env {

class BoxOverScreens : public GuiToolsEnv {
 protected:
  // A screen of the administrator menu, in a mode; those of the guest menu
  // ("Operation", "Monitor", "System") are tried as guest first.
  struct Case {
    const char* what;
    int32_t opmode;
    const char* tile;
    Page::Home::Screen screen;
    void (Page::Home::*close)(Core::Object*);
    // False: the screen is modal, so the wipe reaches nothing beneath it.
    bool opens = true;
    // Runs on the opened screen before the wipe; then after the second tool was chosen.
    std::function<void(Core::Group&)> prepare = nullptr, chosen = nullptr;
  };
  // Every screen the home menus open; parameters is the parameter screen's
  // case with this program's checks.
  static std::vector<Case> EveryScreen(const Case& parameters) {
    using Page::Home;
    return {
        {"job-mode operation", 0, "Operation", Home::OperationWithJob, &Home::DismissOperation},
        {"operation without job", 1, "Operation", Home::OperationWithoutJob, &Home::DismissOperation},
        {"job manager", 0, "Job Manager", Home::JobManager, &Home::DismissJobManager},
        parameters,
        {"monitor", 0, "Monitor", Home::Monitor, &Home::DismissMonitor},
        {"remote", 0, "Remote", Home::Remote, &Home::DismissRemote},
        {"setting", 0, "Setting", Home::Setting, &Home::DismissSetting},
        {"system", 0, "System", Home::System, &Home::DismissSystem},
        {"file browser, modal", 0, "File browser", Home::Browser, &Home::DismissBrowser, false},
    };
  }

  void TearDown() override {
    home.reset();
    job_free();
    GuiToolsEnv::TearDown();
  }
  // Tools K1 and K2 (type 2) of the profile registered and connected, then
  // the root object with its home screen as a guest; before runs just before
  // the root object is made.
  void Start(toolsim::Profile profile, const std::function<void()>& before = nullptr) {
    setting = dft_setting;
    test::MakeGpioFiles(dir / "root");
    MakeOutputFiles();
    g_mkdir_with_parents("files/setting", 0755);
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    AddTool("K1", 2, 1500, "", profile);
    AddTool("K2", 2, 1500, "", profile);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    StartAppWithDriver();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->nativeServices.netInit = [] { return 0; };
    ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
    if (before) before();
    home = app->Home;
    driver->RunUntilIdle();
  }
  void Tap(const Core::View& v) {
    GuiToolsEnv::Tap(v);
    driver->RunUntilIdle();
  }
  void WipeDownFromTheStatusBar() {
    driver->Drag({640, 10}, {640, 300});
    driver->RunUntilIdle();
  }
  Core::Ref<Page::TopDownBox> Box() const { return std::dynamic_pointer_cast<Page::TopDownBox>(app->TopDownBox()); }
  // Taps a tool's row in the box on its name.
  void ChooseTool(Page::TopDownBox& box, int32_t tdx) {
    auto row = box.ToolList->ViewForItem(tdx);
    ASSERT_TRUE(row);
    Core::Rect r = row->AbsoluteBounds();
    using Item = Unit::SelectToolsItem;
    driver->Tap({r.x1 + (Item::kColX[Item::Name] + Item::kColX[Item::Serial]) / 2, (r.y1 + r.y2) / 2});
    driver->RunUntilIdle();
  }
  void Login() {
    ASSERT_TRUE(driver->TapText("Login"));
    driver->RunUntilIdle();
    ASSERT_TRUE(home->Password);
    home->Password->TextBox->OnSetString(u"2468");
    Tap(*home->Password->OkButton);
    ASSERT_TRUE(home->AdminMenu);
  }

  void Run(const std::vector<Case>& cases) {
    for (bool admin : {false, true}) {
      if (admin) {
        ASSERT_NO_FATAL_FAILURE(Login());
      }
      for (auto& c : cases) {
        std::string tile = c.tile;
        if (!admin && tile != "Operation" && tile != "Monitor" && tile != "System") continue;
        SCOPED_TRACE(testing::Message() << c.what << (admin ? "" : " as guest"));
        ASSERT_NO_FATAL_FAILURE(RunCase(c));
      }
    }
  }
  void RunCase(const Case& c) {
    auto dev = Application::Device();
    dev->OnSetOpmode(c.opmode);
    dev->OnSetCurrTdx(0);
    auto screen = test::OpenByTile(*driver, *home, c.tile, c.screen);
    ASSERT_TRUE(screen);
    if (c.prepare) c.prepare(*screen);
    driver->RunUntilIdle();
    const auto before = test::ScreenState::Of(*app, *home, *screen);
    // Back on the same screen as it was.
    auto same = [&](const char* after) {
      SCOPED_TRACE(after);
      EXPECT_FALSE(Box());
      EXPECT_EQ(screen, home->OpenScreen(c.screen));
      before.ExpectSame(*app, *home, *screen);
    };

    WipeDownFromTheStatusBar();
    auto box = Box();
    if (!c.opens) {
      same("the wipe over a modal screen");
      EXPECT_EQ(0, dev->OnGetCurrTdx());
    } else if (!box) {
      ADD_FAILURE() << "the wipe opened no box";
    } else {
      EXPECT_EQ(box, app->ModalGroup());
      EXPECT_EQ(screen, home->OpenScreen(c.screen));
      // An upward wipe on the box closes it and chooses nothing.
      auto row = box->ToolList->ViewForItem(0);
      ASSERT_TRUE(row);
      Core::Rect r = row->AbsoluteBounds();
      driver->Drag({400, r.y1 + 20}, {400, r.y1 - 200});
      driver->RunUntilIdle();
      same("the box wiped away");
      EXPECT_EQ(0, dev->OnGetCurrTdx());

      WipeDownFromTheStatusBar();
      box = Box();
      ASSERT_TRUE(box) << "the wipe opened no box the second time";
      sim.ClearAccesses(2);
      ASSERT_NO_FATAL_FAILURE(ChooseTool(*box, 1));
      box.reset();
      EXPECT_EQ(1, dev->OnGetCurrTdx());
      same("the second tool chosen");
      if (c.chosen) c.chosen(*screen);
    }
    ((*home).*c.close)(nullptr);
    driver->RunUntilIdle();
    ASSERT_FALSE(home->OpenScreen(c.screen));
  }

  Core::Ref<Page::Home> home;
};

}  // namespace tools_env

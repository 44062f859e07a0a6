// The root object on a virtual clock: discovery scans, the delayed drive
// refresh, the tool network pop-up and the top-down box.
#include "gui/application/application.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui/application/carriers.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "kit/core/string.hpp"
#include "kit/resources/bitmap.hpp"
#include "kit/testing/driver.hpp"
#include "native/debug.h"
#include "native/disco.h"
#include "native/ew_driver.h"
#include "tests/support/support.hpp"
#include "tests/support/views.hpp"

namespace {

// Journal shared by the test root's overrides, the device hooks and the event listeners; SetUp
// clears it so each test checks only what its own steps add.
std::vector<std::string> journal;

// A root whose pop-ups are plain groups, so that opening and closing show.
class TestRoot : public Application::Application {
 public:
  // Each mode passed to CreateNetConfig, in order, so a second entry means a second pop-up was
  // built.
  std::vector<int32_t> openedModes;
  // Counts calls of CreateTopDownBox, so a wipe that opens nothing leaves it unchanged.
  int boxes = 0;
  // Handed back as the third member of the pop-up; the confirm test passes this object to
  // NetConfigHandler to send, and any other object to cancel.
  Core::Ref<Core::Object> confirm = Core::New<Core::Object>();

 protected:
  Core::Ref<Core::Group> CreateTopDownBox() override {
    boxes++;
    return Core::New<Core::Group>();
  }
  NetConfigPopup CreateNetConfig(int32_t mode) override {
    openedModes.push_back(mode);
    return {Core::New<Core::Group>(), Core::New<Core::Group>(), confirm};
  }
  void NetConfigCopyToNative(Core::Group* page) override {
    // Records whether the page handed over is the one currently open as NetConfigPage.
    journal.push_back(page == NetConfigPage().get() ? "sent" : "sent from another page");
  }
};

// A root of a program without the network page.
class NoNetworkRoot : public Application::Application {
 protected:
  // An empty pop-up, for which OpenNetConfig opens nothing.
  NetConfigPopup CreateNetConfig(int32_t) override { return {}; }
};

class RootObject : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    // The drive test points QTD_ROOT at its temporary root; unsetting it here and in TearDown
    // keeps that value from reaching another test.
    unsetenv("QTD_ROOT");
    Debug_Init();
    // Virtual time starting at 0, so the tests' times count from set-up.
    Core::Clock::UseVirtual(true, 0);
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
    dev = Application::Device();
    // The native sound and barcode-reopen services are replaced by journal entries; the reopen
    // reports 0.
    dev->nativeServices.sound = [](int n) { journal.push_back("sound " + std::to_string(n)); };
    dev->nativeServices.barcodeRefreshDev = [] {
      journal.push_back("barcode reader reopened");
      return 0;
    };
  }
  void TearDown() override {
    // The root is released before the device runtime it uses is ended.
    root.reset();
    test::EndDeviceRuntime();
    // Making a root installs an image loader, so it is removed for the next test.
    Resources::SetImageLoader(nullptr);
    unsetenv("QTD_ROOT");
  }
  template <class T = Application::Application>
  Core::Ref<T> MakeRoot() {
    auto r = Core::New<T>();
    // The stub logs its keep-alive argument; tests not about scanning replace it with a silent one
    // so the journal holds only their own events.
    r->discoScan = [](int keepAlive) {
      journal.push_back("scan " + std::to_string(keepAlive));
      return 0;
    };
    root = r;
    return r;
  }
  // Runs the clock forward in 1 ms passes, draining the event queue as the
  // main loop does.
  void Run(int64_t ms) {
    // Each pass advances 1 ms, then handles driver messages, timers and signals in that order; a
    // message pushed before Run(1) is therefore delivered in that pass.
    for (int64_t i = 0; i < ms; i++) {
      Core::Clock::Advance(1);
      EwDriver_ProcessData();
      Core::ProcessTimers();
      Core::ProcessSignals();
    }
  }
  // The dialogs presented over the home screen.
  static std::vector<Core::Ref<Core::Group>> Popups(const Core::Ref<Application::Application>& app) {
    auto d = app->Dialogs();
    // Home is always among the dialogs; with it removed, an empty result means nothing is
    // presented over it.
    d.erase(std::remove(d.begin(), d.end(), std::static_pointer_cast<Core::Group>(app->Home)), d.end());
    return d;
  }
  int Count(const std::string& what) { return (int)std::count(journal.begin(), journal.end(), what); }
  void Listen(const Core::Ref<Core::SystemEvent>& ev, std::function<std::string()> say) {
    auto h = Core::New<Core::SystemEventHandler>();
    // say runs when the event fires, so the text shows the state at that moment, such as the drive
    // count.
    h->OnEvent = Core::Slot::Function([say](Core::Object*) { journal.push_back(say()); });
    h->SetEvent(ev);
    // Kept in the fixture so the handlers stay alive for the whole test.
    handlers.push_back(h);
  }

  test::TempDir dir;
  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<Application::Application> root;
  std::vector<Core::Ref<Core::SystemEventHandler>> handlers;
};

TEST_F(RootObject, DiscoveryScanAfter100MsThenEvery3s) {
  auto app = MakeRoot();
  // The first scan falls at t = 100, then every 3000 ms: 3100, 6100, 9100; Run(6000) from 3100
  // ends at 9100, giving four.
  Run(99);
  EXPECT_EQ(Count("scan 1"), 0);
  Run(1);
  EXPECT_EQ(Count("scan 1"), 1);  // t = 100
  Run(2999);
  EXPECT_EQ(Count("scan 1"), 1);
  Run(1);
  EXPECT_EQ(Count("scan 1"), 2);  // t = 3100
  Run(6000);
  EXPECT_EQ(Count("scan 1"), 4);  // t = 6100, 9100
  EXPECT_EQ(journal.size(), 4u) << "every scan runs the keep-alive counting";
}

TEST_F(RootObject, TheScanIsDiscoverysOwn) {
  // The default scan is the native discovery request; MakeRoot replaces it in every test.
  EXPECT_EQ(Core::New<Application::Application>()->discoScan, &Disco_Send_ScanReq);
}

TEST_F(RootObject, StorageEventsLeadToOneDriveRefresh3sAfterTheFirst) {
  // A fake root with one medium folder and its device node, so the refresh finds exactly one
  // drive.
  g_mkdir_with_parents((dir / "root/media/sda1").c_str(), 0755);
  g_mkdir_with_parents((dir / "root/dev").c_str(), 0755);
  test::WriteFile(dir / "root/dev/sda1", "");
  setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  auto app = MakeRoot();
  // Silent scans, so the journal holds only the refresh.
  app->discoScan = [](int) { return 0; };
  Listen(dev->DrvUpdateNotifierEvent, [this] { return "drives " + std::to_string(dev->GetDrvsLen()); });
  Listen(dev->UpdateDevsEvent, [] { return std::string("devices"); });

  // Delivered at t = 1; the second event, delivered at t = 1002, does not move the refresh, which
  // falls at t = 3001 (1 + 1000 + 1999 = 3000 is still empty).
  EwDriver_PushMsgQ_UpdateDrvs();
  Run(1);  // delivered by the next pass
  Run(1000);
  EwDriver_PushMsgQ_UpdateDrvs();
  Run(1999);
  EXPECT_EQ(journal, std::vector<std::string>{});
  Run(1);  // 3000 ms after the first was delivered
  // The barcode reader is reopened before the drive notice, and the device notice comes last.
  EXPECT_EQ(journal, (std::vector<std::string>{"barcode reader reopened", "drives 1", "devices"}));
  Run(6000);
  EXPECT_EQ(journal.size(), 3u);

  // The next storage change starts the delay anew.
  EwDriver_PushMsgQ_UpdateDrvs();
  // Pushed at t = 9001 and delivered at 9002; at 12001 it has not fired, at 12002 it has.
  Run(3000);
  EXPECT_EQ(Count("devices"), 1);
  Run(1);
  EXPECT_EQ(Count("devices"), 2);
}

TEST_F(RootObject, ToolOnTheUsbLinkOpensOneNetworkPopupUntilItLeaves) {
  auto app = MakeRoot<TestRoot>();
  app->discoScan = [](int) { return 0; };

  // A link message with 1 and 20 opens the pop-up with mode 20; one with 0 and 0 closes it.
  EwDriver_PushMsgQ_TTY(1, 20);
  Run(1);
  auto page = app->NetConfigPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(app->openedModes, std::vector<int32_t>{20});
  auto dialogs = Popups(app);  // the scrim, then the page above it
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1], page);
  // The page above the scrim takes modal input.
  EXPECT_EQ(app->ModalGroup(), page);

  // A second arrival while it is open opens nothing.
  EwDriver_PushMsgQ_TTY(1, 5);
  // Ignored while the page is open: mode 5 is never recorded.
  Run(1);
  EXPECT_EQ(app->openedModes, std::vector<int32_t>{20});
  EXPECT_EQ(Popups(app).size(), 2u);

  // The tool leaves: closed without sending anything.
  EwDriver_PushMsgQ_TTY(0, 0);
  Run(1);
  EXPECT_EQ(app->NetConfigPage(), nullptr);
  EXPECT_TRUE(Popups(app).empty());
  EXPECT_EQ(app->ModalGroup(), nullptr);
  // Only the opening's sound 2 is logged: leaving plays no sound 3 and sends nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 2"}));
}

TEST_F(RootObject, ConfirmSendsTheSettingsCancelDoesNot) {
  auto app = MakeRoot<TestRoot>();
  app->discoScan = [](int) { return 0; };

  // Opened directly, without a link message.
  app->OpenNetConfig(3);
  auto other = Core::New<Core::Object>();
  app->NetConfigHandler(other.get());  // cancel
  EXPECT_EQ(app->NetConfigPage(), nullptr);
  app->OpenNetConfig(3);
  app->NetConfigHandler(app->confirm.get());
  EXPECT_EQ(app->NetConfigPage(), nullptr);
  EXPECT_TRUE(Popups(app).empty());
  // Each opening plays sound 2 and each handler call sound 3; "sent" follows only the confirm
  // object.
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 2", "sound 3", "sound 2", "sound 3", "sent"}));
  EXPECT_EQ(app->openedModes, (std::vector<int32_t>{3, 3}));
}

TEST_F(RootObject, DownwardWipeOnTheTopStripOpensOneModalTopDownBox) {
  auto app = MakeRoot<TestRoot>();
  app->discoScan = [](int) { return 0; };
  // The test driver feeds touches to the root from the current virtual time.
  Core::TestDriver ui(app, Core::Clock::Now());

  // Below the strip, or upwards: nothing.
  ui.Drag({640, 60}, {640, 300});
  ui.Drag({640, 45}, {640, 0});
  ui.RunUntilIdle();
  EXPECT_EQ(app->boxes, 0);

  ui.Drag({640, 10}, {640, 300});
  ui.RunUntilIdle();
  auto box = app->TopDownBox();
  ASSERT_NE(box, nullptr);
  // Unlike the network page, the box has no scrim: it is the only pop-up.
  EXPECT_EQ(Popups(app), std::vector<Core::Ref<Core::Group>>{box});
  EXPECT_EQ(app->ModalGroup(), box);

  // A second wipe opens no second box.
  ui.Drag({640, 10}, {640, 300});
  ui.RunUntilIdle();
  EXPECT_EQ(app->boxes, 1);

  // A null sender closes the box, as its close slot does.
  app->OnTop(nullptr);  // the box's close slot
  ui.RunUntilIdle();
  EXPECT_EQ(app->TopDownBox(), nullptr);
  EXPECT_TRUE(Popups(app).empty());
  EXPECT_EQ(app->ModalGroup(), nullptr);
  // A wipe from y = 0 at another x opens a new box, the second built.
  ui.Drag({300, 0}, {300, 200});
  ui.RunUntilIdle();
  EXPECT_EQ(app->boxes, 2);
}

TEST_F(RootObject, WithoutTheNetworkPageNothingOpensOnTheLink) {
  auto bare = MakeRoot<NoNetworkRoot>();
  // The empty pop-up leaves no page and no dialog.
  bare->OpenNetConfig(1);
  EXPECT_EQ(bare->NetConfigPage(), nullptr);
  EXPECT_TRUE(Popups(bare).empty());
}

TEST_F(RootObject, StartsWithTheStatusBarAndTheHomeScreen) {
  auto app = MakeRoot();
  ASSERT_NE(app->StatusBar, nullptr);
  EXPECT_EQ(app->StatusBar->Owner(), app.get());
  // The status bar is owned by the root and fills the top 1280×40 strip.
  EXPECT_EQ(app->StatusBar->Bounds(), (Core::Rect{0, 0, 1280, 40}));
  EXPECT_EQ(app->Dialogs(), std::vector<Core::Ref<Core::Group>>{app->Home});
  // The top-down box is the real one, its close slot the root's.
  app->OnBottom(nullptr);
  auto box = std::dynamic_pointer_cast<Page::TopDownBox>(app->TopDownBox());
  ASSERT_NE(box, nullptr);
  // Signalling the box's own close slot closes it through the root.
  Core::signal(box->OnClose, box.get());
  EXPECT_EQ(app->TopDownBox(), nullptr);
}

TEST_F(RootObject, ExternalPicturesLoadThroughTheDeviceLayer) {
  // Cleared before the root is made, so the check shows the root installs the loader.
  Resources::SetImageLoader(nullptr);
  MakeRoot();
  EXPECT_TRUE(Resources::HasImageLoader());
}

}  // namespace

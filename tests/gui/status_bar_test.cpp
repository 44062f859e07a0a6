// The status bar over the home screen: tool icons and count from the tool
// table, the current tool, the device icons and the tray's blinking.
#include "gui/page/operation/status_bar.hpp"

#include <regex>

#include "tests/gui/screens_fixture.hpp"
#include "tests/support/regtools.hpp"

namespace {

using Graphics::Hex;
using test::stubs;

// Adds two readers over the screens fixture: the application's status bar and the frame numbers of
// whichever icons in a row are visible.
class StatusBarTest : public test::ScreensFixture {
 protected:
  Page::StatusBar& Bar() { return *app->StatusBar; }
  // Hidden slots are skipped, so the vector holds only shown icons in array order, and an
  // all-hidden row gives an empty vector.
  std::vector<int> VisibleFrames(const std::array<Core::Ref<Views::Image>, 8>& icons) {
    std::vector<int> out;
    for (auto& i : icons)
      if (i->Visible()) out.push_back(i->GetFrameNumber());
    return out;
  }
};

TEST_F(StatusBarTest, PlaceholderUntilInitDoneThenTheRegisteredTools) {
  // Eight tools with last argument 3 for the first four and 4 for the rest; only the first four
  // count, which gives "(4/8)".
  for (int i = 0; i < 8; i++) AddTool(("T" + std::to_string(i)).c_str(), "S", 2, 100, i < 4 ? 3 : 4);
  Start();
  EXPECT_EQ("(4/8)", Core::TextOf(*Bar().CountText));
  // Before init is done, every icon shows frame 3 in the grey placeholder tint, whatever the
  // tool's state.
  EXPECT_EQ(std::vector<int>(8, 3), VisibleFrames(Bar().ToolIcons));
  for (auto& i : Bar().ToolIcons) EXPECT_EQ(Hex(0xB0B0B0), i->GetColor());

  // The init-done signal plus one pass switches each tint to its tool's state, green for the first
  // four and red for the rest, while the count stays the same.
  dev->TriggerEwInitDone();
  driver->Pass();
  EXPECT_EQ("(4/8)", Core::TextOf(*Bar().CountText));
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(i < 4 ? Graphics::RGBA(25, 178, 48) : Graphics::RGBA(224, 0, 0), Bar().ToolIcons[i]->GetColor()) << i;
}

TEST_F(StatusBarTest, IconTintFrameAndCountFollowEachToolUpdate) {
  struct Case {
    uint8_t type;
    uint32_t state;
    Graphics::Color tint;
    int frame;
  } cases[] = {
      {1, 0, Graphics::RGBA(176, 176, 176), 73}, {2, 1, Graphics::RGBA(250, 104, 0), 3},
      {3, 2, Graphics::RGBA(176, 176, 176), 3},  {4, 3, Graphics::RGBA(25, 178, 48), 73},
      {5, 4, Graphics::RGBA(224, 0, 0), 3},      {6, 5, Graphics::RGBA(224, 0, 0), 73},
      {7, 9, Graphics::RGBA(176, 176, 176), 255},
  };
  // One tool per case, seven in all, so the eighth icon slot must stay hidden.
  for (auto& c : cases) AddTool("T", "S", c.type, 1, 0);
  Start();
  for (size_t i = 0; i < std::size(cases); i++) {
    // Each state is written to the tool table and then announced, and the single pass below
    // applies all seven updates at once.
    SetState((int)i, cases[i].state);
    dev->UpdateRegtools((int32_t)i, (int32_t)cases[i].state);
  }
  driver->Pass();
  for (size_t i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Bar().ToolIcons[i]->Visible());
    EXPECT_EQ(cases[i].tint, Bar().ToolIcons[i]->GetColor());
    EXPECT_EQ(cases[i].frame, Bar().ToolIcons[i]->GetFrameNumber());
  }
  EXPECT_FALSE(Bar().ToolIcons[7]->Visible());
  // Seven tools, with only the fourth case at state 3, give one counted out of seven.
  EXPECT_EQ("(1/7)", Core::TextOf(*Bar().CountText)) << "only state 3 counts";
  // The count sits right of the last icon shown.
  EXPECT_EQ(Bar().ToolIcons[6]->Bounds().x2, Bar().CountText->Bounds().x1);

  // The tool table emptied: no icon, "(0/0)" at the start.
  test::EmptyRegTools();
  // After the table is emptied, one update hides every icon, and the count moves to where the
  // first icon starts.
  dev->UpdateRegtools(0, 0);
  driver->Pass();
  EXPECT_TRUE(VisibleFrames(Bar().ToolIcons).empty());
  EXPECT_EQ("(0/0)", Core::TextOf(*Bar().CountText));
  EXPECT_EQ(Bar().ToolIcons[0]->Bounds().x1, Bar().CountText->Bounds().x1);
}

TEST_F(StatusBarTest, CurrentToolNameOrUnselected) {
  AddTool("Left door", "S1", 2, 1, 3);
  AddTool("Right door", "S2", 2, 1, 3);
  Start();
  EXPECT_EQ("unselected", Core::TextOf(*Bar().ToolText));
  // Index 1 picks the second registered tool, and -1 returns to "unselected".
  dev->OnSetCurrTdx(1);
  driver->Pass();
  EXPECT_EQ("Right door", Core::TextOf(*Bar().ToolText));
  dev->OnSetCurrTdx(-1);
  driver->Pass();
  EXPECT_EQ("unselected", Core::TextOf(*Bar().ToolText));
  // A name with the text views' marks shows as it is.
  AddTool("KJ%1~^{clr1}x", "S3", 2, 1, 3);
  // The third tool's name contains text-view marks and must show unchanged.
  dev->OnSetCurrTdx(2);
  driver->Pass();
  EXPECT_EQ("KJ%1~^{clr1}x", Core::TextOf(*Bar().ToolText));
}

// Names of 32 characters with eight tools registered, with and without device
// icons: the name shows whole in the room up to the clock, the device icons
// right of it; only a name wider than all that room ends in an ellipsis.
TEST_F(StatusBarTest, ALongToolNameTakesTheRoomItNeeds) {
  // The first name fits whole, while 32 'W's are wider than all the room and must be cut with an
  // ellipsis.
  const std::string name = "Assembly line 3 station 12 right", widest(32, 'W');
  for (int i = 0; i < 8; i++) AddTool(i == 0 ? name.c_str() : widest.c_str(), "S", 2, 1, 3);
  // Together with the Wi-Fi stub at 1, this input node yields two device icons; both are absent in
  // the cases without devices.
  MakeFile("/dev/input/event1");
  Start();
  dev->TriggerEwInitDone();
  const struct {
    int tdx;
    int wifi;
    bool whole;
  } cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, true}, {1, 0, false}};  // the scanner goes with the adapter
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tdx) + (c.wifi ? " with devices" : " without devices"));
    stubs().wifi = c.wifi;
    // Once removed, the node stays gone, so the last case also runs without devices.
    if (!c.wifi) unlink((dir / "root/dev/input/event1").c_str());
    dev->TriggerUpdateDevs();
    dev->OnSetCurrTdx(c.tdx);
    driver->Pass();
    auto& bar = Bar();
    auto& tool = *bar.ToolText;
    // A whole name leaves NotWhole empty; otherwise the text must fit its bounds on one line whose
    // last character is the ellipsis.
    if (c.whole) {
      EXPECT_EQ("", test::NotWhole(tool));
    } else {
      EXPECT_LE(tool.GetContentSize().x, tool.Bounds().W());
      ASSERT_EQ(1u, tool.Lines().size());
      EXPECT_EQ(u'\u2026', tool.Lines()[0].back());
    }
    // Left to right, the count, the tool name, every visible device icon and the clock must follow
    // without overlapping.
    EXPECT_LE(bar.CountText->Bounds().x1 + bar.CountText->GetContentSize().x, tool.Bounds().x1);
    int32_t right = tool.Bounds().x2;
    for (auto& icon : bar.DevIcons) {
      if (!icon->Visible()) continue;
      EXPECT_LE(right, icon->Bounds().x1);
      right = icon->Bounds().x2;
    }
    EXPECT_EQ(c.wifi ? 2 : 0, bar.DevCount);
    EXPECT_LE(right, bar.ClockText->Bounds().x1);
  }
}

TEST_F(StatusBarTest, DeviceIconsInOrderDrivesTrayScannerAdapter) {
  // Each drive needs both a media directory and a device node under the fixture root.
  for (auto* d : {"mmcblk1p1", "sda1"}) {
    g_mkdir_with_parents((dir / "root/media/" + d).c_str(), 0755);
    MakeFile(std::string("/dev/") + d);
  }
  MakeFile("/dev/input/event1");
  stubs().wifi = 1;
  stubs().bst = 2;
  Start();
  EXPECT_TRUE(VisibleFrames(Bar().DevIcons).empty()) << "hidden until the first device update";
  // The drive list is refreshed before the device update, which finds both drives.
  ASSERT_EQ(2, dev->RefreshDrvs());
  dev->TriggerUpdateDevs();
  driver->Pass();
  std::vector<int> expected;
  // Drive icons follow the list order, with frame 82 for the micro SD card and 81 for the other
  // drive, and the frames 80, 58 and 14 come after them.
  for (int d = 0; d < 2; d++) expected.push_back(dev->GetDrvDev(d) == u"mmcblk1p1" ? 82 : 81);
  for (int f : {80, 58, 14}) expected.push_back(f);
  EXPECT_EQ(expected, VisibleFrames(Bar().DevIcons));
  // Slot 2 puts the tray icon right after the two drive icons.
  EXPECT_EQ(2, Bar().BstIconSlot);
  for (auto& i : Bar().DevIcons) {
    if (!i->Visible()) continue;
    EXPECT_EQ(Graphics::RGBA(49, 49, 49), i->GetColor());
  }

  // Nothing attached: every icon hidden.
  stubs().wifi = 0;
  stubs().bst = 0;
  unlink((dir / "root/dev/input/event1").c_str());
  for (auto* d : {"mmcblk1p1", "sda1"}) unlink((dir / "root/dev/" + d).c_str());
  dev->RefreshDrvs();
  // A detach with no tray, scanner, adapter or drives left hides every icon and clears the tray
  // slot to -1.
  dev->TriggerBstHotplug(0);
  driver->Pass();
  EXPECT_TRUE(VisibleFrames(Bar().DevIcons).empty());
  EXPECT_EQ(-1, Bar().BstIconSlot);
}

// The drives shown are those under the root at start-up, whatever drive list
// was read before (here a micro SD card under another root).
TEST_F(StatusBarTest, DrivesAttachedAtStartUpShowOnTheFirstDeviceUpdate) {
  {
    test::TempDir other;
    g_mkdir_with_parents("root/media/mmcblk1p1", 0755);
    g_mkdir_with_parents("root/dev", 0755);
    test::WriteFile("root/dev/mmcblk1p1", "");
    // The drive list is read with the root pointing under the other directory, and the root is
    // then set back to the fixture's, so only sda1 should be shown.
    setenv("QTD_ROOT", (other / "root").c_str(), 1);
    ASSERT_EQ(1, dev->RefreshDrvs());
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  }
  g_mkdir_with_parents((dir / "root/media/sda1").c_str(), 0755);
  MakeFile("/dev/sda1");
  Start();
  dev->TriggerUpdateDevs();
  driver->Pass();
  EXPECT_EQ(std::vector<int>{81}, VisibleFrames(Bar().DevIcons));
  EXPECT_EQ(1, Bar().DevCount);
}

TEST_F(StatusBarTest, TrayFailureBlinksRedUntilRecoveryOrDetach) {
  stubs().bst = 2;
  Start();
  // With no tray icon, a communication failure does not start the blink timer.
  dev->TriggerBstCommFail(1);  // no tray icon yet: nothing happens
  driver->Pass();
  EXPECT_FALSE(Bar().BstBlinkTimer->Enabled());
  dev->TriggerBstHotplug(1);
  driver->Pass();
  ASSERT_EQ(0, Bar().BstIconSlot);
  auto& icon = *Bar().DevIcons[0];
  EXPECT_EQ(80, icon.GetFrameNumber());

  // A failure turns the tray icon into red frame 83; the icon then toggles every 500 ms: hidden,
  // shown, hidden, shown.
  dev->TriggerBstCommFail(1);
  driver->Pass();
  EXPECT_EQ(83, icon.GetFrameNumber());
  EXPECT_EQ(Graphics::RGBA(255, 0, 0), icon.GetColor());
  std::vector<bool> seen;
  for (int i = 0; i < 4; i++) {
    driver->RunFor(500);
    seen.push_back(icon.Visible());
  }
  EXPECT_EQ((std::vector<bool>{false, true, false, true}), seen);

  // A device update while failed keeps the red icon.
  dev->TriggerUpdateDevs();
  driver->Pass();
  EXPECT_EQ(83, Bar().DevIcons[0]->GetFrameNumber());

  // Recovery within 300 ms restores frame 80 and the dark tint, leaves the icon visible and stops
  // the timer.
  dev->TriggerBstCommFail(0);
  driver->RunFor(300);
  EXPECT_EQ(80, icon.GetFrameNumber());
  EXPECT_EQ(Graphics::RGBA(49, 49, 49), icon.GetColor());
  EXPECT_TRUE(icon.Visible());
  EXPECT_FALSE(Bar().BstBlinkTimer->Enabled());

  // The tray fails again and is then detached, so the timer must stop and the tray slot become -1.
  dev->TriggerBstCommFail(1);
  driver->Pass();
  stubs().bst = 0;
  dev->TriggerBstHotplug(0);
  driver->RunFor(1200);
  EXPECT_FALSE(Bar().BstBlinkTimer->Enabled());
  EXPECT_EQ(-1, Bar().BstIconSlot);
  EXPECT_TRUE(VisibleFrames(Bar().DevIcons).empty());
}

TEST_F(StatusBarTest, ClockShowsDateAndTime) {
  Start();
  // Twenty milliseconds are enough for the clock to receive its first text, a date and time to the
  // second.
  driver->RunFor(20);
  EXPECT_TRUE(std::regex_match(Core::TextOf(*Bar().ClockText),
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << Core::TextOf(*Bar().ClockText);
}

}  // namespace

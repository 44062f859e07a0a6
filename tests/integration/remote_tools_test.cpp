// The remote screen by hand: the current tool's preset, direction, lock, run
// and stop, alarm reset and initialisation on a toolsim tool, and the
// controller's outputs switched into their value files.
#include <glib/gstdio.h>

#include "gui/page/operation/home.hpp"
#include "gui/page/tools/remote.hpp"
#include "kit/core/examine.hpp"
#include "native/io.h"
#include "native/setting.h"
#include "tests/integration/tools_gui_env.hpp"

namespace {

using Page::Remote;

class RemoteTools : public tools_env::ToolsGui {
 protected:
  // One tool, registered, connected and current; the remote screen as the
  // home screen's "Remote" tile makes it.
  void Open() {
    AddTool("K1", 2);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    MakeOutputFiles();
    StartGui();
    Application::Device()->OnSetCurrTdx(0);
    auto make = Page::HomeScreens()[Page::Home::Remote];
    ASSERT_TRUE(make);
    remote = std::dynamic_pointer_cast<Remote>(make(Core::Slot::Function([this](Core::Object*) { closed++; })));
    ASSERT_TRUE(remote);
    app->PresentDialog(remote);
    driver->RunUntilIdle();
  }
  uint16_t Reg(int addr) { return sim.Reg(1, addr); }
  // Writes the tool received to addr, in order.
  std::vector<uint16_t> Writes(int addr) {
    std::vector<uint16_t> out;
    for (auto& a : sim.Accesses(1))
      if (a.fn == 6 && a.addr == addr) out.push_back(a.value);
    return out;
  }
  void TearDown() override {
    remote.reset();
    ToolsGui::TearDown();
  }
  void TapTab(Remote::Tab t) { Tap(*remote->Touches[t]); }
  std::string RunLabel() { return Core::TextOf(*remote->ToolPage->RunButton->Caption); }

  Core::Ref<Remote> remote;
  int closed = 0;
};

TEST_F(RemoteTools, DrivesTheCurrentToolByHand) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto tool = remote->ToolPage;
  EXPECT_TRUE(remote->OutputPage->Visible()) << "opens on the Output tab";
  EXPECT_FALSE(tool->Visible());
  EXPECT_EQ("Run", RunLabel());

  // The Tool tab reads the tool's preset and direction and unlocks it.
  sim.SetReg(1, 3303, 5);
  sim.SetReg(1, 3309, 1);
  sim.SetReg(1, 4001, 1);
  sim.SetReg(1, 4004, 9);
  TapTab(Remote::Tool);
  EXPECT_TRUE(tool->Visible());
  EXPECT_FALSE(remote->OutputPage->Visible());
  EXPECT_EQ(5, tool->PresetNo);
  EXPECT_EQ(1, tool->Direction);
  EXPECT_EQ(0, tool->LockControl);
  EXPECT_TRUE(tool->PresetButtons[4]->Checked());
  EXPECT_TRUE(tool->LockButtons[0]->Checked()) << "   Unlock";
  EXPECT_EQ(0, Reg(4001));

  // Run and stop; while running a preset choice writes nothing.
  Tap(*tool->RunButton);
  EXPECT_EQ(1, Reg(4003));
  EXPECT_EQ("Stop", RunLabel());
  Tap(*tool->PresetButtons[2]);
  EXPECT_EQ(9, Reg(4004));
  EXPECT_EQ(5, tool->PresetNo);
  EXPECT_TRUE(tool->PresetButtons[4]->Checked());
  Tap(*tool->RunButton);
  EXPECT_EQ(0, Reg(4003));
  EXPECT_EQ("Start", RunLabel());
  Tap(*tool->PresetButtons[2]);
  EXPECT_EQ(3, Reg(4004));
  Tap(*tool->PresetButtons[16]);
  EXPECT_EQ(17, Reg(4004)) << "   Multi Sequence-B";

  // Direction and lock choices.
  Tap(*tool->DirectionButtons[0]);
  EXPECT_EQ(0, Reg(4005));
  Tap(*tool->DirectionButtons[1]);
  EXPECT_EQ(1, Reg(4005));
  Tap(*tool->LockButtons[3]);
  EXPECT_EQ(1, Reg(4001)) << "   Both";
  Tap(*tool->LockButtons[1]);
  EXPECT_EQ(3, Reg(4001)) << "   Fastening";

  // Alarm reset asks first.
  Tap(*tool->AlarmButton);
  ASSERT_TRUE(tool->Popups.Confirm);
  EXPECT_EQ("Are you sure?", Core::TextOf(*tool->Popups.Confirm->Message));
  Tap(*tool->Popups.Confirm->OkButton);
  EXPECT_EQ((std::vector<uint16_t>{1}), Writes(4000));

  // Tool initialisation: "Cancel" writes nothing; "OK" restarts the tool,
  // which is dropped, so that no tool is current.
  Tap(*tool->InitButton);
  Tap(*tool->Popups.Confirm->CancelButton);
  EXPECT_TRUE(Writes(254).empty());
  Tap(*tool->InitButton);
  Tap(*tool->Popups.Confirm->OkButton);
  EXPECT_EQ((std::vector<uint16_t>{77}), Writes(254));
  ASSERT_TRUE(GuiUntil([&] { return Application::Device()->OnGetCurrTdx() == -1; }));
  driver->RunUntilIdle();
  EXPECT_TRUE(remote->SelectToolPage->Visible());
  EXPECT_FALSE(tool->Visible());

  // Without a current tool the run procedure only says so.
  tool->RunStopProc();
  ASSERT_TRUE(tool->Popups.Error);
  EXPECT_EQ("Please select a tool..", Core::TextOf(*tool->Popups.Error->Message));
}

// The Tool tab shows the preset and the direction the tool works with: those
// it starts with, then those chosen last when the tab is opened again.
TEST_F(RemoteTools, TheToolTabShowsThePresetAndTheDirectionChosenLast) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto tool = remote->ToolPage;
  TapTab(Remote::Tool);
  EXPECT_EQ(1, tool->PresetNo) << "the tool's initial preset";
  EXPECT_EQ(0, tool->Direction) << "   Fastening";
  const struct {
    size_t button;
    int preset, direction;
  } choices[] = {{2, 3, 1}, {16, 17, 0}};
  for (const auto& c : choices) {
    Tap(*tool->PresetButtons[c.button]);
    Tap(*tool->DirectionButtons[size_t(c.direction)]);
    TapTab(Remote::Output);
    TapTab(Remote::Tool);
    EXPECT_EQ(c.preset, tool->PresetNo);
    EXPECT_TRUE(tool->PresetButtons[c.button]->Checked()) << c.preset;
    EXPECT_EQ(c.direction, tool->Direction);
    EXPECT_TRUE(tool->DirectionButtons[size_t(c.direction)]->Checked()) << c.direction;
  }
}

TEST_F(RemoteTools, LeavingEndsTheRunAlsoWhenTheToolIsGone) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto dev = Application::Device();
  auto tool = remote->ToolPage;
  TapTab(Remote::Tool);
  Tap(*tool->RunButton);
  ASSERT_EQ(1, Reg(4003));

  // Leaving for "Output" with the tool answering: it is stopped.
  TapTab(Remote::Output);
  EXPECT_EQ(0, Reg(4003));
  EXPECT_FALSE(tool->Running);
  EXPECT_TRUE(remote->OutputPage->Visible());

  // Running again, then the tool drops off the network (its event connection
  // is watched, so the controller sees it go) while it stays the current tool.
  TapTab(Remote::Tool);
  Tap(*tool->RunButton);
  ASSERT_EQ(1, Reg(4003));
  ASSERT_EQ(0, dev->EnableDataBackup(0, 1));
  sim.SetSilent(1, true);
  ASSERT_TRUE(GuiUntil([&] { return dev->GetSelToolConn() == 0; }));
  EXPECT_EQ(0, dev->OnGetCurrTdx());
  // The run button cannot stop it: the tool is not connected.
  Tap(*tool->RunButton);
  ASSERT_TRUE(tool->Popups.Error);
  EXPECT_EQ("Tool is not connected.", Core::TextOf(*tool->Popups.Error->Message));
  Tap(*tool->Popups.Error->OkButton);
  EXPECT_TRUE(tool->Running);

  // Leaving the page ends the run state all the same.
  TapTab(Remote::Output);
  EXPECT_FALSE(tool->Running);
  EXPECT_EQ("Start", RunLabel());
  EXPECT_FALSE(tool->Popups.Error);
  EXPECT_TRUE(remote->OutputPage->Visible());

  // Back Home: every output off, every tool locked, the close slot signalled.
  sim.SetSilent(1, false);
  TapTab(Remote::BackHome);
  EXPECT_EQ(1, closed);
}

TEST_F(RemoteTools, OutputsSwitchIntoTheirValueFilesAndBackHomeSwitchesThemOff) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto dev = Application::Device();
  auto out = remote->OutputPage;
  dev->SetSysOutFunc(0, 7);  // Ready
  dev->SetSysOutFunc(8, 8);  // Alarm
  dev->SetSysOutFunc(1, 0);
  out->LeftList->InvalidateAll();
  out->RightList->InvalidateAll();
  driver->RunUntilIdle();
  auto label = [&](Core::VerticalList& l, int row) {
    auto texts = Core::FindByClass(l.ViewForItem(row), "Text");
    return texts.empty() ? std::string("(no row)") : Core::TextOf(*texts[0]);
  };
  EXPECT_EQ("Ready - 1", label(*out->LeftList, 0));
  EXPECT_EQ(" - 2", label(*out->LeftList, 1));
  EXPECT_EQ("9 - Alarm", label(*out->RightList, 0));

  // A press shows the marker; the release switches the output and its LED.
  Core::Point led0 = Core::TestDriver::CenterOf(*out->Leds[0]);
  driver->Press(led0);
  driver->Pass();
  EXPECT_TRUE(out->PressMarker->Visible());
  EXPECT_EQ(out->Leds[0]->Bounds(), out->PressMarker->Bounds());
  driver->Release(led0);
  driver->RunFor(400);
  EXPECT_FALSE(out->PressMarker->Visible());
  EXPECT_EQ(1, Out(0));
  EXPECT_EQ(Page::RemoteOutput::kLit, out->Leds[0]->GetFrameNumber());
  Tap(*out->Leds[11]);
  EXPECT_EQ(1, Out(11));
  Tap(*out->Leds[0]);
  EXPECT_EQ(0, Out(0));
  EXPECT_EQ(Page::RemoteOutput::kDark, out->Leds[0]->GetFrameNumber());
  Tap(*out->Leds[0]);
  Tap(*out->Leds[15]);
  EXPECT_EQ(1, Out(0));
  EXPECT_EQ(1, Out(15));

  // The outputs keep their levels on the Tool tab; Back Home switches all off
  // and locks the tool.
  TapTab(Remote::Tool);
  EXPECT_EQ(1, Out(11));
  TapTab(Remote::BackHome);
  for (int p = 0; p < 16; p++) EXPECT_EQ(0, Out(p)) << p;
  EXPECT_EQ(1, Reg(4001));
  EXPECT_EQ(1, closed);
}

}  // namespace

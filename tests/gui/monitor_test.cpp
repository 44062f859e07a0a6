// The monitor screen with its tabs, the graph screen it picks for a tool, the
// I/O monitor on the input files of a test root, and the error monitor's rows.
#include <glib.h>

#include "gui/page/monitor/monitor.hpp"
#include "gui/unit/error_item.hpp"
#include "gui/unit/monitor_io.hpp"
#include "gui/unit/monitor_io_no.hpp"
#include "native/io.h"
#include "tests/support/gpio.hpp"
#include "native/mbus.h"
#include "tests/gui/screens_fixture.hpp"
#include "gui/page/monitor/monitor_graph.hpp"
#include "gui/page/monitor/monitor_graph_kjv.hpp"
#include "gui/page/monitor/monitor_graph_lnv.hpp"

namespace {

using Page::Monitor;

constexpr int kTap = 3;

class MonitorTest : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    test::MakeGpioFiles(dir / "root");
  }
  void TearDown() override {
    page.reset();
    for (int p = 0; p < GPIO_PORTS; p++) out_val[p] = 0;
    ScreensFixture::TearDown();
  }
  std::string Gpio(uint32_t n) const { return test::GpioDir(dir / "root", n); }
  // Input port p changes: its file, then the event the GPIO watch sends.
  void In(int p, int level) {
    test::WriteFile(Gpio(gpio_in_no[p]) + "/value", level ? "1\n" : "0\n");
    EwDriver_PushMsgQ_RecvInput(p, level);
    EwDriver_ProcessData();
    driver->RunFor(1);
  }
  // The monitor made as the home screen makes it, presented on the root.
  void Open() {
    page = Core::New<Monitor>();
    page->OnExit = Core::Slot::Function([this](Core::Object*) { exits++; });
    app->PresentDialog(page);
    driver->RunUntilIdle();
  }
  void Tab(Monitor::Tab t) { Touch(*page->Touches[t]); }
  // The content pages that are shown.
  std::vector<std::string> ShownPages() const {
    std::vector<std::string> shown;
    for (Core::Group* g : {(Core::Group*)page->Error.get(), (Core::Group*)page->Io.get(),
                           (Core::Group*)page->Graph.get(), (Core::Group*)page->GraphLNV.get(),
                           (Core::Group*)page->GraphKJV.get(), (Core::Group*)page->SelectTool.get()})
      if (g->Visible()) shown.push_back(g->Name);
    return shown;
  }
  std::vector<std::string> Only(const char* name) const { return {name}; }
  bool IoEventsOn() const {
    for (auto& h : page->Io->InputHandlers)
      if (!h->Enabled) return false;
    return true;
  }
  int Led(int i) const { return page->Io->Leds[i]->GetFrameNumber(); }
  Core::Ref<Unit::MonitorIo> InputRow(int r) const {
    return std::dynamic_pointer_cast<Unit::MonitorIo>(page->Io->InputList->ViewForItem(r));
  }
  Core::Ref<Unit::MonitorIo> OutputRow(int r) const {
    return std::dynamic_pointer_cast<Unit::MonitorIo>(page->Io->OutputList->ViewForItem(r));
  }

  Core::Ref<Monitor> page;
  int exits = 0;
};

TEST_F(MonitorTest, MonitorTileOpensTheScreenAndBackHomeClosesIt) {
  Start();
  ASSERT_TRUE(TapText("Monitor"));
  driver->RunUntilIdle();
  auto monitor = std::dynamic_pointer_cast<Monitor>(home->OpenScreen(Page::Home::Monitor));
  ASSERT_TRUE(monitor);
  EXPECT_EQ(4, dev->CurrPage);
  // No tool: the placeholder under a highlighted Graph tab.
  EXPECT_EQ(Monitor::GraphTab, monitor->SelectedTab());
  EXPECT_TRUE(monitor->SelectTool->Visible());
  EXPECT_TRUE(Shown("Please select a tool."));

  int taps = Sounds(kTap);
  Core::WeakRef<Monitor> weak = monitor;
  Touch(*monitor->Touches[Monitor::BackHomeTab]);
  monitor.reset();
  driver->RunUntilIdle();
  EXPECT_EQ(taps + 1, Sounds(kTap));
  EXPECT_FALSE(home->OpenScreen(Page::Home::Monitor));
  EXPECT_EQ(0, dev->CurrPage);
  EXPECT_TRUE(weak.expired()) << "the closed monitor is freed";
}

TEST_F(MonitorTest, TabsWithoutAToolShowThePlaceholderButTheIoMonitor) {
  Start();
  Open();
  EXPECT_EQ(Only("PleaseSelectTool"), ShownPages());
  Tab(Monitor::ErrorTab);
  EXPECT_EQ(Monitor::ErrorTab, page->SelectedTab());
  EXPECT_EQ(Only("PleaseSelectTool"), ShownPages());
  Tab(Monitor::IoTab);
  EXPECT_EQ(Only("MonitorIo"), ShownPages());
  EXPECT_TRUE(IoEventsOn());
  Tab(Monitor::GraphTab);
  EXPECT_EQ(Only("PleaseSelectTool"), ShownPages());
  EXPECT_FALSE(page->Io->InputHandlers[0]->Enabled);
  EXPECT_EQ(0, exits);
}

TEST_F(MonitorTest, GraphScreenFollowsTheToolsModelAndFirmware) {
  struct Case {
    uint8_t type;
    uint16_t fw;
    const char* page;
  } cases[] = {{6, 1000, "MonitorGraphLNV"}, {4, 1500, "MonitorGraphLNV"}, {3, 1399, "MonitorGraph"},
               {3, 1400, "MonitorGraphKJV"}, {1, 1400, "MonitorGraph"},    {2, 1400, "MonitorGraph"},
               {5, 1400, "MonitorGraph"}};
  Start();
  for (auto& c : cases) AddTool("T", "S", c.type, 1, 0, c.fw);
  // Opened on each tool in turn.
  for (int i = 0; i < (int)std::size(cases); i++) {
    SCOPED_TRACE(i);
    dev->OnSetCurrTdx(i);
    driver->RunUntilIdle();
    Open();
    EXPECT_EQ(Only(cases[i].page), ShownPages());
    for (Page::MonitorGraphPage* g : {(Page::MonitorGraphPage*)page->Graph.get(),
                                      (Page::MonitorGraphPage*)page->GraphLNV.get(),
                                      (Page::MonitorGraphPage*)page->GraphKJV.get()})
      EXPECT_EQ(g->Visible(), g->Tracking()) << g->Name << ": only the shown graph tracks the tool";
    app->DismissDialog(page);
    page.reset();
    driver->RunUntilIdle();
  }
  // One screen open while the current tool changes.
  dev->OnSetCurrTdx(0);
  Open();
  dev->OnSetCurrTdx(3);
  driver->RunUntilIdle();
  EXPECT_EQ(Only("MonitorGraphKJV"), ShownPages());
  EXPECT_FALSE(page->GraphLNV->Tracking());
  EXPECT_TRUE(page->GraphKJV->Tracking());
}

TEST_F(MonitorTest, PressMovesTheHighlightAndReleaseSwitchesTheContent) {
  Start();
  Open();
  int taps = Sounds(kTap);
  Core::Point p = Core::TestDriver::CenterOf(*page->Touches[Monitor::IoTab]);
  driver->Press(p);
  driver->RunFor(50);
  EXPECT_EQ(Monitor::IoTab, page->SelectedTab());
  EXPECT_EQ(Only("PleaseSelectTool"), ShownPages());
  EXPECT_EQ(taps, Sounds(kTap));
  driver->Release(p);
  driver->RunFor(50);
  EXPECT_EQ(Only("MonitorIo"), ShownPages());
  EXPECT_EQ(taps + 1, Sounds(kTap));
}

TEST_F(MonitorTest, ToolDeselectedOnTheIoTabAndSelectedAgain) {
  AddTool("K1", "S1", 2, 1, 0);
  dev->OnSetCurrTdx(0);
  Start();
  Open();
  Tab(Monitor::IoTab);
  EXPECT_TRUE(IoEventsOn());

  dev->OnSetCurrTdx(-1);
  driver->RunUntilIdle();
  EXPECT_EQ(Only("PleaseSelectTool"), ShownPages());
  EXPECT_FALSE(page->Io->InputHandlers[5]->Enabled);
  In(5, 1);
  EXPECT_EQ(Page::MonitorIo::InputOff, Led(5)) << "unseen while hidden";

  // Selected again: the I/O page returns, refreshed.
  dev->OnSetCurrTdx(0);
  driver->RunUntilIdle();
  EXPECT_EQ(Only("MonitorIo"), ShownPages());
  EXPECT_TRUE(IoEventsOn());
  EXPECT_EQ(Page::MonitorIo::InputOn, Led(5));
  EXPECT_EQ(Page::MonitorIo::InputOff, Led(6));

  // On the Error tab a tool change shows the error page; on Back Home nothing.
  Tab(Monitor::ErrorTab);
  dev->OnSetCurrTdx(0);
  driver->RunUntilIdle();
  EXPECT_EQ(Only("MonitorError"), ShownPages());
}

TEST_F(MonitorTest, BackHomeStopsARunningCaptureFirst) {
  AddTool("K1", "S1", 2, 1, 0);
  dev->OnSetCurrTdx(0);
  Start();
  Open();
  ASSERT_TRUE(page->Graph->Visible());
  // A capture running (its start on a tool is the graph screen's own test).
  page->Graph->Running = true;
  Tab(Monitor::BackHomeTab);
  EXPECT_FALSE(page->Graph->Running);
  EXPECT_EQ(1, exits);
  EXPECT_TRUE(ShownPages().empty());
}

TEST_F(MonitorTest, IoMonitorShowsFunctionsAndFollowsInputsLive) {
  setting.io.input[3] = 9;    // Skip
  setting.io.input[0] = 16;   // Emergency lock
  setting.io.output[2] = 7;   // Ready
  test::WriteFile(Gpio(gpio_in_no[3]) + "/value", "1\n");
  dev->SetGpioOutVal(2, 1);
  Start();
  Open();
  Tab(Monitor::IoTab);

  // Row 4: "Skip", right-aligned towards its lit LED, with its connector.
  auto row = InputRow(3);
  ASSERT_TRUE(row);
  EXPECT_EQ("Skip", Core::TextOf(*row->Text));
  EXPECT_TRUE(row->Text->GetAlignment() & Views::AlignHorzRight);
  EXPECT_TRUE(row->Connector->Visible());
  EXPECT_EQ(Page::MonitorIo::InputOn, Led(3));
  // An input without a function: no name, no connector; its LED still follows.
  EXPECT_EQ("", Core::TextOf(*InputRow(4)->Text));
  EXPECT_FALSE(InputRow(4)->Connector->Visible());
  EXPECT_EQ(Page::MonitorIo::InputOff, Led(4));
  In(4, 1);
  EXPECT_EQ(Page::MonitorIo::InputOn, Led(4));
  // Released: off at once.
  In(3, 0);
  EXPECT_EQ(Page::MonitorIo::InputOff, Led(3));
  EXPECT_EQ("Emergency lock", Core::TextOf(*InputRow(0)->Text));

  // Outputs: the levels written before the refresh; their names left-aligned.
  EXPECT_EQ(Page::MonitorIo::OutputOn, Led(16 + 2));
  EXPECT_EQ(Page::MonitorIo::OutputOff, Led(16 + 3));
  EXPECT_EQ("Ready", Core::TextOf(*OutputRow(2)->Text));
  EXPECT_TRUE(OutputRow(2)->Connector->Visible());
  EXPECT_FALSE(OutputRow(2)->Text->GetAlignment() & Views::AlignHorzRight);
  EXPECT_FALSE(OutputRow(3)->Connector->Visible());
  // Switched while shown: the LED waits for the next refresh.
  dev->SetGpioOutVal(3, 1);
  driver->RunUntilIdle();
  EXPECT_EQ(Page::MonitorIo::OutputOff, Led(16 + 3));
  Tab(Monitor::IoTab);
  EXPECT_EQ(Page::MonitorIo::OutputOn, Led(16 + 3));

  // The number column reads 1 to 16 from the top.
  for (int r = 0; r < 16; r++) {
    auto no = std::dynamic_pointer_cast<Unit::MonitorIoNo>(page->Io->NoList->ViewForItem(r));
    ASSERT_TRUE(no);
    EXPECT_EQ(std::to_string(r + 1), Core::TextOf(*no->Text));
    // Each row lines up with its two LEDs.
    for (auto& [list, row] : {std::pair{page->Io->NoList, Core::Ref<Core::Group>(no)},
                              std::pair{page->Io->InputList, Core::Ref<Core::Group>(InputRow(r))},
                              std::pair{page->Io->OutputList, Core::Ref<Core::Group>(OutputRow(r))}}) {
      EXPECT_EQ(page->Io->Leds[r]->Bounds().y1, list->Bounds().y1 + row->Bounds().y1) << list->Name << " " << r;
      EXPECT_EQ(45, row->Bounds().H());
    }
    EXPECT_EQ(page->Io->Leds[r]->Bounds().y1, page->Io->Leds[16 + r]->Bounds().y1);
  }
}

TEST_F(MonitorTest, ErrorRowsShowTheCachedCodesOfTheLatestRefresh) {
  AddTool("K1", "S1", 2, 1, 0);
  dev->OnSetCurrTdx(0);
  Start();
  Open();
  Tab(Monitor::ErrorTab);
  EXPECT_EQ(Only("MonitorError"), ShownPages());
  EXPECT_EQ(2, page->Error->ModelType);
  // The tool is not connected: the rows show their numbers only.
  for (int i = 0; i < 8; i++) {
    auto row = std::dynamic_pointer_cast<Unit::ErrorItem>(page->Error->List->ViewForItem(i));
    ASSERT_TRUE(row);
    EXPECT_EQ(std::to_string(i + 1), Core::TextOf(*row->NoText));
    EXPECT_EQ("", Core::TextOf(*row->CodeText));
    EXPECT_EQ(i * 50, row->Bounds().y1);
  }
}

}  // namespace

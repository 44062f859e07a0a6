// The earlier program's monitor, graph and remote screens against tools of the
// earlier profile (toolsim) through its own device layer: a capture from each
// kind of tool it draws, a start the tool refuses, a start on a tool that
// answers the trigger with another function code, a change of tool during a
// capture, the monitor's tabs and placeholders with the tools unlocked while
// it is open, the error tab on registers 341 to 348, and the remote screen's
// tool tab and tool initialisation.
#include <algorithm>

#include "edition1/gui/page/monitor/monitor_errors.hpp"
#include "edition1/gui/page/monitor/monitor_graph.hpp"
#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/tools/remote.hpp"
#include "gui/unit/error_item.hpp"
#include "kit/views/text_layout.hpp"
#include "native/graph.h"
#include "native/mbus.h"
#include "sim/toolsim/curves.hpp"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/views.hpp"

namespace {

using ed1::MonitorGraph;

class Ed1Monitor : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    monitor.reset();
    remote.reset();
    dev.reset();
    GuiToolsEnv::TearDown();
  }
  // Tools found, registered and connected; screens on a plain root.
  void Start() {
    StartAll();
    DiscoverAndRegisterAll();
    StartDriver();
    driver->TapGap = 400;
    dev = Application::Device();
    Sounds().clear();
    dev->nativeServices.sound = [](int n) { Sounds().push_back(n); };
    dev->SoundTap();
    tapSound = Sounds().back();
  }
  // The same with the root object: the monitor opens from the home menu's tile.
  void StartAtHome() {
    StartAll();
    DiscoverAndRegisterAll();
    StartAppWithDriver();
    dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
  }
  void OpenMonitorFromHome() {
    ASSERT_TRUE(driver->TapText("Monitor"));
    GuiPass();
    monitor = std::dynamic_pointer_cast<Page::Monitor>(app->Home->OpenScreen(Page::Home::Monitor));
    ASSERT_TRUE(monitor);
  }
  void Tap(const Core::View& v) {
    GuiToolsEnv::Tap(v);
    GuiPass();
  }
  static std::vector<int>& Sounds() {
    static std::vector<int> sounds;
    return sounds;
  }
  void Current(int tdx) {
    dev->OnSetCurrTdx(tdx);
    GuiPass();
  }
  // Accesses of tool n to registers from..to since the last ClearAccesses.
  int Touched(int n, int from, int to) {
    int k = 0;
    for (auto& a : sim.Accesses(n)) k += a.addr >= from && a.addr <= to;
    return k;
  }
  // Writes tool n received of a register.
  std::vector<uint16_t> RegWrites(int n, uint16_t addr) {
    std::vector<uint16_t> out;
    for (auto& a : sim.Accesses(n))
      if (a.fn == 6 && a.addr == addr) out.push_back(a.value);
    return out;
  }
  static std::vector<std::string> Values(Page::MonitorGraphPage& s) {
    std::vector<std::string> out;
    for (auto& v : s.Values) out.push_back(Core::TextOf(*v));
    return out;
  }
  void OpenMonitor() {
    monitor = Core::New<Page::Monitor>();
    monitor->OnExit = Core::Slot::Function([this](Core::Object*) { exits++; });
    driver->root()->PresentDialog(monitor);
    GuiPass();
  }
  MonitorGraph& Graph() { return static_cast<MonitorGraph&>(*monitor->OwnGraph); }
  // The names of the monitor's pages that are shown.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (Core::Group* g : {(Core::Group*)monitor->Error.get(), (Core::Group*)monitor->Io.get(),
                           (Core::Group*)monitor->OwnGraph.get(), monitor->NoticePage.get(),
                           (Core::Group*)monitor->SelectTool.get()})
      if (g->Visible()) shown.push_back(g->Name);
    return shown;
  }
  static std::vector<std::string> Only(const char* name) { return {name}; }
  // The value of record k of a list.
  static int32_t Nth(const ed1::RecordList& list, int k) {
    auto r = list.FirstRecord;
    while (r && k-- > 0) r = r->Next;
    return r ? r->Value : -1;
  }

  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<Page::Monitor> monitor;
  Core::Ref<Page::Remote> remote;
  int tapSound = -1;
  int exits = 0;
};

TEST_F(Ed1Monitor, CaptureFromEachKindOfToolItDraws) {
  for (uint8_t type : {2, 3, 5, 6}) AddEarlier("k" + std::to_string(type), type);
  Start();
  toolsim::Result r;
  r.timeMs = 850, r.target = 1250, r.converted = 1248, r.speed = 320, r.a1 = 640, r.a2 = 48, r.snug = 36;
  r.screw = 4;
  const std::vector<std::string> values = {"850", "12.50", "12.48", "320", "640", "48", "36", "0", "4", "1"};
  const int samples = toolsim::SampleCount(r, 2);
  // Channel 2 records the current: some of it above 3276 mA.
  const std::vector<int16_t> current = toolsim::Curve(r, 2, samples);
  const MonitorGraph::Scale scale = MonitorGraph::ScaleOf(current.data(), samples, 2, false, 0, 0);
  ASSERT_GT(scale.max, 32767) << "the current's peak, times 10, is beyond 16 bits";

  auto s = Core::Put<MonitorGraph>(*driver->root(), {190, 40, 1280, 800}, "Graph");
  s->Channel2 = 2;
  for (int n = 1; n <= 4; n++) {
    Current(n - 1);
    s->SetTracking(true);
    sim.ClearAccesses(n);
    Tap(*s->StartButton.face);
    ASSERT_TRUE(s->Running) << "tool " << n;
    EXPECT_EQ("Stop", Core::TextOf(*s->StartButton.label));
    std::vector<uint16_t> writes;
    for (auto& a : sim.Accesses(n))
      if (a.fn == 6) writes.push_back(a.addr), writes.push_back(a.value);
    EXPECT_EQ((std::vector<uint16_t>{4101, 1, 4102, 2, 4103, 2, 4104, 1, 4100, 1}), writes) << "tool " << n;

    Sounds().clear();
    sim.Fasten(n, r);
    ASSERT_TRUE(GuiUntil([&] { return Values(*s) == values; })) << "tool " << n << ": " << Values(*s)[0];
    EXPECT_EQ("850 ms", Core::TextOf(*s->TimeLabel));
    EXPECT_EQ(samples + 1, s->Records1->NoOfRecords) << "the zero line, then each sample";
    EXPECT_EQ(samples + 1, s->Records2->NoOfRecords);
    EXPECT_EQ(scale.maxValue, s->Chart2->OnGetMaxValue());
    EXPECT_EQ(10 * current[20] + scale.offset, Nth(*s->Records2, 21)) << "currents in tenths, over the zero line";
    EXPECT_EQ(Core::S("{parl}{fnt0}{clr0}12.48 N.m{clr0} / {clr2}") + Core::FromInt(scale.max) + u" mA",
              s->PeakLabel->GetString());
    EXPECT_EQ(std::vector<int>{tapSound}, Sounds()) << "a frame plays the tap sound";

    // "Setting" while running: nothing opens, nothing is said.
    Tap(*s->SettingButton.face);
    EXPECT_FALSE(s->Setting);
    EXPECT_FALSE(s->Popup);

    Tap(*s->StartButton.face);
    EXPECT_FALSE(s->Running);
    EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Reg(n, 4100) == 0; }, 5000));
    EXPECT_FALSE(Watched(n - 1));
    s->SetTracking(false);
  }

  // A start the tool refuses leaves the screen idle and says so.
  Current(0);
  s->SetTracking(true);
  sim.RefuseWrites(1, 4103, true);
  Tap(*s->StartButton.face);
  EXPECT_FALSE(s->Running);
  EXPECT_EQ("Start", Core::TextOf(*s->StartButton.label));
  EXPECT_FALSE(Watched(0));
  ASSERT_TRUE(s->Popup);
  EXPECT_EQ(0, sim.Reg(1, 4100));
  ASSERT_TRUE(driver->TapText("OK"));
  GuiPass();
  s->SetTracking(false);
}

// A tool that answers the start's write of 4100 := 1 (the bytes of the trigger
// timer's request) with another function code: the answer is taken, the
// capture runs and draws, and the tool keeps its connection.
TEST_F(Ed1Monitor, AStartTakesTheTriggerAnswerWhateverItsFunctionCode) {
  AddEarlier("kj", 2);
  Start();
  Current(0);
  auto s = Core::Put<MonitorGraph>(*driver->root(), {190, 40, 1280, 800}, "Graph");
  for (uint8_t fn : {3, 4, 16}) {
    SCOPED_TRACE("function code " + std::to_string(fn));
    sim.SetEnableAnswer(1, fn);
    s->SetTracking(true);
    sim.ClearAccesses(1);
    Tap(*s->StartButton.face);
    ASSERT_TRUE(s->Running);
    EXPECT_EQ("Stop", Core::TextOf(*s->StartButton.label));
    EXPECT_FALSE(s->Popup);
    EXPECT_EQ(std::vector<uint16_t>{1}, RegWrites(1, 4100)) << "written once";
    EXPECT_TRUE(Watched(0));
    sim.Fasten(1, toolsim::Result{});
    EXPECT_TRUE(GuiUntil([&] { return s->Records1->NoOfRecords > 1; }));
    Tap(*s->StartButton.face);
    EXPECT_FALSE(s->Running);
    s->SetTracking(false);
    EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
  }
  EXPECT_EQ(1, sim.CommandClients(1)) << "the same command connection throughout";
}

TEST_F(Ed1Monitor, ToolChangeDuringACaptureFreesTheToolsWatch) {
  AddEarlier("kj", 2);
  AddEarlier("kjv", 3);
  Start();
  Current(0);
  OpenMonitor();
  ASSERT_EQ(Only("MonitorGraph"), Shown());
  Tap(*Graph().StartButton.face);
  ASSERT_TRUE(Graph().Running);
  ASSERT_TRUE(Watched(0));
  sim.Fasten(1, toolsim::Result{});
  ASSERT_TRUE(GuiUntil([&] { return Graph().Records1->NoOfRecords > 1; }));

  Current(1);
  EXPECT_EQ(Only("MonitorGraph"), Shown()) << "the graph tab again, for the new tool";
  EXPECT_FALSE(Graph().Running);
  EXPECT_EQ("Start", Core::TextOf(*Graph().StartButton.label));
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Reg(1, 4100) == 0; }, 5000));
  EXPECT_FALSE(Watched(0)) << "the tool that was capturing has its watch slot free";
  EXPECT_FALSE(Watched(1));
  EXPECT_FALSE(Graph().TriggerTimer->Enabled());
  // Its results can be watched again.
  EXPECT_EQ(0, fastening_event_enable(0, 1));
  EXPECT_TRUE(Watched(0));

  // A capture on the new tool; another tab stops it and keeps the curves.
  Tap(*Graph().StartButton.face);
  ASSERT_TRUE(Graph().Running);
  sim.Fasten(2, toolsim::Result{});
  ASSERT_TRUE(GuiUntil([&] { return Graph().Records1->NoOfRecords > 1; }));
  Tap(*monitor->Touches[Page::Monitor::IoTab]);
  EXPECT_EQ(Only("MonitorIo"), Shown());
  EXPECT_FALSE(Graph().Running);
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Reg(2, 4100) == 0; }, 5000));
  EXPECT_GT(Graph().Records1->NoOfRecords, 1);
}

TEST_F(Ed1Monitor, TabsPlaceholdersAndLocks) {
  AddEarlier("lnr", 1);
  AddEarlier("kj", 2);
  AddEarlier("lnvr", 4);
  Start();
  for (int n = 1; n <= 3; n++) sim.SetReg(n, 4001, 1), sim.SetReg(n, 264, 1), sim.ClearAccesses(n);

  // Opening with no tool: every tool unlocked, auto-lock off, the prompt for a tool.
  Current(-1);
  OpenMonitor();
  EXPECT_EQ(Only("PleaseSelectTool"), Shown());
  EXPECT_EQ(Page::Monitor::GraphTab, monitor->SelectedTab());
  for (int n = 1; n <= 3; n++) {
    EXPECT_EQ(0, sim.Reg(n, 4001)) << "tool " << n;
    EXPECT_EQ(0, sim.Reg(n, 264)) << "tool " << n;
  }
  Tap(*monitor->Touches[Page::Monitor::IoTab]);
  EXPECT_EQ(Only("MonitorIo"), Shown());

  // LN-type tools: the notice on the graph and error tabs, and no register read.
  Current(0);
  sim.ClearAccesses(1);
  EXPECT_EQ(Only("DoNotSupport"), Shown()) << "whatever the tab";
  Tap(*monitor->Touches[Page::Monitor::IoTab]);
  EXPECT_EQ(Only("MonitorIo"), Shown());
  Current(2);
  EXPECT_EQ(Only("DoNotSupport"), Shown());
  for (auto tab : {Page::Monitor::ErrorTab, Page::Monitor::GraphTab}) {
    Tap(*monitor->Touches[tab]);
    EXPECT_EQ(Only("DoNotSupport"), Shown()) << tab;
  }
  EXPECT_EQ(0, Touched(1, 341, 348) + Touched(3, 341, 348));
  EXPECT_EQ(0, Touched(1, 4100, 4104) + Touched(3, 4100, 4104));
  Current(1);
  EXPECT_EQ(Only("MonitorGraph"), Shown());

  // "Back Home" locks every tool and gives each the auto-lock it had.
  Tap(*monitor->Touches[Page::Monitor::BackHomeTab]);
  EXPECT_EQ(1, exits);
  for (int n = 1; n <= 3; n++) {
    EXPECT_EQ(1, sim.Reg(n, 4001)) << "tool " << n;
    EXPECT_EQ(1, sim.Reg(n, 264)) << "tool " << n;
  }
}

TEST_F(Ed1Monitor, ErrorTabShowsTheToolsRecentErrors) {
  AddEarlier("kj", 2);
  Start();
  const uint16_t codes[8] = {104, 335, 999, 113, 500, 0, 0, 0};
  for (int i = 0; i < 8; i++) sim.SetReg(1, 341 + i, codes[i]);
  Current(0);
  OpenMonitor();
  Tap(*monitor->Touches[Page::Monitor::ErrorTab]);
  ASSERT_EQ(Only("MonitorError"), Shown());
  EXPECT_EQ("- Displays up to 8 recent errors.", Core::TextOf(*monitor->Error->Title));
  struct Row {
    std::string no, code, shown;
  } rows[8] = {
      {"1", "E104", "Low Battery voltage "},
      {"2", "E335", "Converted torque is out of torque limit (%)"},
      {"3", "E999", "Undefined error code"},
      {"4", "E113", "Can\u2019t read driver parameter"},
      {"5", "E500", "Motor temperature over 80\u00B0C"},
      {"6", "", ""},
      {"7", "", ""},
      {"8", "", ""},
  };
  auto items = Core::FindViews(monitor->Error->List, [](Core::View& v) { return dynamic_cast<Unit::ErrorItem*>(&v); });
  ASSERT_EQ(8u, items.size());
  std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a->Bounds().y1 < b->Bounds().y1; });
  for (int i = 0; i < 8; i++) {
    auto& row = static_cast<Unit::ErrorItem&>(*items[size_t(i)]);
    EXPECT_EQ(rows[i].no, Core::TextOf(*row.NoText)) << i;
    EXPECT_EQ(rows[i].code, Core::TextOf(*row.CodeText)) << i;
    EXPECT_EQ(rows[i].shown, Core::ToUtf8(Views::DisplayText(row.DescText->GetString()))) << i;
  }

  // A fastening error enters the tool's list; the next refresh shows it first.
  toolsim::Result r;
  r.error = 330;
  sim.Fasten(1, r);
  ASSERT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Reg(1, 341) == 330; }, 5000));
  Tap(*monitor->Touches[Page::Monitor::ErrorTab]);
  EXPECT_EQ("E330", Core::TextOf(*static_cast<Unit::ErrorItem&>(*items[0]).CodeText));
  EXPECT_EQ("E104", Core::TextOf(*static_cast<Unit::ErrorItem&>(*items[1]).CodeText));
}

// Every text of the built-in table shows whole in its row, none cut with an
// ellipsis; the last row has no bottom line.
TEST_F(Ed1Monitor, EveryBuiltInErrorTextShowsWhole) {
  AddEarlier("kj", 2);
  StartAtHome();
  Current(0);
  ASSERT_NO_FATAL_FAILURE(OpenMonitorFromHome());
  const std::vector<uint16_t> codes = {104, 107, 108, 110, 112, 113, 114, 115, 118, 120, 122, 123, 201, 220, 300,
                                       301, 304, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 500, 501, 999};
  for (size_t from = 0; from < codes.size(); from += 8) {
    for (size_t i = 0; i < 8; i++) sim.SetReg(1, int(341 + i), from + i < codes.size() ? codes[from + i] : 0);
    Tap(*monitor->Touches[Page::Monitor::ErrorTab]);
    ASSERT_TRUE(monitor->Error->Visible());
    auto items =
        Core::FindViews(monitor->Error->List, [](Core::View& v) { return dynamic_cast<Unit::ErrorItem*>(&v); });
    ASSERT_EQ(8u, items.size());
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a->Bounds().y1 < b->Bounds().y1; });
    for (size_t i = 0; i < 8; i++) {
      auto& row = static_cast<Unit::ErrorItem&>(*items[i]);
      SCOPED_TRACE(Core::TextOf(*row.CodeText));
      if (from + i < codes.size()) {
        EXPECT_EQ(ed1::MonitorErrorText(2, codes[from + i]), row.DescText->GetString());
      }
      EXPECT_EQ("", test::NotWhole(*row.DescText));
      EXPECT_EQ(i < 7, row.Lines[2]->Visible()) << "bottom line of row " << i + 1;
    }
  }
}

TEST_F(Ed1Monitor, RemoteToolTabAndToolInitialisation) {
  AddEarlier("lnvr", 4);
  AddEarlier("kj", 2);
  Start();
  Current(0);
  remote = Core::New<Page::Remote>();
  remote->OnClose = Core::Slot::Function([this](Core::Object*) { exits++; });
  driver->root()->PresentDialog(remote);
  GuiPass();
  for (int n = 1; n <= 2; n++) sim.ClearAccesses(n);

  // An LN-type tool: the notice, and no register of the tool read or written.
  Tap(*remote->Touches[Page::Remote::Tool]);
  ASSERT_TRUE(remote->NoticePage);
  EXPECT_TRUE(remote->NoticePage->Visible());
  EXPECT_FALSE(remote->ToolPage->Visible());
  EXPECT_TRUE(sim.Accesses(1).empty());

  // A KJ-type tool made current while the tab is shown: its page, read afresh.
  Current(1);
  EXPECT_FALSE(remote->NoticePage->Visible());
  EXPECT_TRUE(remote->ToolPage->Visible());
  EXPECT_GT(Touched(2, 3303, 3313), 0);
  Current(0);
  EXPECT_TRUE(remote->NoticePage->Visible());
  EXPECT_TRUE(sim.Accesses(1).empty());
  Current(1);

  // "Tool initialize": Cancel writes nothing; OK writes 252 := 77 and drops the tool.
  auto& page = *remote->ToolPage;
  sim.ClearAccesses(2);
  Tap(*page.InitButton);
  ASSERT_TRUE(page.Popups.Confirm);
  EXPECT_EQ("Are you sure?", Core::TextOf(*page.Popups.Confirm->Message));
  Tap(*page.Popups.Confirm->CancelButton);
  EXPECT_FALSE(page.Popups.Confirm);
  EXPECT_TRUE(RegWrites(2, 252).empty());
  Tap(*page.InitButton);
  ASSERT_TRUE(page.Popups.Confirm);
  Tap(*page.Popups.Confirm->OkButton);
  EXPECT_EQ(std::vector<uint16_t>{77}, RegWrites(2, 252));
  EXPECT_TRUE(Until([&] { return State(1) != TOOL_STATE_CONNECTED; })) << "the tool is dropped";
}

}  // namespace

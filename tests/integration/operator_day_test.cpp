// One operator's day on the whole controller: the program's own start-up and
// main loop with its real screens, driven through the kit's test driver, in a
// network namespace with simulated tools on eth0 and wlan0. Needs root.
#include "gui/page/monitor/log_viewer.hpp"
#include "gui/page/operation/operation_history.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/page/settings/setting_operation1.hpp"
#include "gui/unit/browser.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/fet_item.hpp"
#include "gui/unit/select_tools_item.hpp"
#include "tests/integration/operator_day.hpp"

namespace {

using namespace e2e;
using Page::Home;

class OperatorDay : public DayEnv {
 protected:
  void DropScreens() override {
    viewer.reset();
    browser.reset();
    withoutJob.reset();
    history.reset();
    DayEnv::DropScreens();
  }
  // A row of a result table (history or log viewer) as the CSV has it:
  // time, job, tool, status ("OK"/"NG").
  static std::vector<std::string> TableRow(Core::VerticalList& list, int r) {
    auto row = std::dynamic_pointer_cast<Unit::FetItem>(list.ViewForItem(r));
    if (!row) return {"(no row)"};
    auto cell = [&](int column) {
      auto& c = row->Cells[(size_t)column - 1];
      return c && c->Visible() ? Core::TextOf(*c) : std::string("<none>");
    };
    return {Core::TextOf(*row->TimeText), cell(1), cell(4), cell(16)};
  }
  static std::vector<std::string> CsvRow(const std::vector<std::string>& csv) {
    return {csv[0], csv[1], csv[4], csv[16] == "1" ? "OK" : "NG"};
  }
  // The table holds the CSV's rows, newest first.
  static void SameAsCsv(Core::VerticalList& list, const std::vector<std::vector<std::string>>& rows) {
    ASSERT_EQ((int)rows.size(), list.NoOfItems());
    for (size_t i = 0; i < rows.size(); i++)
      EXPECT_EQ(CsvRow(rows[i]), TableRow(list, (int)(rows.size() - 1 - i))) << "row " << i;
  }
  // The file manager from its tile, today's log tapped and "Open?" confirmed.
  void OpenTodaysLog() {
    ASSERT_TRUE(TapText("File browser"));
    browser = std::dynamic_pointer_cast<Unit::Browser>(home->OpenScreen(Home::Browser));
    ASSERT_TRUE(browser);
    // ./files/log/YYYY/MM/DD/YYYYMMDD.csv
    std::string path = progrun::TodaysLog().substr(strlen("./files/"));
    for (size_t at = 0, slash; at < path.size(); at = slash + 1) {
      slash = std::min(path.find('/', at), path.size());
      ASSERT_NO_FATAL_FAILURE(TapFile(path.substr(at, slash - at)));
    }
    ASSERT_TRUE(browser->Confirm);
    Press(*browser->Confirm->OkButton);
    viewer = std::dynamic_pointer_cast<Page::LogViewer>(browser->LogViewer);
    ASSERT_TRUE(viewer);
  }
  void TapFile(const std::string& name) {
    for (int32_t i = 0; i < browser->NoOfDirs + browser->NoOfFiles; i++)
      if (Core::ToNative(browser->NameAt(i), 300) == name) {
        Core::Rect r = browser->FileList->GetItemRect(i);
        Track();
        driver->Tap({r.x1 + 100, r.y1 + r.H() / 2});
        Settle();
        return;
      }
    FAIL() << "no row " << name;
  }
  // "Close?" confirmed on the viewer, then the file manager's "Close".
  void CloseLog() {
    Press(*viewer->CloseTouch);
    ASSERT_TRUE(viewer->Confirm);
    Press(*viewer->Confirm->OkButton);
    viewer.reset();
    ASSERT_TRUE(TapText("Close"));
    ASSERT_FALSE(home->OpenScreen(Home::Browser));
    browser.reset();
  }

  Core::Ref<Page::OperationHistory> history;
  Core::Ref<Page::OperationWithoutJob> withoutJob;
  Core::Ref<Unit::Browser> browser;
  Core::Ref<Page::LogViewer> viewer;
};

TEST_F(OperatorDay, OneDayOfSetUpJobAndFreeFasteningWithADroppedToolAndARestart) {
  auto dev = Application::Device();
  // Log in (a wrong password first), register two tools from the tool box,
  // log every column and change the login password on the settings screen.
  EXPECT_FALSE(Login("0000"));
  ASSERT_TRUE(Login("1")) << "the default login password";
  ASSERT_NO_FATAL_FAILURE(RegisterFromToolBox("LNVRW1", "KWVE2"));
  ASSERT_NO_FATAL_FAILURE(ChangeSettings("Line7"));
  EXPECT_EQ(1u, setting.log.job_name);
  ASSERT_NO_FATAL_FAILURE(MakeJob(u"LNVRW1"));

  // Job mode: the job chosen on the operation screen.
  ASSERT_TRUE(TapText("Operation"));
  page = std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
  ASSERT_TRUE(page);
  ASSERT_TRUE(TapText("Open Job"));
  ASSERT_TRUE(page->JobSelector);
  ASSERT_TRUE(TapText("Door"));
  ASSERT_TRUE(Until([&] { return page->Sdx == 0 && page->StepTdx == kTdxW1 && sim.Reg(kW1, 4001) == 0; }));
  EXPECT_EQ(1, sim.Reg(kE2, 4001)) << "the other tool locked";

  // OK, then NG (not counted).
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Fasten(kW1, 2, 2, 17));
  EXPECT_EQ(1, page->ScrewDone);

  // W1 drops off the network mid-job and keeps its next result.
  sim.SetSilent(kW1, true);
  ASSERT_TRUE(Until([&] { return RegRecord(kTdxW1).state != TOOL_STATE_CONNECTED; })) << "W1 lost";
  toolsim::Result stored;
  stored.status = 1;
  stored.screw = 2;
  stored.converted = 1205;
  sim.Fasten(kW1, stored);
  ASSERT_EQ(1, sim.Stored(kW1));
  int before = get_fet_len();
  // Back on the network: the stored result is fetched and logged once.
  InFar([&] { sim.SetSilent(kW1, false); });
  ASSERT_TRUE(Until([&] { return get_fet_len() == before + 1 && sim.Stored(kW1) == 0; }, 20000));
  Settle(1000);
  EXPECT_EQ(before + 1, get_fet_len());

  // The step is done; the input step waits for input 1.
  ASSERT_TRUE(Until([&] { return page->Sdx == 1; }));
  SetInput(0, true);
  ASSERT_TRUE(Until([&] { return Out(2) == 1; })) << "output 3 high";
  ASSERT_TRUE(Until([&] { return page->DisplayJobResult == 1; }));
  EXPECT_EQ(0, page->JobNg);
  SetInput(0, false);

  // Back home, then without-job mode (the settings' first page) with E2
  // chosen in the tool box.
  Settle(2500);
  ASSERT_TRUE(TapText("Back Home"));
  ASSERT_TRUE(page->Confirm) << "the job is still loaded";
  Press(*page->Confirm->OkButton);
  ASSERT_FALSE(home->OpenScreen(Home::OperationWithJob));
  page.reset();
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  ASSERT_TRUE(hub->Operation1->Visible());
  Press(*hub->Operation1->Radios[1]);  // without Job
  ASSERT_NO_FATAL_FAILURE(LeaveSettings());
  ASSERT_EQ(1, dev->OnGetOpmode());
  Track();
  driver->Drag({640, 10}, {640, 300});
  Settle();
  auto box = std::dynamic_pointer_cast<Page::TopDownBox>(root->TopDownBox());
  ASSERT_TRUE(box);
  Core::Rect r = box->ToolList->GetItemRect(kTdxE2);
  Track();
  driver->Tap({(Unit::SelectToolsItem::kColX[Unit::SelectToolsItem::Name] +
                Unit::SelectToolsItem::kColX[Unit::SelectToolsItem::Serial]) / 2,
               (r.y1 + r.y2) / 2});
  Settle();
  box.reset();
  EXPECT_FALSE(root->TopDownBox()) << "choosing a tool closes the box";
  ASSERT_EQ(kTdxE2, dev->CurrTdx);
  ASSERT_TRUE(TapText("Operation"));
  withoutJob = std::dynamic_pointer_cast<Page::OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob));
  ASSERT_TRUE(withoutJob);
  ASSERT_TRUE(Until([&] { return sim.Reg(kE2, 4001) == 0; })) << "E2 unlocked";
  ASSERT_NO_FATAL_FAILURE(Fasten(kE2, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Fasten(kE2, 2, 2, 5));

  // Every result once: CSV rows and history items alike, in order.
  Settle(1000);
  struct Want {
    const char* job;
    const char* tool;
    const char* status;
  } want[] = {{"Door", "LNVRW1", "1"}, {"Door", "LNVRW1", "2"}, {"Door", "LNVRW1", "1"},
              {"", "KWVE2", "1"},      {"", "KWVE2", "2"}};
  auto rows = progrun::TodaysLogRows();
  ASSERT_EQ(5u, rows.size());
  ASSERT_EQ(5, get_fet_len());
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ(want[i].job, rows[i][1]) << i;
    EXPECT_EQ(want[i].tool, rows[i][4]) << i;
    EXPECT_EQ(want[i].status, rows[i][16]) << i;
  }
  EXPECT_EQ(3, sim.Acks(kW1));
  EXPECT_EQ(2, sim.Acks(kE2));

  // The history, pulled up over the without-job screen, shows the same rows.
  Track();
  driver->Drag({640, 700}, {640, 200});
  Settle();
  history = withoutJob->History;
  ASSERT_TRUE(withoutJob->IsDialog(history.get())) << "history open";
  SameAsCsv(*history->List, rows);
  Track();
  driver->Drag({640, 120}, {640, 400});
  Settle();
  ASSERT_FALSE(withoutJob->IsDialog(history.get())) << "a wipe down closes it";
  Press(*withoutJob->BackArea);
  ASSERT_FALSE(home->OpenScreen(Home::OperationWithoutJob));
  withoutJob.reset();
  history.reset();

  // And the log viewer, from the file manager.
  ASSERT_NO_FATAL_FAILURE(OpenTodaysLog());
  SameAsCsv(*viewer->List, rows);
  ASSERT_NO_FATAL_FAILURE(CloseLog());

  // The program restarts: the settings, the tools and the day's results are
  // back; only the new password logs in.
  regEvents.clear();
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_FALSE(home->AdminMenu) << "a restart starts as guest";
  EXPECT_FALSE(Login("1"));
  ASSERT_TRUE(Login("Line7"));
  EXPECT_EQ(1u, setting.operation.opmode) << "without Job";
  uint32_t* columns = &setting.log.job_name;
  for (int k = 0; k < Unit::kFetColumns; k++) EXPECT_EQ(1u, columns[k]) << "log column " << k + 1;
  ASSERT_TRUE(Until([&] { return Saw(kTdxW1, TOOL_STATE_CONNECTED) && Saw(kTdxE2, TOOL_STATE_CONNECTED); }))
      << "the registered tools come back";
  EXPECT_EQ("LNVRW1", std::string(RegRecord(kTdxW1).name));
  EXPECT_EQ(5, get_fet_len()) << "today's results read back";
  ASSERT_NO_FATAL_FAILURE(OpenTodaysLog());
  SameAsCsv(*viewer->List, rows);
  ASSERT_NO_FATAL_FAILURE(CloseLog());
  EXPECT_EQ(rows, progrun::TodaysLogRows()) << "nothing logged again";
}

}  // namespace

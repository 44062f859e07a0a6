// Stored results on screen entry: a small host screen owns the pending-result
// glue, toolsim tools hold stored results, and the real device layer carries
// them on loopback to the glue, the CSV log and the history.
#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/unit/pending_results.hpp"
#include "kit/testing/driver.hpp"
#include "native/mbus.h"
#include "native/operation.h"
#include "native/setting.h"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/program_run.hpp"

namespace {

// A screen that takes results: stored ones go to the glue, live ones are
// acknowledged and logged here.
class HostScreen : public Core::Group {
 public:
  void Init() override {
    SetBounds({0, 0, 1280, 800});
    auto self = SelfAs<HostScreen>();
    auto dev = Application::Device();
    Results = Core::New<Unit::PendingResults>();
    Results->Setup(Unit::PendingResults::WithoutJob(), *this);
    Results->PrepareTool = [this](int32_t t) { prepared.push_back(t); };
    Results->ReleaseTool = [this](int32_t t) { released.push_back(t); };
    Results->LeaveScreen = [this] { left++; };
    Results->RefreshHistory = [this] { historyRefreshes++; };
    Results->OpenDialog = [this](int, const Core::String&, const Core::String& m) { dialogs.push_back(m); };
    fasten = Core::New<Core::SystemEventHandler>();
    fasten->OnEvent = Core::Slot(self, &HostScreen::FastenEventProc);
    fasten->SetEvent(dev->FastenEvent);
    regtools = Core::New<Core::SystemEventHandler>();
    regtools->OnEvent = Core::Slot(self, &HostScreen::UpdateRegtoolsProc);
    regtools->SetEvent(dev->UpdateRegtoolsEvent);
  }
  void FastenEventProc(Core::Object*) {
    auto* c = static_cast<Unit::TdxData*>(fasten->Context.get());
    if (!c || Results->FastenEventProc(c->Tdx)) return;
    live++;
    Results->TakeResult(c->Tdx, -1, -1, 0);
  }
  void UpdateRegtoolsProc(Core::Object*) {
    auto* c = static_cast<Unit::EwEventRegtool*>(regtools->Context.get());
    if (c) Results->UpdateRegtoolsProc(c->Tdx, c->State);
  }

  Core::Ref<Unit::PendingResults> Results;
  Core::Ref<Core::SystemEventHandler> fasten, regtools;
  std::vector<int32_t> prepared, released;
  std::vector<Core::String> dialogs;
  int left = 0, live = 0, historyRefreshes = 0;
};

class PendingResultsTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    host.reset();
    GuiToolsEnv::TearDown();
  }
  // Tools registered and connected, then n[k] results stored by tool k + 1;
  // then the GUI on the real device object with the host screen.
  void Start(const std::vector<int>& stored, bool backupManager) {
    setting = dft_setting;
    for (size_t k = 0; k < stored.size(); k++) AddTool("T" + std::to_string(k + 1), k % 2 ? 1 : 2);
    StartAll();
    DiscoverAndRegisterAll();
    for (size_t k = 0; k < stored.size(); k++)
      for (int i = 1; i <= stored[k]; i++) {
        toolsim::Result r;
        r.screw = (uint16_t)(10 * (k + 1) + i);
        sim.Fasten((int)k + 1, r);  // 4015 is 0 after the connect: kept by the tool
      }
    for (size_t k = 0; k < stored.size(); k++) ASSERT_EQ(stored[k], sim.Stored((int)k + 1));
    StartDriver();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->OnSetBackupManager(backupManager);
    dev->ClearFet();
    host = Core::New<HostScreen>();
    driver->root()->Add(host);
  }
  Core::Ref<Unit::BackupDataManager> Manager() { return host->Results->BackupManagerPopup; }
  // Screen entry with stored results: the manager opens 100 ms later.
  bool EnterAndOpen() {
    host->Results->Entry();
    driver->RunFor(100);
    driver->Pass();
    return Manager() != nullptr;
  }
  Core::Ref<Unit::BackupDataToolItem> Row(int tdx) { return Manager()->Row(tdx); }
  // Two tools, the first with 3 stored results chosen for fetching; it
  // stalls after one (its acknowledgements are refused). The second drops
  // out, stores two results meanwhile and comes back: "OK" is offered again.
  void StallFirstAndBringSecondBack() {
    ASSERT_NO_FATAL_FAILURE(Start({3, 0}, true));
    ASSERT_TRUE(EnterAndOpen());
    Tap(*Row(0)->BackupButton);
    sim.RefuseWrites(1, 4016, true);
    Tap(*Manager()->OkButton);
    ASSERT_TRUE(GuiUntil([&] { return get_fet_len() == 1; }));
    EXPECT_FALSE(Manager()->OkButton->Enabled());
    sim.CloseConnections(2);
    ASSERT_TRUE(GuiUntil([&] { return State(1) != (uint32_t)TOOL_STATE_CONNECTED; }));
    for (int i = 1; i <= 2; i++) {
      toolsim::Result r;
      r.screw = (uint16_t)(20 + i);
      sim.Fasten(2, r);
    }
    int calls = 0;
    ASSERT_TRUE(GuiUntil([&] {
      if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
      return Manager()->OkButton->Enabled();
    }));
    ASSERT_TRUE(GuiUntil([&] { return sim.EventConnected(2); }));  // the tool's side may come later
    driver->Pass();
  }
  std::vector<std::vector<std::string>> CsvRows() { return progrun::TodaysLogRows(); }
  // Screw numbers of the logged rows, in log order.
  std::vector<int> LoggedScrews() {
    std::vector<int> out;
    for (int i = 0; i < get_fet_len(); i++) {
      FetItem_t item;
      if (fet_get_item(i, &item)) out.push_back(item.values[FET_SCREW_NO]);
    }
    return out;
  }

  Core::Ref<HostScreen> host;
};

TEST_F(PendingResultsTools, FetchChosenLogsEachStoredResultOnceWithoutJobAndClosesByItself) {
  ASSERT_NO_FATAL_FAILURE(Start({3, 0}, true));
  auto dev = Application::Device();
  host->Results->Entry();
  // The tool without stored results is released at once with mode 2; the
  // other is left alone and the manager opens 100 ms later.
  EXPECT_EQ(std::vector<int32_t>{1}, host->prepared);
  EXPECT_EQ(2, sim.Reg(2, 4015));
  EXPECT_EQ(0, sim.Reg(1, 4015));
  EXPECT_FALSE(Manager());
  driver->RunFor(100);
  ASSERT_TRUE(Manager());
  EXPECT_EQ(Manager(), driver->Modals().back());
  driver->Pass();
  EXPECT_EQ("3 ea", Core::TextOf(*Row(0)->DataText));
  EXPECT_TRUE(Row(0)->BackupButton->Visible());
  EXPECT_EQ("0 ea", Core::TextOf(*Row(1)->DataText));
  EXPECT_FALSE(Row(1)->BackupButton->Visible());
  EXPECT_FALSE(Row(1)->ClearButton->Visible());
  EXPECT_EQ(0, Row(0)->PP_backup) << "Clear unless chosen";

  auto row = Row(0);
  Tap(*row->BackupButton);
  EXPECT_EQ(1, row->PP_backup);
  Tap(*Manager()->OkButton);
  EXPECT_EQ(1, sim.Reg(1, 4015));
  EXPECT_TRUE(row->ValueBar->Visible());
  EXPECT_FALSE(row->BackupButton->Visible());
  EXPECT_EQ(3, row->ValueBar->MaxValue());
  ASSERT_TRUE(GuiUntil([&] { return !Manager(); })) << get_fet_len();

  // Logged once each, in order, with no job and no step; the bar reached 3.
  EXPECT_EQ(3, row->ValueBar->CurrentValue());
  EXPECT_EQ((std::vector<int>{11, 12, 13}), LoggedScrews());
  auto rows = CsvRows();
  ASSERT_EQ(3u, rows.size());
  for (auto& r : rows) {
    EXPECT_EQ("", r[1]) << "job";
    EXPECT_EQ("", r[2]) << "step";
  }
  EXPECT_EQ(3, host->historyRefreshes);
  EXPECT_EQ(0, host->live);
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Acks(1) == 3; }, 5000)) << "acknowledged once logged";
  EXPECT_EQ(0, sim.Stored(1));
  EXPECT_EQ(0, dev->PendingResults[0]);
  EXPECT_EQ(0, host->Results->PendingTotal);
  EXPECT_EQ(-1, host->Results->BackupTdx);
  EXPECT_EQ(std::vector<int32_t>{0}, host->released);
  EXPECT_TRUE(driver->Modals().empty());

  // Later results of that tool are live ones.
  sim.Fasten(1, toolsim::Result{});
  ASSERT_TRUE(GuiUntil([&] { return host->live == 1; }));
  EXPECT_EQ(4, get_fet_len());
}

TEST_F(PendingResultsTools, FetchNotChosenZeroesTheCountSetsMode2AndLogsNothing) {
  ASSERT_NO_FATAL_FAILURE(Start({3, 0}, true));
  ASSERT_TRUE(EnterAndOpen());
  Tap(*Manager()->OkButton);
  EXPECT_FALSE(Manager()) << "nothing to fetch: closed at once";
  EXPECT_EQ(0, Application::Device()->PendingResults[0]);
  EXPECT_EQ(2, sim.Reg(1, 4015));
  EXPECT_EQ((std::vector<int32_t>{0}), host->released);
  // The tool keeps them; none reaches the log, and a new result is a live one.
  driver->RunFor(1000);
  GuiPass();
  EXPECT_EQ(0, get_fet_len());
  EXPECT_EQ(3, sim.Stored(1));
  sim.Fasten(1, toolsim::Result{});
  ASSERT_TRUE(GuiUntil([&] { return host->live == 1; }));
  EXPECT_EQ(1, get_fet_len());
}

TEST_F(PendingResultsTools, CancelLocksEveryToolSwitchesTheConnectionsOffAndLeaves) {
  ASSERT_NO_FATAL_FAILURE(Start({2, 0}, true));
  ASSERT_TRUE(EnterAndOpen());
  Tap(*Manager()->CancelButton);
  EXPECT_FALSE(Manager());
  EXPECT_EQ(1, host->left);
  for (int n = 1; n <= 2; n++) {
    EXPECT_EQ(1, sim.Reg(n, 4001)) << n;
    EXPECT_EQ(0, sim.Reg(n, 4015)) << n;
  }
  EXPECT_TRUE(driver->Modals().empty());
}

TEST_F(PendingResultsTools, TheToolBeingFetchedDropsOutAndTheNextChosenToolIsFetched) {
  ASSERT_NO_FATAL_FAILURE(Start({3, 2}, true));
  ASSERT_TRUE(EnterAndOpen());
  Tap(*Row(0)->BackupButton);
  Tap(*Row(1)->BackupButton);
  // The first tool hands over one result, then its acknowledgements are
  // refused: it holds the rest until it drops out.
  sim.RefuseWrites(1, 4016, true);
  Tap(*Manager()->OkButton);
  EXPECT_EQ(5, host->Results->PendingTotal);
  EXPECT_EQ(1, sim.Reg(1, 4015));
  EXPECT_EQ(0, sim.Reg(2, 4015)) << "one tool at a time";
  ASSERT_TRUE(GuiUntil([&] { return get_fet_len() == 1; }));
  driver->RunFor(600);
  GuiPass();
  EXPECT_EQ(1, get_fet_len());
  EXPECT_EQ(0, host->Results->BackupTdx);
  sim.SetSilent(1, true);
  ASSERT_TRUE(GuiUntil([&] { return !Manager(); })) << get_fet_len();
  EXPECT_EQ((std::vector<int>{11, 21, 22}), LoggedScrews());
  EXPECT_EQ(1, sim.Reg(2, 4015));
  EXPECT_EQ(0, sim.Stored(2));
  EXPECT_EQ(0, Application::Device()->PendingResults[0]);
  EXPECT_EQ(0, host->Results->PendingTotal);
  EXPECT_EQ(0, host->live);
}

TEST_F(PendingResultsTools, AToolBackWithStoredResultsWhileFetchingIsDecidedByASecondOk) {
  ASSERT_NO_FATAL_FAILURE(StallFirstAndBringSecondBack());
  EXPECT_EQ(2, Application::Device()->PendingResults[1]);
  EXPECT_EQ("2 ea", Core::TextOf(*Row(1)->DataText));
  EXPECT_TRUE(Row(1)->BackupButton->Visible());
  EXPECT_TRUE(Row(0)->ValueBar->Visible());

  // The second "OK" adds it behind the running tool and leaves that one alone.
  Tap(*Row(1)->BackupButton);
  Tap(*Manager()->OkButton);
  EXPECT_EQ(4, host->Results->PendingTotal);
  EXPECT_EQ(0, host->Results->BackupTdx);
  EXPECT_EQ(2, Row(1)->ValueBar->MaxValue());
  EXPECT_EQ(1, Row(0)->ValueBar->CurrentValue());
  EXPECT_EQ(3, Row(0)->ValueBar->MaxValue());

  // The stalled tool drops out: the second one is fetched and the manager closes.
  sim.SetSilent(1, true);
  ASSERT_TRUE(GuiUntil([&] { return !Manager(); })) << get_fet_len();
  EXPECT_EQ((std::vector<int>{11, 21, 22}), LoggedScrews());
  EXPECT_EQ(1, sim.Reg(2, 4015));
  EXPECT_EQ(0, host->live);
}

// The running tool drops out while "OK" is offered again for a tool that came
// back: nothing is left to fetch, but the manager waits for that decision;
// "Clear" for it then closes the manager.
TEST_F(PendingResultsTools, ClearForTheToolThatCameBackClosesTheManagerWhenNothingIsLeft) {
  ASSERT_NO_FATAL_FAILURE(StallFirstAndBringSecondBack());
  sim.SetSilent(1, true);
  ASSERT_TRUE(GuiUntil([&] { return host->Results->PendingTotal == 0; }));
  GuiPass();
  ASSERT_TRUE(Manager());
  Tap(*Manager()->OkButton);
  EXPECT_FALSE(Manager());
  EXPECT_EQ(2, sim.Reg(2, 4015));
  EXPECT_EQ(0, Application::Device()->PendingResults[1]);
  EXPECT_EQ(1, get_fet_len());
  EXPECT_TRUE(driver->Modals().empty());
}

// A result taken whose acknowledgement never reached the tool is sent again
// after a reconnect; the device layer acknowledges it without passing it on,
// so the count read at the connect stays one too high. The fetch ends anyway,
// and the result is in the log once.
TEST_F(PendingResultsTools, AResultTheToolSendsAgainEndsTheFetchWithoutALogLine) {
  ASSERT_NO_FATAL_FAILURE(Start({0}, true));
  host->Results->Entry();
  EXPECT_EQ(2, sim.Reg(1, 4015));
  sim.RefuseWrites(1, 4016, true);
  sim.Fasten(1, toolsim::Result{});
  ASSERT_TRUE(GuiUntil([&] { return host->live == 1; }));
  EXPECT_EQ(1, get_fet_len());
  Modbus_FlushAcks();  // its acknowledgement was tried, and refused
  EXPECT_EQ(1, sim.Unacked(1));
  sim.RefuseWrites(1, 4016, false);
  sim.CloseConnections(1);
  ASSERT_TRUE(GuiUntil([&] { return State(0) != (uint32_t)TOOL_STATE_CONNECTED; }));
  int calls = 0;
  ASSERT_TRUE(GuiUntil([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return Manager() != nullptr;
  }));
  // The tool's side of the new event connection may come a moment after ours.
  ASSERT_TRUE(GuiUntil([&] { return sim.EventConnected(1); }));
  EXPECT_EQ(1, Application::Device()->PendingResults[0]);
  driver->Pass();
  Tap(*Row(0)->BackupButton);
  Tap(*Manager()->OkButton);
  ASSERT_TRUE(GuiUntil([&] { return !Manager(); }, 10000));
  EXPECT_EQ(1, get_fet_len());
  EXPECT_EQ(1, host->live);
  EXPECT_EQ(0, sim.Stored(1) + sim.Unacked(1));
  EXPECT_EQ(0, Application::Device()->PendingResults[0]);
  EXPECT_EQ(0, host->Results->PendingTotal);
  EXPECT_EQ(std::vector<int32_t>{0}, host->released);
}

TEST_F(PendingResultsTools, WithTheSettingOffStoredResultsArriveAsLiveOnes) {
  ASSERT_NO_FATAL_FAILURE(Start({3, 0}, false));
  host->Results->Entry();
  EXPECT_EQ((std::vector<int32_t>{0, 1}), host->prepared);
  EXPECT_EQ(1, sim.Reg(1, 4015));
  EXPECT_EQ(1, sim.Reg(2, 4015));
  ASSERT_TRUE(GuiUntil([&] { return host->live == 3; }));
  EXPECT_FALSE(Manager());
  driver->RunFor(200);
  EXPECT_FALSE(Manager());
  EXPECT_EQ(3, get_fet_len());
  // Acknowledged once logged, by the acknowledging thread.
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Acks(1) == 3; }, 5000)) << sim.Acks(1);
}

}  // namespace

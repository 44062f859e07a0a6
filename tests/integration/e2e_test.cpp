// The device layer end to end: the program's own start-up and main loop
// (EwInit, EwProcess, EwDone) run headless in this test process, inside a
// network namespace with eth0 and wlan0 (veth pairs; wlan0 holds the access
// point's address), against four simulated tools of different model families in
// a second namespace on the far side. Needs root.
#include "tests/integration/program_env.hpp"

namespace {

using namespace e2e;

class EndToEnd : public ProgramEnv {};

TEST_F(EndToEnd, ToolsOnBothLinksAreFoundRegisteredAndConnectedWithTheConnectSequence) {
  // Start-up ran to its end: the init-done event reached the device object in
  // the first pass.
  ASSERT_EQ(1, EwProcess());
  EXPECT_EQ(1, initDone);
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());
  EXPECT_EQ(1, initDone);

  // Discovery heard all four, each on the interface it sits behind.
  EXPECT_GT(sim.ScansHeard(kE1), 0);
  EXPECT_GT(sim.ScansHeard(kW2), 0);
  EXPECT_EQ(2, ToolManager_GetDiscoToolsLen());
  DiscoTool_t e1 = DiscoRecord(kE1), w2 = DiscoRecord(kW2);
  EXPECT_EQ((uint32_t)NETIF_ETH, e1.netIf);
  EXPECT_EQ((uint32_t)NETIF_WLAN, w2.netIf);
  EXPECT_EQ(1, e1.info.modelType);
  EXPECT_EQ(3, w2.info.modelType);
  EXPECT_EQ(0, strncmp(w2.defaultName, "KJ", 2)) << w2.defaultName;

  // Registered under their family names, on their own interfaces.
  RegTool_t w1 = RegRecord(kTdxW1), e2 = RegRecord(kTdxE2);
  EXPECT_STREQ("LNVRW1", w1.name);
  EXPECT_STREQ("KWVE2", e2.name);
  EXPECT_EQ((uint32_t)NETIF_WLAN, w1.netIf);
  EXPECT_EQ((uint32_t)NETIF_ETH, e2.netIf);
  EXPECT_EQ(Ip("192.168.131.20"), w1.ip);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, w1.state);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, e2.state);
  EXPECT_EQ(160u, test::ReadFile("regtools").size());
  EXPECT_TRUE(g_file_test("files/tools/LNVRW1", G_FILE_TEST_IS_DIR));
  EXPECT_TRUE(g_file_test("files/tools/KWVE2", G_FILE_TEST_IS_DIR));

  // On the tools' side: one command connection and the event connection each,
  // and the connect-time sequence first on the command connection.
  for (auto [n, model, tdx] : {std::tuple{kW1, 4, kTdxW1}, std::tuple{kE2, 5, kTdxE2}}) {
    EXPECT_EQ(1, sim.CommandClients(n)) << n;
    // The tool may take its side of a connection a moment after ours is up.
    EXPECT_TRUE(toolsim::Sim::WaitFor([&, n = n] { return sim.EventConnected(n); }, 2000)) << n;
    auto want = ConnectSequence(model, tdx);
    EXPECT_EQ(want, Head(Requests(n), want.size())) << "tool " << n;
  }
  EXPECT_EQ(2, sim.Reg(kE2, 4120));
  EXPECT_EQ(1, sim.Reg(kW1, 4001));
  // The tools left alone were never connected.
  EXPECT_EQ(0, sim.CommandClients(kE1));
  EXPECT_TRUE(sim.Accesses(kW2).empty());
}

TEST_F(EndToEnd, FasteningResultsTravelFromTheToolToTheDeviceObjectTheToolsAcknowledgementTheCsvLogAndTheHistory) {
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());
  auto dev = Application::Device();
  // The screen opens: live and stored results of both tools.
  ASSERT_NO_FATAL_FAILURE(OpenOperation());
  EXPECT_EQ(1, sim.Reg(kW1, 4015));
  EXPECT_EQ(1, sim.Reg(kE2, 4015));

  // A barcode frame in job mode makes its text the current code.
  toolsim::Result code;
  code.status = 7;
  code.barcode = "LOT-7";
  sim.Fasten(kW1, code);
  ASSERT_TRUE(Run([&] { return taker->count == 1; }, 5000));
  EXPECT_STREQ("LOT-7", Barcode_GetCurrCode());

  // An OK result of the extended family with a barcode of its own, then an NG
  // result of a basic family.
  toolsim::Result ok;
  ok.lead = 9;
  ok.timeMs = 850;
  ok.preset = 3;
  ok.target = 1234;
  ok.converted = 1250;
  ok.speed = 300;
  ok.a1 = 10;
  ok.a2 = 20;
  ok.a3 = 720;
  ok.screw = 1;
  ok.status = 1;
  ok.snug = 5;
  ok.seating = 501;
  ok.clamp = 602;
  ok.prevailing = 703;
  ok.compensation = 804;
  ok.barcode = "B1";
  sim.Fasten(kW1, ok);
  ASSERT_TRUE(Run([&] { return taker->count == 2; }, 5000));
  toolsim::Result ng;
  ng.target = 1000;
  ng.converted = 5;
  ng.status = 2;
  ng.error = 17;
  ng.screw = 2;
  sim.Fasten(kE2, ng);
  ASSERT_TRUE(Run([&] { return taker->count == 3; }, 5000));

  // The device object's events carried the tool index; the results read back
  // through the device object are the ones sent.
  ASSERT_EQ(3u, taker->taken.size());
  EXPECT_EQ(kTdxW1, taker->taken[1].tdx);
  EXPECT_EQ(kTdxE2, taker->taken[2].tdx);
  const auto& w = *taker->taken[1].data;
  EXPECT_EQ(9, w.Word0);
  EXPECT_EQ(850, w.Ftime);
  EXPECT_EQ(3, w.Preset);
  EXPECT_EQ(1234, w.Ttorque);
  EXPECT_EQ(1250, w.Ctorque);
  EXPECT_EQ(720, w.A3);
  EXPECT_EQ(1, w.ResultStatus);
  EXPECT_EQ(5, w.Snug);
  EXPECT_EQ(501, w.Seating);
  EXPECT_EQ(804, w.Compensation);
  EXPECT_EQ(u"B1", w.Barcode);
  const auto& e = *taker->taken[2].data;
  EXPECT_EQ(2, e.ResultStatus);
  EXPECT_EQ(17, e.Error);
  EXPECT_EQ(0, e.Seating);
  EXPECT_EQ(u"", e.Barcode);

  // Each was logged and then acknowledged to its tool (by the acknowledging
  // thread); without a job none was judged.
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Acks(kW1) >= 2 && sim.Acks(kE2) >= 1; }, 5000));
  RunFor(100);
  EXPECT_EQ(2, sim.Acks(kW1));
  EXPECT_EQ(1, sim.Acks(kE2));
  EXPECT_FALSE(page->Dialog2) << "Logging failed";
  EXPECT_EQ(0, page->ScrewDone);

  // The day's CSV file: the header, then one row per result; the barcode
  // column holds the current code (local barcode mode).
  std::string text = test::ReadFile(progrun::TodaysLog());
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(4u, lines.size()) << text;
  EXPECT_EQ(std::string(LOG_CSV_HEADER), lines[0] + "\n");
  auto w1 = csv_split_line(lines[2].c_str());
  auto e2 = csv_split_line(lines[3].c_str());
  ASSERT_EQ(22u, w1.size()) << lines[2];
  ASSERT_EQ(18u, e2.size()) << lines[3];
  EXPECT_EQ(",,,LOT-7,LNVRW1,850,3,12.34,12.50,300,10,20,720,1,0,0,1,5,5.01,6.02,7.03,8.04",
            lines[2].substr(19));
  EXPECT_EQ("KWVE2", e2[4]);
  EXPECT_EQ("10.00", e2[7]);
  EXPECT_EQ("0.05", e2[8]);
  EXPECT_EQ("17", e2[14]);
  EXPECT_EQ("2", e2[16]);

  // And the history store holds the same three items.
  ASSERT_EQ(3, get_fet_len());
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(1, &item));
  EXPECT_STREQ("LNVRW1", item.tool_name);
  EXPECT_EQ(6, item.kind);
  EXPECT_EQ(1234, item.values[FET_TTORQUE]);
  EXPECT_EQ(804, item.values[FET_COMPENSATION]);
  EXPECT_EQ(lines[2].substr(0, 19), item.time);
  ASSERT_TRUE(fet_get_item(2, &item));
  EXPECT_STREQ("KWVE2", item.tool_name);
  EXPECT_EQ(5, item.kind);
  EXPECT_EQ(17, item.values[FET_ERROR]);

  // A job with a fastening step on W1: the screen sets the tool up, judges
  // its result, logs it with the job and the step, and ends the job.
  g_mkdir_with_parents(JOB_DIR, 0755);
  ASSERT_EQ(0, dev->JobCreateNew(u"Panel"));
  int32_t jdx = dev->GetJobsLen() - 1;
  ASSERT_EQ(0, dev->JobLoad(jdx));
  dev->StepCreateNew(STEP_FASTENING);
  dev->SetStepName(0, u"Corner");
  dev->SetFastenToolName(0, dev->GetTdxToolName(kTdxW1));
  dev->SetFastenPresetNo(0, 4);
  dev->SetFastenNoScrews(0, 1);
  ASSERT_EQ(0, dev->JobSave(jdx));
  dev->JobFree();
  page->JobLoad(jdx);
  ASSERT_TRUE(Run([&] { return page->Sdx == 0 && page->StepWaits == 1; }, 5000));
  EXPECT_EQ(kTdxW1, page->StepTdx);
  EXPECT_EQ(5, sim.Reg(kW1, 4004));
  EXPECT_EQ(1, sim.Reg(kW1, 247));
  EXPECT_EQ(0, sim.Reg(kW1, 4001));
  EXPECT_EQ(1, sim.Reg(kE2, 4001));
  toolsim::Result done;
  done.screw = 1;
  done.status = 1;
  sim.Fasten(kW1, done);
  ASSERT_TRUE(Run([&] { return page->DisplayJobResult == 1; }, 5000));
  EXPECT_EQ(1, page->JobScrewDone);
  EXPECT_EQ(0, page->JobNg);
  EXPECT_EQ(1, sim.Reg(kW1, 4001)) << "locked after its step";
  EXPECT_EQ(3, sim.Acks(kW1));
  ASSERT_EQ(4, get_fet_len());
  text = test::ReadFile(progrun::TodaysLog());
  auto last = csv_split_line(text.substr(text.rfind('\n', text.size() - 2) + 1).c_str());
  ASSERT_GE(last.size(), 17u);
  EXPECT_EQ("Panel", last[1]);
  EXPECT_EQ("Corner", last[2]);
  EXPECT_EQ("LNVRW1", last[4]);
  EXPECT_EQ("1", last[16]);
}

TEST_F(EndToEnd, AStoppedToolIsDismissedAfterThreeMissedScansAndItsStoredResultsAreCountedWhenItComesBack) {
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegister());

  // Stop E2 just after it answered a scan, so that the scans it misses are the
  // next ones.
  int heard = sim.ScansHeard(kE2);
  ASSERT_TRUE(Run([&] { return sim.ScansHeard(kE2) > heard; }, 5000));
  RunFor(100);
  int before = scans;
  sim.SetSilent(kE2, true);
  regEvents.clear();

  // Three scans go unanswered; the keep-alive before the fourth dismisses it.
  ASSERT_TRUE(Run([&] { return Saw(kTdxE2, TOOL_STATE_IDLE); }, 20000)) << "E2 dismissed";
  EXPECT_EQ(4, scans - before);
  EXPECT_EQ((uint32_t)TOOL_STATE_IDLE, RegRecord(kTdxE2).state);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, RegRecord(kTdxW1).state);
  EXPECT_FALSE(Saw(kTdxW1, TOOL_STATE_IDLE));

  // Fastenings while it is away are stored by the tool.
  for (int i = 1; i <= 3; i++) {
    toolsim::Result r;
    r.screw = (uint16_t)i;
    sim.Fasten(kE2, r);
  }
  ASSERT_EQ(3, sim.Stored(kE2));

  // It comes back: the next scan reply connects it again, with the same sequence.
  sim.ClearAccesses(kE2);
  InFar([&] { sim.SetSilent(kE2, false); });
  ASSERT_TRUE(Run([&] { return Saw(kTdxE2, TOOL_STATE_CONNECTED); }, 10000)) << "E2 connected again";
  auto want = ConnectSequence(5, kTdxE2);
  EXPECT_EQ(want, Head(Requests(kE2), want.size()));

  // Its stored results are counted (registers 2900 and 2901) ...
  auto dev = Application::Device();
  EXPECT_EQ(3, dev->GetNoPendingEvent(kTdxE2));
  EXPECT_EQ(3, dev->PendingResults[kTdxE2]);

  // ... and fetched when the operation screen opens: each one is sent after
  // the acknowledgement of the one before, and logged.
  ASSERT_NO_FATAL_FAILURE(OpenOperation());
  EXPECT_EQ(1, sim.Reg(kE2, 4015));
  ASSERT_TRUE(Run([&] { return taker->count == 3; }, 10000)) << taker->count;
  EXPECT_EQ(0, sim.Stored(kE2));
  EXPECT_EQ(3, sim.Acks(kE2));
  EXPECT_EQ(0, dev->GetNoPendingEvent(kTdxE2));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(kTdxE2, taker->taken[(size_t)i].tdx);
    EXPECT_EQ(i + 1, taker->taken[(size_t)i].data->ScrewNo);
  }
  EXPECT_EQ(3, get_fet_len());
  std::string text = test::ReadFile(progrun::TodaysLog());
  EXPECT_EQ(4, std::count(text.begin(), text.end(), '\n')) << text;
}

}  // namespace

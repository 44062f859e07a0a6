// The earlier edition's operation screens with tools of its profile through
// its own device layer: the without-job screen's result list fed by the ring
// (order, logging, the 1024-row cap, "Clear"), its error code list and tray
// warnings; the job-mode screen's built-in error texts, sounds and barcodes.
#include <algorithm>
#include <cstring>
#include <map>

#include "edition1/gui/application/device_ed1.hpp"
#include "edition1/gui/page/operation/operation_policies.hpp"
#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/gui/unit/error_list_item.hpp"
#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "kit/core/examine.hpp"
#include "native/edition.h"
#include "native/job.h"
#include "native/setting.h"
#include "tests/integration/gui_tools_env.hpp"

namespace {

using tools_env::Res;
using Screen = ed1::OperationWithoutJob;

constexpr int kTap = 1, kNg = 2;  // tap: ok.wav once; NG: ng.wav twice

class Ed1Operation : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    screen.reset();
    job.reset();
    job_free();
    GuiToolsEnv::TearDown();
  }
  // Tools of these types, registered and connected; the GUI on the device object.
  void Start(const std::vector<uint8_t>& types) {
    setting = dft_setting;
    setting.operation.opmode = 1;
    MakeOutputFiles();
    ed1::fet_enable = 0xFF;
    Edition().results->init();
    for (size_t k = 0; k < types.size(); k++) {
      toolsim::ToolSpec s;
      s.name = "T" + std::to_string(k + 1);
      s.model = types[k];
      s.firmware = 1500;
      s.addr = tools_env::ToolAddr((int)k);
      s.modelNumber = 100 + (uint32_t)k;
      s.profile = toolsim::Profile::Earlier;
      sim.Add(s);
    }
    StartAll();
    DiscoverAndRegisterAll();
    StartDriver();
    dev = Application::Device();
    dev->nativeServices.sound = [](int n) { sounds.push_back(n); };
    sounds.clear();
    for (int n = 1; n <= sim.Count(); n++) {
      nameOf[n] = Core::ToUtf8(dev->GetTdxToolName(n - 1));
      sim.ClearAccesses(n);
    }
  }
  void Open() {
    screen = Core::New<Screen>();
    screen->OnDismiss = Core::Slot::Function([this](Core::Object*) { dismissed++; });
    driver->root()->Add(screen);
    for (int n = 1; n <= sim.Count(); n++)
      ASSERT_TRUE(GuiUntil([&] { return sim.Reg(n, 4015) == 2; })) << "tool " << n << ": live results only";
  }
  // A result of tool n, waited for until the screen has taken it.
  void Send(int n, const toolsim::Result& r) {
    int before = (int)CsvRows().size();
    sim.Fasten(n, r);
    ASSERT_TRUE(GuiUntil([&] { return (int)CsvRows().size() == before + 1; })) << "result of tool " << n;
    GuiPass();
  }
  // The list's row of item k as shown (scrolled to the newest).
  Core::Ref<ed1::FetItem> Row(int k) {
    driver->RunFor(20);
    return std::dynamic_pointer_cast<ed1::FetItem>(screen->List->ViewForItem(k));
  }
  std::string Text(const Core::Ref<Views::Text>& t) const { return t ? Core::ToUtf8(t->GetString()) : "<none>"; }
  void Keep(int count) {
    RegTool_t t{};
    g_strlcpy(t.name, "kept", sizeof t.name);
    for (int i = 0; i < count; i++) ed1::add_fet_item(0, &t);
  }

  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<Screen> screen;
  Core::Ref<Page::OperationWithJob> job;
  std::map<int, std::string> nameOf;
  int dismissed = 0;
  static inline std::vector<int> sounds;
};

TEST_F(Ed1Operation, ResultsOfSeveralToolsAreListedInRingOrderAndLoggedOnce) {
  Start({2, 3, 1});
  memset(&setting.log, 0, sizeof setting.log);  // internal, every column off
  setting.log.tool_name = 1;
  setting.log.a1 = 1;
  setting.log.status = 1;
  setting.log.snug = 1;
  Open();
  EXPECT_EQ(0, screen->List->NoOfItems());
  // Four columns share what the fixed and shown ones leave, the last the remainder.
  EXPECT_EQ((std::vector<int>{297, 247, 247, 249}),
            (std::vector<int>{screen->Widths[0], screen->Widths[7], screen->Widths[13], screen->Widths[14]}));
  for (int n = 1; n <= 3; n++) EXPECT_EQ(0, sim.Reg(n, 4001)) << "unlocked";

  const int perTool = 4;
  for (int i = 1; i <= perTool; i++)
    for (int n = 1; n <= 3; n++) {
      sounds.clear();
      uint16_t status = (uint16_t)((i + n) % 3);  // 0 other, 1 OK, 2 NG
      Send(n, Res(status, 1, (uint16_t)(1000 + i)));
      ASSERT_EQ(status == 2 ? (std::vector<int>{kNg, kNg}) : (std::vector<int>{kTap}), sounds) << status;
    }
  const int total = 3 * perTool;
  auto rows = CsvRows();
  ASSERT_EQ((size_t)total, rows.size());
  ASSERT_EQ(total, ed1::get_fet_len());
  ASSERT_EQ(total, screen->List->NoOfItems());
  // The ring holds the logged results in the same order, numbered from 1.
  for (int k = 0; k < total; k++) {
    ed1::FetRingItem_t item;
    ASSERT_TRUE(ed1::fet_get_row(k, &item));
    EXPECT_EQ((uint32_t)k + 1, item.sequence);
    EXPECT_EQ(rows[(size_t)k][4], item.tool_name) << k;
    EXPECT_EQ(rows[(size_t)k][8], Core::ToUtf8(Core::FromFloat(item.values[3] / 100.0, 2))) << k;
  }
  // Each acknowledged once, after its row (the acknowledging thread sends it).
  for (int n = 1; n <= 3; n++) {
    EXPECT_TRUE(GuiUntil([&] { return sim.Unacked(n) == 0; })) << n;
    EXPECT_EQ(perTool, sim.Acks(n)) << n;
  }
  // The newest row at the bottom, its cells in the shown columns.
  auto last = Row(total - 1);
  ASSERT_TRUE(last);
  EXPECT_EQ(std::to_string(total), Text(last->NoText));
  EXPECT_EQ(nameOf[3], Text(last->Cells[0]));
  EXPECT_EQ("OK", Text(last->Cells[13]));
  EXPECT_FALSE(last->Cells[1]) << "barcode column off";
  // The panel shows the last result.
  EXPECT_EQ(nameOf[3], Text(screen->ToolText));
  EXPECT_EQ("10.04", Text(screen->TorqueText));
  EXPECT_EQ("N.m", Text(screen->UnitText));
  // A name of one line on the line of the other values.
  double t[4], v[4];
  ASSERT_TRUE(screen->ToolText->InkBounds(t[0], t[1], t[2], t[3]));
  ASSERT_TRUE(screen->TorqueText->InkBounds(v[0], v[1], v[2], v[3]));
  EXPECT_NEAR((t[1] + t[3]) / 2, (v[1] + v[3]) / 2, 4);
}

TEST_F(Ed1Operation, TheListKeeps1024RowsAndClearStartsAgainAtOne) {
  Start({2});
  Open();
  Keep(1023);
  Send(1, Res(1, 1));
  EXPECT_EQ(1024, screen->List->NoOfItems());
  Send(1, Res(2, 2));
  EXPECT_EQ(1024, screen->List->NoOfItems());
  ed1::FetRingItem_t oldest;
  ASSERT_TRUE(ed1::fet_get_row(0, &oldest));
  EXPECT_EQ(2u, oldest.sequence) << "the first dropped off the top";
  auto newest = Row(1023);
  ASSERT_TRUE(newest);
  EXPECT_EQ("1025", Text(newest->NoText));
  EXPECT_EQ(screen->List->MinScrollOffset(), screen->List->ScrollOffset());
  // Results faster than the frames: each row shown is its ring item once drawn.
  const size_t rows = CsvRows().size();
  for (uint16_t i = 3; i <= 7; i++) sim.Fasten(1, Res(1, i));
  ASSERT_TRUE(GuiUntil([&] { return CsvRows().size() == rows + 5; }));
  ASSERT_TRUE(Row(1023));
  int shown = 0;
  for (int k = 1023; k >= 0 && screen->List->ViewForItem(k); k--, shown++) {
    ed1::FetRingItem_t item;
    ASSERT_TRUE(ed1::fet_get_row(k, &item));
    EXPECT_EQ(std::to_string(item.sequence), Text(Row(k)->NoText)) << k;
  }
  EXPECT_GT(shown, 5);
  EXPECT_EQ("1030", Text(Row(1023)->NoText));

  // "Clear ?" cancelled keeps everything; confirmed empties list, ring and panel.
  Tap(*screen->ClearButton);
  ASSERT_TRUE(screen->Confirm);
  EXPECT_EQ("Clear ?", Text(screen->Confirm->Message));
  Tap(*screen->Confirm->CancelButton);
  EXPECT_FALSE(screen->Confirm);
  EXPECT_EQ(1024, ed1::get_fet_len());
  Tap(*screen->ClearButton);
  ASSERT_TRUE(screen->Confirm);
  Tap(*screen->Confirm->OkButton);
  EXPECT_EQ(0, ed1::get_fet_len());
  EXPECT_EQ(0, screen->List->NoOfItems());
  EXPECT_EQ("", Text(screen->TorqueText));
  EXPECT_EQ("", Text(screen->StatusText));
  Send(1, Res(1, 3));
  ASSERT_EQ(1, screen->List->NoOfItems());
  auto first = Row(0);
  ASSERT_TRUE(first);
  EXPECT_EQ("1", Text(first->NoText));
  EXPECT_EQ("OK", Text(screen->StatusText));
}

// Results a tool stored while no screen took them are fetched through the
// backup data manager: logged once each, kept out of the list; the tool's
// live results enter it once they are all in.
TEST_F(Ed1Operation, StoredResultsFetchedThroughTheBackupManagerStayOutOfTheList) {
  Start({2, 2});
  for (uint16_t i = 1; i <= 3; i++) sim.Fasten(1, Res(1, i));
  ASSERT_EQ(3, sim.Stored(1));
  dev->OnSetBackupManager(true);
  screen = Core::New<Screen>();
  driver->root()->Add(screen);
  ASSERT_TRUE(GuiUntil([&] { return screen->Results->ManagerOpen(); }));
  EXPECT_EQ(2, sim.Reg(2, 4015)) << "the tool without stored results works live";
  auto m = screen->Results->BackupManagerPopup;
  driver->RunFor(20);
  auto row = m->Row(0);
  ASSERT_TRUE(row);
  row->OnSetPP_backup(1);
  Tap(*m->OkButton);
  ASSERT_TRUE(GuiUntil([&] { return !screen->Results->ManagerOpen(); }));
  EXPECT_EQ(3u, CsvRows().size());
  EXPECT_EQ(0, sim.Stored(1));
  EXPECT_EQ(0, ed1::get_fet_len()) << "stored results are logged, not listed";
  EXPECT_EQ(0x3u, ed1::Device()->OnGetFetEnable() & 0x3u) << "both tools' results let into the ring again";
  EXPECT_EQ(0, sim.Reg(1, 4001));
  Send(1, Res(1, 9));
  EXPECT_EQ(1, ed1::get_fet_len());
  EXPECT_EQ(1, screen->List->NoOfItems());
}

// A code a tool reads chooses the preset from that tool's own table: an
// entry of area 0 by the whole code, one of area 1 by the characters from..to
// (1-based) of a code long enough; the first match wins. No match, or the
// tool's barcode switch off, leaves register 4004 as it was. Both kinds of
// tool: KJ-type frames carry the code as it comes, LN-type ones in a block.
TEST_F(Ed1Operation, ACodeFromAToolChoosesThePresetFromItsTable) {
  Start({2, 1});
  for (int tdx : {0, 1}) {
    dev->SetSettingBarcodeTdx(tdx, true);
    ASSERT_EQ(0, dev->BarcodeAddPreset(tdx, u"xxABCyy", 1, 3, 5, 4));
    ASSERT_EQ(0, dev->BarcodeAddPreset(tdx, u"CODE1", 0, 0, 0, 7));
    ASSERT_EQ(0, dev->BarcodeAddPreset(tdx, u"CODE1", 0, 0, 0, 9));
  }
  Open();
  const struct {
    int n;
    std::string code;
    uint16_t preset;  // register 4004 afterwards; 0: untouched
  } cases[] = {
      {1, "CODE1", 7}, {1, "zzABCqq", 4}, {1, "QQABC", 4}, {1, "zzAB", 0}, {1, "CODE12", 0},
      {1, "ABC", 0},   {2, "CODE1", 7},   {2, "zzABCqq", 4}, {2, "CODE2", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " " + c.code);
    sim.SetReg(c.n, 4004, 0);
    toolsim::Result r = Res(7, 1);
    r.barcode = c.code;
    Send(c.n, r);
    EXPECT_EQ(c.preset, sim.Reg(c.n, 4004));
  }
  dev->SetSettingBarcodeTdx(0, false);
  sim.SetReg(1, 4004, 0);
  toolsim::Result r = Res(7, 1);
  r.barcode = "CODE1";
  Send(1, r);
  EXPECT_EQ(0, sim.Reg(1, 4004)) << "the tool's switch off";
}

TEST_F(Ed1Operation, ErrorCodeListOpensOverAScrimAndCloses) {
  Start({2});
  Open();
  Tap(*screen->ErrorCodeButton);
  auto list = screen->ErrorList;
  ASSERT_TRUE(list);
  EXPECT_EQ(driver->root()->ModalGroup(), list);
  EXPECT_EQ(42, list->List->NoOfItems());
  list->List->SetScrollOffset(list->List->MinScrollOffset());
  driver->RunFor(20);
  auto row = std::dynamic_pointer_cast<ed1::ErrorListItem>(list->List->ViewForItem(41));
  ASSERT_TRUE(row);
  EXPECT_EQ("501", Text(row->CodeText));
  EXPECT_EQ("Over temperature Battery", Text(row->DescText));
  EXPECT_EQ(-list->List->ScrollOffset(), list->ScrollBar->Position()) << "the bar follows the list";
  sounds.clear();
  Tap(*list->CloseButton);
  EXPECT_FALSE(screen->ErrorList);
  EXPECT_EQ(nullptr, driver->root()->ModalGroup());
  EXPECT_EQ((std::vector<int>{kTap}), sounds);
  // "Home" locks the tools and switches their results off.
  Tap(*screen->HomeButton);
  EXPECT_EQ(1, dismissed);
  EXPECT_EQ(1, sim.Reg(1, 4001));
  EXPECT_EQ(0, sim.Reg(1, 4015));
}

// Stubs of the tray as the device object reads it.
struct Tray {
  static inline int32_t opmode = 0, alarm = 0, preset = 3, connected = 2;
  static void Install(Application::DeviceClass& dev) {
    auto& n = dev.nativeServices;
    n.bstStatus = [] { return (int)connected; };
    n.bstPreset = [] { return preset; };
    n.bstAlarm = [] { return alarm; };
    n.bstOpmode = [] { return opmode; };
    n.bstNoSocket = [] { return (int32_t)6; };
    n.bstSetAlarm = [](int32_t) {};
    n.bstPush = [](uint32_t, uint32_t) {};
  }
};

TEST_F(Ed1Operation, WithoutJobTheTrayMustBeMasterElseItsToolIsLockedWithAWarning) {
  Start({2, 2});
  Tray::opmode = 0, Tray::alarm = 0, Tray::preset = 3, Tray::connected = 2;
  Tray::Install(*dev);
  dev->OnSetBitSocketTray(true);
  g_strlcpy(setting.operation.bst_tool_name, nameOf[2].c_str(), sizeof setting.operation.bst_tool_name);
  Open();
  driver->RunFor(150);  // the tray timer
  ASSERT_TRUE(screen->Dialog2);
  EXPECT_EQ("In Without job mode,\nBST should operate in Master mode", Text(screen->Dialog2->Message));
  EXPECT_EQ(1, screen->BstTdx);
  EXPECT_EQ(1, sim.Reg(2, 4001)) << "slave mode locks the tray's tool";
  EXPECT_EQ(0, sim.Reg(1, 4001));
  screen->CloseDialog2(nullptr);
  // Switched to master without an alarm: the tray's preset, unlocked.
  Tray::opmode = 1;
  dev->TriggerBstEvent(4 | 1, 3, 0, 1);
  GuiPass();
  EXPECT_EQ(3, sim.Reg(2, 4004));
  EXPECT_EQ(0, sim.Reg(2, 4001));
  dev->TriggerBstEvent(2, 3, 1, 1);
  GuiPass();
  EXPECT_EQ(1, sim.Reg(2, 4001)) << "alarm";
  // Back to slave: locked, and the warning again.
  Tray::opmode = 0;
  dev->TriggerBstEvent(4, 3, 0, 0);
  GuiPass();
  EXPECT_EQ(1, sim.Reg(2, 4001));
  ASSERT_TRUE(screen->Dialog1);
  EXPECT_EQ("In Without job mode,\nBST should operate in Master mode", Text(screen->Dialog1->Message));
  screen->CloseDialog1(nullptr);
  // The tray unplugged locks; back in master mode unlocks.
  dev->TriggerBstEvent(2, 3, 0, 1);
  Tray::opmode = 1;
  dev->TriggerBstHotplug(0);
  GuiPass();
  EXPECT_EQ(1, sim.Reg(2, 4001));
  dev->TriggerBstHotplug(1);
  GuiPass();
  EXPECT_EQ(0, sim.Reg(2, 4001));
  EXPECT_FALSE(screen->Dialog1);
}

TEST_F(Ed1Operation, WithoutJobATrayToolNameThatNamesNoToolIsReported) {
  Start({2});
  Tray::opmode = 1, Tray::alarm = 0, Tray::connected = 2;
  Tray::Install(*dev);
  dev->OnSetBitSocketTray(true);
  g_strlcpy(setting.operation.bst_tool_name, "nobody", sizeof setting.operation.bst_tool_name);
  Open();
  driver->RunFor(150);
  ASSERT_TRUE(screen->Dialog1);
  EXPECT_EQ("The tool specified in BST could not be found.", Text(screen->Dialog1->Message));
  EXPECT_EQ(-1, screen->BstTdx);
}

class Ed1Job : public Ed1Operation {
 protected:
  int32_t MakeJob(int screws) {
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    EXPECT_EQ(0, dev->JobCreateNew(u"Door"));
    int32_t jdx = dev->GetJobsLen() - 1;
    EXPECT_EQ(0, dev->JobLoad(jdx));
    dev->StepCreateNew(STEP_FASTENING);
    dev->SetFastenToolName(0, dev->GetTdxToolName(0));
    dev->SetFastenPresetNo(0, 1);
    dev->SetFastenNoScrews(0, screws);
    EXPECT_EQ(0, dev->JobSave(jdx));
    dev->JobFree();
    return jdx;
  }
  void OpenJob() {
    job = Core::New<Page::OperationWithJob>(ed1::WithJobPolicy());
    job->OnDismiss = Core::Slot::Function([this](Core::Object*) { dismissed++; });
    driver->root()->Add(job);
  }
  void SendDue(const toolsim::Result& r) {
    int before = (int)CsvRows().size();
    sim.Fasten(1, r);
    ASSERT_TRUE(GuiUntil([&] { return (int)CsvRows().size() == before + 1; }));
  }
};

TEST_F(Ed1Job, AJobRunsWithBuiltInErrorTextsAndTheEarlierSounds) {
  Start({2, 2});
  setting.operation.opmode = 0;
  setting.operation.barcode_scan_job_running = 1;  // left by the other program: no use here
  int32_t jdx = MakeJob(2);
  dev->ClearFet();
  OpenJob();
  // Entry with "backup manager" off: live results only, auto lock on.
  for (int n = 1; n <= 2; n++) {
    ASSERT_TRUE(GuiUntil([&] { return sim.Reg(n, 4015) == 2; })) << n;
    EXPECT_EQ(1, sim.Reg(n, 264)) << n;
  }
  EXPECT_FALSE(job->History) << "no history panel";
  job->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return job->Sdx == 0 && job->StepWaits; }));
  EXPECT_EQ(0, sim.Reg(1, 4001));
  auto& panel = *job->FasteningPanel;
  struct Case {
    toolsim::Result r;
    std::string error;
    std::vector<int> sounds;
    int done;
  } cases[] = {
      {Res(2, 1, 1200, 332), "E332 : Target torque reached over the max angle", {kNg, kNg}, 0},
      {Res(2, 1, 1200, 109), "E109 : Unknown error code", {kNg, kNg}, 0},
      {Res(2, 1, 1200, 335), "E335 : Converted torque is out of torque limit (%%)", {kNg, kNg}, 0},
      {Res(3, 1), "", {kTap}, 0},
      {Res(1, 1), "", {kTap, kTap}, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.error);
    sounds.clear();
    SendDue(c.r);
    if (!c.error.empty()) {
      EXPECT_EQ(c.error, Text(panel.ErrorText));
    }
    EXPECT_EQ(c.sounds, sounds);
    EXPECT_EQ(c.done, job->ScrewDone);
  }
  // A barcode from the tool is shown; it never releases the running job.
  toolsim::Result code = Res(7, 1);
  code.barcode = "OTHERJOB";
  SendDue(code);
  EXPECT_EQ(jdx, job->Jdx);
  EXPECT_EQ("OTHERJOB", Text(panel.BarcodeText));
  SendDue(Res(1, 2));
  ASSERT_TRUE(GuiUntil([&] { return job->Sdx != 0 || job->StepWaits == 0; }));
}

TEST_F(Ed1Job, WipesOverTheWorkImageAskForBackAndSkip) {
  Start({2});
  setting.operation.opmode = 0;
  int32_t jdx = MakeJob(3);
  OpenJob();
  job->JobLoad(jdx);
  ASSERT_TRUE(GuiUntil([&] { return job->Sdx == 0 && job->StepWaits; }));
  auto& view = *job->ImageView;
  view.SetVisible(true);
  view.SetEnabled(true);
  struct Case {
    Core::Point from, to;
    const char* question;
  } cases[] = {{{300, 400}, {900, 400}, "Back ?"}, {{900, 400}, {300, 400}, "Skip ?"}};
  for (auto& c : cases) {
    driver->Drag(c.from, c.to);
    driver->RunFor(50);
    ASSERT_TRUE(job->Confirm) << c.question;
    EXPECT_EQ(c.question, Text(job->Confirm->Message));
    Tap(*job->Confirm->CancelButton);
    EXPECT_FALSE(job->Confirm);
  }
  // A tap on the picture still leaves the full-screen view.
  job->OnSetFullScreenMode(true);
  driver->Tap({640, 400});
  EXPECT_FALSE(job->OnGetFullScreenMode());
}

TEST_F(Ed1Job, TheJobScreenWarnsOfATrayInMasterModeAndOfOneArrivingSo) {
  Start({2});
  setting.operation.opmode = 0;
  Tray::opmode = 1, Tray::alarm = 0, Tray::connected = 2;
  Tray::Install(*dev);
  dev->OnSetBitSocketTray(true);
  g_strlcpy(setting.operation.bst_tool_name, "nobody", sizeof setting.operation.bst_tool_name);
  OpenJob();
  driver->RunFor(150);
  ASSERT_TRUE(job->Dialog1);
  EXPECT_EQ("The tool specified in BST could not be found.", Text(job->Dialog1->Message));
  ASSERT_TRUE(job->Dialog2);
  EXPECT_EQ("In With job mode,\nBST should operate in Slave mode", Text(job->Dialog2->Message));
  job->CloseDialog1(nullptr);
  job->CloseDialog2(nullptr);
  sim.SetReg(1, 4001, 0);
  dev->TriggerBstHotplug(0);
  GuiPass();
  EXPECT_EQ(1, sim.Reg(1, 4001)) << "tray gone: every tool locked";
  dev->TriggerBstHotplug(1);
  GuiPass();
  ASSERT_TRUE(job->Dialog1);
  EXPECT_EQ("In With job mode,\nBST should operate in Slave mode", Text(job->Dialog1->Message));
}

}  // namespace

// The earlier edition's job, step and barcode screens on tools of the earlier
// profile: job names refused only for a slash and for another job's name as
// the job file would be named, blank and special names kept, the step
// editor's silent limit, and the result ring's gate closed on entering the
// job manager and the barcode tables, where a code of another tool opens
// nothing; a tool's results on each of these screens: the tap sound before
// the acknowledgement, and codes where the screen takes them.
#include <glib/gstdio.h>

#include <functional>
#include <utility>

// The parameter screen's headers name the shared units as Unit:: and come
// before the without-job screen's header declares a Unit of its own.
#include "edition1/gui/application/device_ed1.hpp"
#include "edition1/gui/page/params/parameters.hpp"

#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/native/ring.h"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/job/step_editor.hpp"
#include "gui/page/job/param_barcode.hpp"
#include "gui/page/job/setting_barcode.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/unit/job_table_item.hpp"
#include "gui/unit/step_table_item.hpp"
#include "kit/core/examine.hpp"
#include "native/job.h"
#include "native/mbus.h"
#include "native/setting.h"
#include "tests/integration/tools_gui_env.hpp"

namespace {

class Ed1JobScreens : public tools_env::ToolsGui {
 protected:
  void TearDown() override {
    jm.reset();
    hub.reset();
    params.reset();
    soundSim = nullptr;
    ToolsGui::TearDown();
  }
  void Start(const std::vector<uint8_t>& types) {
    setting = dft_setting;
    for (size_t k = 0; k < types.size(); k++)
      AddTool("T" + std::to_string(k + 1), types[k], 1000, "", toolsim::Profile::Earlier);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    g_mkdir_with_parents("files/job", 0755);
    load_job();
    StartGui();
    auto dev = Application::Device();
    dev->OnSetBackupManager(false);
    dev->OnSetCurrTdx(0);
  }
  // The job manager as its home tile makes it.
  void OpenJobManager() {
    auto maker = Page::HomeScreens()[Page::Home::JobManager];
    ASSERT_TRUE(maker);
    jm = std::dynamic_pointer_cast<Page::JobManager>(maker(Core::Slot()));
    ASSERT_TRUE(jm);
    app->PresentDialog(jm);
    driver->RunUntilIdle();
  }
  struct Outcome {
    bool dialogOpen;
    std::string error;  // the error pop-up's text, empty when none opened
    int ngPlays;
  };
  // The name dialog of an action ("new", "copy" or "rename" of row), name
  // typed and OK tapped; the dialog and any error pop-up closed afterwards.
  Outcome Submit(const std::string& action, const std::string& name, int row = -1) {
    if (row >= 0) jm->List->SetSelectedItem(row);
    if (action == "new") jm->NewSlot(nullptr);
    else if (action == "copy") jm->CopySlot(nullptr);
    else jm->RenameSlot(nullptr);
    Outcome o{false, "", 0};
    auto dlg = jm->Popups.InputName;
    if (!dlg) return o;
    dlg->TextBox->OnSetString(Core::S(name));
    int ng = Sounds(2);
    Tap(*dlg->OkButton);
    driver->RunUntilIdle();
    o.dialogOpen = jm->Popups.InputName != nullptr;
    o.ngPlays = Sounds(2) - ng;
    if (jm->Popups.Error) {
      o.error = Core::ToUtf8(jm->Popups.Error->Message->GetString());
      Tap(*jm->Popups.Error->OkButton);
    }
    if (jm->Popups.InputName) Tap(*jm->Popups.InputName->CancelButton);
    driver->RunUntilIdle();
    return o;
  }
  static int JobFiles() {
    GDir* d = g_dir_open("files/job", 0, nullptr);
    int n = 0;
    while (const char* f = d ? g_dir_read_name(d) : nullptr) n += g_str_has_suffix(f, ".job");
    if (d) g_dir_close(d);
    return n;
  }
  int Row(const std::string& name) { return Application::Device()->FindJdxByName(Core::S(name)); }
  // A result of tool 1, waited for until acknowledged and logged.
  void Send(const toolsim::Result& r) {
    int acks = sim.Acks(1);
    size_t rows = CsvRows().size();
    sim.Fasten(1, r);
    ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) == acks + 1 && CsvRows().size() == rows + 1; }));
    for (int i = 0; i < 10; i++) GuiPass();
    EXPECT_EQ(acks + 1, sim.Acks(1)) << "acknowledged once";
    EXPECT_EQ(rows + 1, CsvRows().size()) << "logged once";
  }
  static toolsim::Result Code(const std::string& code) {
    toolsim::Result r;
    r.status = 7;
    r.barcode = code;
    return r;
  }
  // The settings screen as the home screen presents it, on its barcode page.
  void OpenSettingsBarcode() {
    hub = Core::New<Page::Setting>();
    app->PresentDialog(hub);
    driver->RunUntilIdle();
    Tap(*hub->Touches[Page::Setting::Barcode]);
    driver->RunUntilIdle();
  }
  // The parameter screen on its barcode tab.
  void OpenParamsBarcode() {
    params = Core::New<ed1::Parameters>();
    app->PresentDialog(params);
    driver->RunUntilIdle();
    Tap(*params->Touches[ed1::Parameters::Barcode]);
    driver->RunUntilIdle();
  }

  Core::Ref<Page::JobManager> jm;
  Core::Ref<Page::Setting> hub;
  Core::Ref<ed1::Parameters> params;
  // The sounds played and the simulator they look at.
  static inline std::vector<std::pair<int, int>> heard;
  static inline toolsim::Sim* soundSim = nullptr;
};

TEST_F(Ed1JobScreens, JobNamesAreRefusedOnlyForASlashOrAnotherJobsName) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  auto dev = Application::Device();
  auto gate = ed1::Device();
  gate->OnSetFetEnable(0xFF);
  ASSERT_NO_FATAL_FAILURE(OpenJobManager());
  EXPECT_EQ(0u, gate->OnGetFetEnable());
  EXPECT_EQ(0u, ed1::fet_enable.load());

  const std::string l127(127, 'L');
  const std::string exists = "Job already exists.", slash = "Can not use \"/\" in the job name.";
  const struct {
    std::string action, name, row, error;
    bool stays;
  } cases[] = {
      {"new", "Alpha", "", "", false},
      {"new", "", "", "", true},  // silently
      {"new", "Alpha", "", exists, true},
      {"new", "a/b", "", slash, true},
      {"new", l127 + "XYZ", "", "", false},  // kept as its first 127 characters
      {"new", l127 + "Q", "", exists, true},
      {"new", "   ", "", "", false},
      {"new", "a%b!(c)", "", "", false},
      {"copy", "Alpha", "Alpha", exists, true},
      {"copy", "   ", "Alpha", exists, true},
      {"copy", l127 + "-2", "Alpha", exists, true},
      {"copy", "x/y", "Alpha", slash, true},
      {"copy", "Beta", "Alpha", "", false},
      {"rename", "Alpha", "Beta", exists, true},
      {"rename", "a/", "Beta", slash, true},
      {"rename", "", "Beta", "", true},
      {"rename", "Beta", "Beta", "", false},
      {"rename", "Gamma", "Beta", "", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.action + " " + c.name.substr(0, 20));
    int jobs = dev->GetJobsLen();
    Outcome o = Submit(c.action, c.name, c.row.empty() ? -1 : Row(c.row));
    EXPECT_EQ(c.error, o.error);
    EXPECT_EQ(c.stays, o.dialogOpen);
    EXPECT_EQ(c.error.empty() ? 0 : 2, o.ngPlays);
    bool adds = c.error.empty() && !c.stays && c.action != "rename";
    EXPECT_EQ(jobs + (adds ? 1 : 0), dev->GetJobsLen());
    EXPECT_EQ(dev->GetJobsLen(), JobFiles());
  }
  for (const char* name : {"Alpha", "   ", "a%b!(c)", "Gamma"}) EXPECT_GE(Row(name), 0) << name;
  EXPECT_GE(Row(l127), 0);
  EXPECT_EQ(-1, Row("Beta"));
  EXPECT_TRUE(g_file_test(("files/job/" + l127 + ".job").c_str(), G_FILE_TEST_EXISTS));
}

// Typed with "%" and "^": a job's name and its file's name, and a step's
// name, are the names as the operator sees them, in the lists, on the name
// dialog opened again and after the jobs are read again.
TEST_F(Ed1JobScreens, NamesTypedWithMarksAreTheNamesAsShown) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  auto dev = Application::Device();
  ASSERT_NO_FATAL_FAILURE(OpenJobManager());
  // The name dialog's text typed on its keypad, then OK.
  auto type = [&](Unit::StringInput& dlg, const std::string& name) {
    Tap(*dlg.TextBox);
    ASSERT_TRUE(dlg.TextBox->Keypad);
    dlg.TextBox->Keypad->OnSetString({});
    test::Type(*driver, *dlg.TextBox->Keypad, name);
    Tap(*dlg.TextBox->Keypad->EnterKey);
    Tap(*dlg.OkButton);
    driver->RunUntilIdle();
  };
  auto shown = [&](int row) {
    auto item = std::dynamic_pointer_cast<Unit::JobTableItem>(jm->List->ViewForItem(row));
    return item ? Core::TextOf(*item->Texts[1]) : "(no row)";
  };
  const struct {
    std::string action, name, row;
  } cases[] = {{"new", "j%1", ""}, {"new", "k%^2", ""}, {"rename", "^up 100%", "j%1"}, {"copy", "k%^2 b", "k%^2"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.action + " " + c.name);
    if (!c.row.empty()) jm->List->SetSelectedItem(Row(c.row));
    if (c.action == "new") jm->NewSlot(nullptr);
    else if (c.action == "copy") jm->CopySlot(nullptr);
    else jm->RenameSlot(nullptr);
    ASSERT_TRUE(jm->Popups.InputName);
    ASSERT_NO_FATAL_FAILURE(type(*jm->Popups.InputName, c.name));
    EXPECT_FALSE(jm->Popups.InputName);
    EXPECT_FALSE(jm->Popups.Error);
    int row = Row(c.name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(c.name, shown(row));
    EXPECT_TRUE(g_file_test(("files/job/" + c.name + ".job").c_str(), G_FILE_TEST_EXISTS));
    // Renamed again: the dialog opens on the name as it shows.
    jm->List->SetSelectedItem(row);
    jm->RenameSlot(nullptr);
    ASSERT_TRUE(jm->Popups.InputName);
    Tap(*jm->Popups.InputName->TextBox);
    ASSERT_TRUE(jm->Popups.InputName->TextBox->Keypad);
    EXPECT_EQ(c.name, Core::TextOf(*jm->Popups.InputName->TextBox->Keypad->Display));
    Tap(*jm->Popups.InputName->TextBox->Keypad->EnterKey);
    Tap(*jm->Popups.InputName->OkButton);
    EXPECT_FALSE(jm->Popups.InputName) << "the same name";
    EXPECT_EQ(row, Row(c.name));
  }
  EXPECT_EQ(3, JobFiles());

  // A step renamed in the step editor.
  jm->List->SetSelectedItem(Row("k%^2"));
  jm->EditSlot(nullptr);
  auto se = jm->StepEditor;
  ASSERT_TRUE(se);
  ASSERT_EQ(0, dev->StepCreateNew(4));
  se->RefreshSteps();
  se->List->SetSelectedItem(0);
  se->RenameSlot(nullptr);
  ASSERT_TRUE(se->Popups.InputName);
  ASSERT_NO_FATAL_FAILURE(type(*se->Popups.InputName, "wait 5%^"));
  EXPECT_EQ(u"wait 5%^", dev->GetStepName(0));
  auto step = std::dynamic_pointer_cast<Unit::StepTableItem>(se->List->ViewForItem(0));
  ASSERT_TRUE(step);
  EXPECT_EQ("wait 5%^", Core::TextOf(*step->NameText));
  ASSERT_EQ(0, dev->JobSave(Row("k%^2")));

  // Read again.
  job_free();
  load_job();
  jm->RefreshJobs();
  for (const char* name : {"^up 100%", "k%^2", "k%^2 b"}) {
    SCOPED_TRACE(name);
    int row = Row(name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(name, shown(row));
  }
  ASSERT_EQ(0, dev->JobLoad(Row("k%^2")));
  EXPECT_EQ(u"wait 5%^", dev->GetStepName(0));
}

TEST_F(Ed1JobScreens, StepCopyStopsAtTheLimitSilentlyAndBlankStepNamesAreKept) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  auto dev = Application::Device();
  ASSERT_NO_FATAL_FAILURE(OpenJobManager());
  ASSERT_EQ(0, dev->JobCreateNew(u"Long"));
  jm->RefreshJobs();
  jm->List->SetSelectedItem(0);
  jm->EditSlot(nullptr);
  auto se = jm->StepEditor;
  ASSERT_TRUE(se);
  for (int i = 0; i < 254; i++) ASSERT_EQ(0, dev->StepCreateNew(4));
  se->RefreshSteps();
  se->List->SetSelectedItem(0);
  se->CopySlot(nullptr);
  EXPECT_EQ(255, dev->GetStepsLen());
  EXPECT_FALSE(se->Popups.Error);
  int ng = Sounds(2);
  for (auto refused : {&Page::StepEditor::CopySlot, &Page::StepEditor::DelaySlot}) {
    ((*se).*refused)(nullptr);
    ASSERT_TRUE(se->Popups.Error);
    EXPECT_EQ(u"Step limit exceeded.", se->Popups.Error->Message->GetString());
    Tap(*se->Popups.Error->OkButton);
    driver->RunUntilIdle();
  }
  EXPECT_EQ(ng, Sounds(2)) << "no NG sound";
  EXPECT_EQ(255, dev->GetStepsLen());

  // Rename: empty stays open without a word; blanks are a name.
  se->List->SetSelectedItem(3);
  se->RenameSlot(nullptr);
  ASSERT_TRUE(se->Popups.InputName);
  se->Popups.InputName->TextBox->OnSetString(u"");
  Tap(*se->Popups.InputName->OkButton);
  ASSERT_TRUE(se->Popups.InputName);
  EXPECT_FALSE(se->Popups.Error);
  se->Popups.InputName->TextBox->OnSetString(u"   ");
  Tap(*se->Popups.InputName->OkButton);
  EXPECT_FALSE(se->Popups.InputName);
  EXPECT_EQ(u"   ", dev->GetStepName(3));
}

TEST_F(Ed1JobScreens, BarcodeTablesCloseTheGateAndACodeOfAnotherToolOpensNothing) {
  ASSERT_NO_FATAL_FAILURE(Start({2, 3}));
  auto dev = Application::Device();
  auto gate = ed1::Device();
  gate->OnSetFetEnable(0xFF);
  auto tools = test::Place<Page::SettingBarcode>(*driver->root(), {190, 40, 1280, 800});
  tools->Show();
  EXPECT_EQ(0u, ed1::fet_enable.load());
  ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) == 2 && sim.Reg(2, 4015) == 2; }));

  // The other tool's code: acknowledged with the tap sound, and nothing opens.
  toolsim::Result r;
  r.status = 7;
  r.barcode = "LOT-2";
  int taps = Sounds(1);
  sim.Fasten(2, r);
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(2) == 1; }));
  for (int i = 0; i < 10; i++) GuiPass();
  EXPECT_FALSE(tools->Confirm);
  EXPECT_FALSE(tools->Editor);
  EXPECT_EQ(taps + 1, Sounds(1));
  EXPECT_EQ(0, dev->CurrTdx);
  // The current tool's code opens the editor with it.
  r.barcode = "LOT-1";
  sim.Fasten(1, r);
  ASSERT_TRUE(GuiUntil([&] { return tools->Editor != nullptr; }));
  EXPECT_EQ(u"LOT-1", tools->Editor->CodeBox->String);
  Tap(*tools->Editor->CancelButton);
  tools->Hide();

  gate->OnSetFetEnable(0xFF);
  auto table = test::Place<Page::ParamBarcode>(*driver->root(), {190, 40, 1280, 800});
  table->Show();
  driver->RunFor(300);
  EXPECT_EQ(0u, ed1::fet_enable.load());
  table->Hide();
}

// Each page that takes results itself closes the gate on entry: a result
// then sent is acknowledged and logged once and never enters the without-job
// screen's list, which lets the tools in again when it opens.
TEST_F(Ed1JobScreens, AResultAfterThePageClosedTheGateStaysOutOfTheList) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  setting.operation.opmode = 1;  // without job: the gate alone keeps results out
  auto gate = ed1::Device();
  ed1::clear_fet();
  const struct {
    const char* page;
    std::function<void()> open, close;
  } cases[] = {
      {"job manager", [&] { OpenJobManager(); },
       [&] {
         jm->BackHome(nullptr);
         app->DismissDialog(jm);
         jm.reset();
       }},
      {"barcode settings", [&] { OpenSettingsBarcode(); },
       [&] {
         app->DismissDialog(hub);
         hub.reset();
       }},
      {"tool barcode table", [&] { OpenParamsBarcode(); },
       [&] {
         app->DismissDialog(params);
         params.reset();
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    gate->OnSetFetEnable(0xFF);
    ASSERT_NO_FATAL_FAILURE(c.open());
    EXPECT_EQ(0u, ed1::fet_enable.load());
    ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) == 2; }));
    toolsim::Result r;
    r.status = 1;
    ASSERT_NO_FATAL_FAILURE(Send(r));
    EXPECT_EQ(0, ed1::get_fet_len()) << "kept out of the list";
    c.close();
    driver->RunUntilIdle();
  }

  auto screen = Core::New<ed1::OperationWithoutJob>();
  app->PresentDialog(screen);
  ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) == 2; }));
  EXPECT_EQ(1u, ed1::fet_enable.load() & 1u);
  toolsim::Result r;
  r.status = 1;
  ASSERT_NO_FATAL_FAILURE(Send(r));
  EXPECT_EQ(1, ed1::get_fet_len());
  EXPECT_EQ(1, screen->List->NoOfItems());
  app->DismissDialog(screen);
}

// A result while each job screen is uppermost: one tap sound, heard before
// the tool has its acknowledgement; a code goes where that screen takes
// codes. The job manager leaves the results to the screens over it.
TEST_F(Ed1JobScreens, ToolEventsPlayTheTapSoundBeforeTheAcknowledgement) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  auto dev = Application::Device();
  // Each sound, with the acknowledgements tool 1 had received when it played.
  soundSim = &sim;
  dev->nativeServices.sound = [](int n) {
    Modbus_FlushAcks();
    heard.emplace_back(n, soundSim ? soundSim->Acks(1) : -1);
  };
  ASSERT_NO_FATAL_FAILURE(OpenJobManager());
  ASSERT_EQ(0, dev->JobCreateNew(u"Door"));
  jm->RefreshJobs();
  jm->List->SetSelectedItem(0);
  Core::Ref<Page::StepDelay> delay;
  toolsim::Result ok;
  ok.status = 1;
  const struct {
    const char* screen;
    std::function<void()> open;
    toolsim::Result result;
    std::function<void()> check;
  } cases[] = {
      {"job manager", [] {}, ok, [] {}},
      {"step editor",
       [&] {
         Tap(*jm->Buttons[5]);  // "Edit"
         ASSERT_TRUE(jm->StepEditor);
       },
       ok, [] {}},
      // A barcode delay shown with a range of a code typed before.
      {"delay editor",
       [&] {
         Tap(*jm->StepEditor->AddButtons[3]);
         delay = jm->StepEditor->Delay;
         ASSERT_TRUE(delay->Visible());
         delay->OnSetDelayType(2);
         delay->CodeBox->OnSetString(u"OLD-CODE-1");
         delay->OnSetBarcodeRange(1);
       },
       Code("LOT-9"),
       [&] {
         EXPECT_EQ(u"LOT-9", delay->CodeBox->OnGetString());
         EXPECT_EQ(0, delay->BarcodeRange) << "All";
       }},
      {"job barcode page",
       [&] {
         jm->CancelStepEditor(nullptr);
         ASSERT_FALSE(jm->StepEditor);
         Tap(*jm->Buttons[7]);  // "Barcode"
         ASSERT_TRUE(jm->Barcode);
       },
       Code("SER-4711"),
       [&] {
         auto editor = jm->Barcode->Editor;
         ASSERT_TRUE(editor);
         EXPECT_EQ(u"SER-4711", editor->CodeBox->String);
         EXPECT_EQ(-1, editor->Index) << "a new entry";
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_NO_FATAL_FAILURE(c.open());
    driver->RunUntilIdle();
    heard.clear();
    int acks = sim.Acks(1);
    ASSERT_NO_FATAL_FAILURE(Send(c.result));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, acks}}), heard) << "ok.wav once, before the acknowledgement";
    c.check();
  }
}

}  // namespace

// Names the operator typed, stored as typed, on every screen of the earlier
// program that shows them: a tool, job, step, barcode code, Wi-Fi name, file
// and folder holding "%", "^", "{" and "}" are drawn as they are stored, on
// screens opened from the home menus with tools of the earlier profile.
#include <glib/gstdio.h>

#include <functional>
#include <string>
#include <vector>

#include "edition1/gui/page/params/parameters.hpp"
#include "edition1/gui/page/settings/setting_operation.hpp"

#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/native/ring.h"
#include "gui/page/job/barcode.hpp"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/job/setting_barcode.hpp"
#include "gui/page/job/step_fastening.hpp"
#include "gui/page/job/step_editor.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_system.hpp"
#include "gui/unit/browser.hpp"
#include "gui/unit/p2p_select_file.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/p2p_select_type.hpp"
#include "gui/unit/select_job.hpp"
#include "kit/core/examine.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "tests/integration/box_over_screens.hpp"

namespace {

using Page::Home;

// What a name names; each kind is stored with its own first letter so that
// one cannot stand in for another on a screen.
enum Kind { Tool, Job, Step, Code, Ssid, File, Folder };
// Both tables are indexed by Kind, so their order must follow the enum. With the parameter "50%",
// Named(Tool) is "T50%" and Named(Code) is "C50%".
const char* const kPrefix[] = {"T", "J", "S", "C", "W", "F", "D"};
// These words are used only in failure messages.
const char* const kKindName[] = {"tool", "job", "step", "code", "SSID", "file", "folder"};

// Marks of the kit's texts and of its attributed texts, as typed.
const char* const kNames[] = {"j%1^b", "50%", "a{b}c", "x%%y", "{clr1}z"};

// The test runs once for each entry of kNames, and every stored name carries that entry after its
// kind's letter.
class Ed1StoredNames : public tools_env::BoxOverScreens, public ::testing::WithParamInterface<const char*> {
 protected:
  // Prepare also calls ed1::clear_fet, and Barcode_Load runs again here, so the next parameter
  // starts from the same barcode and fet state.
  void TearDown() override {
    BoxOverScreens::TearDown();
    Barcode_Load();
    ed1::clear_fet();
  }
  // Named is the UTF-8 text that a screen is searched for. Stored is the same text after Core::S,
  // the form the device calls take.
  std::string Named(Kind k) const { return kPrefix[k] + std::string(GetParam()); }
  Core::String Stored(Kind k) const { return Core::S(Named(k).c_str()); }

  // Tool 1 named, its Wi-Fi name and a barcode entry in the tool; a job with
  // one fastening step of that tool, and two that fail to run; the job's
  // barcode and a preset's; the default job and the tray's tool; a file, a
  // backup, an archive and a folder on the internal storage.
  void Prepare() {
    ASSERT_NO_FATAL_FAILURE(Start(toolsim::Profile::Earlier));
    ed1::clear_fet();
    auto dev = Application::Device();
    // Tool index 0 is tool 1, the tool whose registers and barcode entry are set below.
    ASSERT_EQ(0, dev->SetTdxToolName(0, Stored(Tool)));
    // The SSID goes into the 16 registers from 287 to 302 of tool 1, two bytes each, high byte
    // first, with 0 past the end. "Wx%%y" gives 287 = 'W'<<8|'x', 288 = '%'<<8|'%', 289 =
    // 'y'<<8|0, and 0 in the rest, so at most 32 bytes fit.
    std::string ssid = Named(Ssid);
    for (int k = 0; k < 16; k++) {
      auto at = [&](size_t i) { return i < ssid.size() ? (uint8_t)ssid[i] : 0; };
      sim.SetReg(1, 287 + k, (uint16_t)(at(2 * k) << 8 | at(2 * k + 1)));
    }
    sim.SetBarcodeEntry(1, 0, {3, 0, 0, Stored(Code)});
    // Job 0 is the job that later places open: one fastening step that holds the stored step name
    // and tool name, with 2 screws, saved and then freed.
    ASSERT_EQ(0, dev->JobCreateNew(Stored(Job)));
    ASSERT_EQ(0, dev->JobLoad(0));
    ASSERT_EQ(0, dev->StepCreateNew(STEP_FASTENING));
    ASSERT_EQ(0, dev->SetStepName(0, Stored(Step)));
    ASSERT_EQ(0, dev->SetFastenToolName(0, Stored(Tool)));
    ASSERT_EQ(0, dev->SetFastenNoScrews(0, 2));
    ASSERT_EQ(0, dev->JobSave(0));
    dev->JobFree();
    // A job whose step's tool is not registered, and one whose file is cut short.
    ASSERT_EQ(0, dev->JobCreateNew(Stored(Job) + u"-2"));
    ASSERT_EQ(0, dev->JobLoad(1));
    ASSERT_EQ(0, dev->StepCreateNew(STEP_FASTENING));
    // No tool has the "-gone" name, so loading job 1 has to report a step whose tool is not
    // registered.
    ASSERT_EQ(0, dev->SetFastenToolName(0, Stored(Tool) + u"-gone"));
    ASSERT_EQ(0, dev->SetFastenNoScrews(0, 2));
    ASSERT_EQ(0, dev->JobSave(1));
    dev->JobFree();
    ASSERT_EQ(0, dev->JobCreateNew(Stored(Job) + u"-3"));
    // The "-3" job's file is overwritten with a single "x" after it is created, so reading it
    // fails.
    test::WriteFile("files/job/" + Named(Job) + "-3.job", "x");
    Barcode_Load();
    // The job barcode and the preset barcode both hold the stored code, so the barcode screens
    // have it to draw next to the job.
    ASSERT_EQ(0, dev->BarcodeAddJob(8, Stored(Code), 0, 0, 0, Stored(Job)));
    ASSERT_EQ(0, dev->BarcodeAddPreset(0, Stored(Code), 0, 0, 0, 1));
    // The default job, the start on boot and the tray's tool name give the operation settings page
    // a job and a tool name to show.
    dev->SetDefaultJobName(Stored(Job));
    dev->OnSetAutoStartJobOnBoot(true);
    dev->SetBstToolName(Stored(Tool));
    // One folder and three files (no extension, .csv and .p2p) under ./files, for the browsers and
    // pickers to list.
    g_mkdir_with_parents(("files/" + Named(Folder)).c_str(), 0755);
    test::WriteFile("files/" + Named(File), "x\n");
    for (const char* ext : {".csv", ".p2p"}) test::WriteFile("files/" + Named(File) + ext, "x\n");
    dev->OnSetCurrTdx(0);
    // RunUntilIdle lets the GUI take in the current tool and the other changes before any screen
    // is opened.
    driver->RunUntilIdle();
  }

  // Every text drawn now, as its view lays it out (marks read, lines joined).
  static std::vector<std::string> Drawn(const Core::Ref<Core::View>& from) {
    std::vector<std::string> out;
    // Only shown Text views count, so a hidden view that holds the name cannot make a place pass.
    auto texts = Core::FindViews(from, [](Core::View& v) {
      return v.IsShown() && dynamic_cast<Views::Text*>(&v) != nullptr;
    });
    for (auto& v : texts) {
      std::string s;
      // Lines are joined with no separator, so a name that a view wraps over two lines still
      // matches as one string; empty texts are dropped.
      for (auto& line : static_cast<Views::Text&>(*v).Lines()) s += Core::ToUtf8(line);
      if (!s.empty()) out.push_back(s);
    }
    return out;
  }
  bool ShowsWhole(const Core::Ref<Core::View>& from, Kind k) const {
    // The whole Named text must appear inside one drawn text. If a view consumes "%", "^" or
    // "{...}" as marks, the drawn string loses them and the match fails.
    for (auto& s : Drawn(from))
      if (s.find(Named(k)) != std::string::npos) return true;
    return false;
  }
  static std::string DrawnList(const Core::Ref<Core::View>& from) {
    std::string all;
    for (auto& s : Drawn(from)) all += " | " + s;
    return all;
  }

  // The box opened from the status bar, and the icon of area on tool 1's row tapped.
  void TapToolIcon(Core::Ref<Core::SimpleTouchHandler> Page::TopDownBox::*area) {
    WipeDownFromTheStatusBar();
    auto box = Box();
    ASSERT_TRUE(box);
    // The tap goes to the centre of the area's column on row 0. A column from x 600 to 680 and a
    // row from y 100 to 140 give the point (640, 120).
    Core::Rect column = ((*box).*area)->AbsoluteBounds(), row = box->ToolList->ViewForItem(0)->AbsoluteBounds();
    driver->Tap({(column.x1 + column.x2) / 2, (row.y1 + row.y2) / 2});
    driver->RunUntilIdle();
  }
  Core::Ref<Core::Group> OpenTile(const char* tile, Home::Screen s) {
    return test::OpenByTile(*driver, *home, tile, s);
  }
  void Settle() {
    // Some screens need several GUI passes to fill in; twenty passes are followed by RunUntilIdle.
    for (int i = 0; i < 20; i++) GuiPass();
    driver->RunUntilIdle();
  }
  // The settings screen opened from its tile, entry tapped in its column.
  void OpenSettings(int32_t entry) {
    ASSERT_TRUE(OpenTile("Setting", Home::Setting));
    auto hub = std::dynamic_pointer_cast<Page::Setting>(home->OpenScreen(Home::Setting));
    ASSERT_TRUE(hub);
    // Touches is indexed by the entry values of Page::Setting, such as Operation, Barcode and
    // System.
    Tap(*hub->Touches[(size_t)entry]);
  }
  // The settings screen's page of that name.
  template <class T>
  Core::Ref<T> SettingsPage(const char* name) {
    // The page is searched by name under the settings screen. The result is null if no view has
    // that name or if it is not a T.
    return std::dynamic_pointer_cast<T>(Core::FindByName(home->OpenScreen(Home::Setting), name));
  }
};

// A place that shows stored names: opened as the operator opens it (logged
// in as administrator, on the home menu), its names looked for in what it
// draws itself (not in the screens behind it), then closed back to the menu.
struct Place {
  const char* where;
  // shows lists the kinds that must be found in what drawing returns.
  std::vector<Kind> shows;
  std::function<void()> open;
  // drawing is called only after open, because it reads views that open created.
  std::function<Core::Ref<Core::View>()> drawing;
  // close must leave the admin menu shown with no modal group, or the loop stops.
  std::function<void()> close;
};

}  // namespace

TEST_P(Ed1StoredNames, EveryScreenDrawsANameAsItIsStored) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  ASSERT_NO_FATAL_FAILURE(Login());
  auto dev = Application::Device();
  // For places that need no opening or closing, such as the status bar, which is always shown.
  auto none = [] {};
  // screen(s) builds a drawing function that returns the whole screen s.
  auto screen = [this](Home::Screen s) { return [this, s]() -> Core::Ref<Core::View> { return home->OpenScreen(s); }; };
  auto jobManager = [this] { return std::dynamic_pointer_cast<Page::JobManager>(home->OpenScreen(Home::JobManager)); };
  auto openJobManager = [this] { ASSERT_TRUE(OpenTile("Job Manager", Home::JobManager)); };
  auto closeJobManager = [this] { home->DismissJobManager(nullptr); };
  auto stepEditor = [=, this] {
    openJobManager();
    auto jm = jobManager();
    ASSERT_TRUE(jm);
    // Row 0 is job 0, the only job with a named step and a registered tool.
    jm->List->SetSelectedItem(0);
    jm->EditSlot(nullptr);
    driver->RunUntilIdle();
    ASSERT_TRUE(jm->StepEditor);
  };
  auto closeStepEditor = [=, this] {
    auto se = jobManager()->StepEditor;
    se->CancelSlot(nullptr);
    // Cancel in the step editor asks for confirmation. OK closes the editor before the job manager
    // is dismissed.
    ASSERT_TRUE(se->Popups.Confirm);
    Tap(*se->Popups.Confirm->OkButton);
    closeJobManager();
  };
  auto jobBarcodes = [=, this] {
    openJobManager();
    auto jm = jobManager();
    ASSERT_TRUE(jm);
    jm->BarcodeSlot(nullptr);
    driver->RunUntilIdle();
    ASSERT_TRUE(jm->Barcode);
  };
  auto closeJobBarcodes = [=, this] {
    auto b = jobManager()->Barcode;
    // The barcode editor is dismissed first if it is open, so Back leaves the table.
    if (b->Editor) b->DismissBarcodeEditor(nullptr);
    Tap(*b->BackButton);
    closeJobManager();
  };
  auto withJob = [this] {
    return std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
  };
  auto openWithJob = [=, this] {
    // Opmode 0 makes the Operation tile open the job-mode screen; opmode 1, set further down,
    // opens the screen without a job.
    dev->OnSetOpmode(0);
    ASSERT_TRUE(OpenTile("Operation", Home::OperationWithJob));
  };
  auto closeWithJob = [=, this] {
    auto page = withJob();
    // Whatever a job-mode place left open, the error dialog or the job list, is closed before the
    // screen is dismissed.
    if (page->Dialog1) Tap(*page->Dialog1->OkButton);
    if (page->JobSelector) page->CloseSelectJob(nullptr);
    page->JobRelease(1);
    home->DismissOperation(nullptr);
  };
  auto parameters = [this] { return std::dynamic_pointer_cast<ed1::Parameters>(home->OpenScreen(Home::Parameters)); };
  // Each call returns an opener for one tab of the parameter screen and settles it so that the
  // tab's fields are drawn.
  auto parameterTab = [=, this](int32_t tab) {
    return [=, this] {
      ASSERT_TRUE(OpenTile("Parameter", Home::Parameters));
      ASSERT_TRUE(parameters());
      Tap(*parameters()->Touches[(size_t)tab]);
      Settle();
    };
  };
  auto closeParameters = [this] { home->DismissParameter(nullptr); };

  // Places are opened, checked and closed in this order. Each must end back on the admin menu,
  // because the next place opens from there.
  const std::vector<Place> places = {
      {"status bar", {Tool}, none, [this] { return app->StatusBar; }, none},
      {"top-down tool box",
       {Tool},
       [this] {
         WipeDownFromTheStatusBar();
         ASSERT_TRUE(Box());
       },
       [this] { return Box(); },
       [this] { app->OnTop(nullptr); }},
      {"tool list editor",
       {Tool},
       [this] {
         WipeDownFromTheStatusBar();
         ASSERT_TRUE(Box());
         Tap(*Box()->EditArea);
         ASSERT_TRUE(Box()->EditWin);
       },
       [this] { return Box()->EditWin; },
       [this] {
         Box()->DismissEditWin(nullptr);
         driver->RunUntilIdle();
         app->OnTop(nullptr);
       }},
      {"tool backup, folder picker",
       {Tool},
       [this] {
         TapToolIcon(&Page::TopDownBox::BackupArea);
         ASSERT_TRUE(Box() && Box()->SelectFolder);
       },
       [this] { return Box()->SelectFolder; },
       [this] {
         Tap(*Box()->SelectFolder->CancelButton);
         app->OnTop(nullptr);
       }},
      {"tool restore, file browser",
       {File},
       [this] {
         TapToolIcon(&Page::TopDownBox::RestoreArea);
         ASSERT_TRUE(Box() && Box()->SelectFile);
         Tap(*Box()->SelectFile->BrowseButton);
       },
       [this] { return driver->root(); },
       [this] {
         auto picker = Box()->SelectFile;
         if (picker->Browser) Tap(*picker->Browser->CancelButton);
         Tap(*picker->CancelButton);
         app->OnTop(nullptr);
       }},
      {"job manager", {Job}, openJobManager, screen(Home::JobManager), closeJobManager},
      {"step editor", {Job, Step}, stepEditor, [=] { return jobManager()->StepEditor; }, closeStepEditor},
      {"fastening step",
       {Tool},
       [=, this] {
         stepEditor();
         auto se = jobManager()->StepEditor;
         // Tapping step 0 opens the fastening panel for the step that carries the stored tool
         // name.
         Tap(*se->List->ViewForItem(0));
         ASSERT_TRUE(se->Fastening && se->Fastening->Visible());
       },
       [=] { return jobManager()->StepEditor->Fastening; },
       closeStepEditor},
      {"job barcode table", {Code, Job}, jobBarcodes, [=] { return jobManager()->Barcode; }, closeJobBarcodes},
      {"job barcode editor",
       {Code, Job},
       [=, this] {
         jobBarcodes();
         auto b = jobManager()->Barcode;
         b->List->SetSelectedItem(0);
         b->EditSlot(nullptr);
         driver->RunUntilIdle();
         ASSERT_TRUE(b->Editor);
       },
       [=] { return jobManager()->Barcode->Editor; },
       closeJobBarcodes},
      {"job-mode operation, job list",
       {Job},
       [=, this] {
         openWithJob();
         ASSERT_TRUE(driver->TapText("Open Job"));
         driver->RunUntilIdle();
         ASSERT_TRUE(withJob()->JobSelector);
       },
       [=] { return withJob()->JobSelector; },
       closeWithJob},
      {"job-mode operation, job loaded",
       {Job, Step, Tool},
       [=, this] {
         openWithJob();
         // Loading job 0 puts its name, its step and its tool on the operation screen.
         withJob()->JobLoad(0);
         Settle();
       },
       screen(Home::OperationWithJob),
       closeWithJob},
      {"job-mode operation, a step's tool not registered",
       {Tool},
       [=, this] {
         openWithJob();
         // The job is looked up by its stored name; its step names the "-gone" tool, which must
         // raise Dialog1.
         withJob()->JobLoad(dev->FindJdxByName(Stored(Job) + u"-2"));
         Settle();
         ASSERT_TRUE(withJob()->Dialog1);
       },
       [=] { return withJob()->Dialog1; },
       closeWithJob},
      {"job-mode operation, a job that cannot be read",
       {Job},
       [=, this] {
         openWithJob();
         // Job "-3" holds only "x" on disk, so loading it must raise Dialog1.
         withJob()->JobLoad(dev->FindJdxByName(Stored(Job) + u"-3"));
         Settle();
         ASSERT_TRUE(withJob()->Dialog1);
       },
       [=] { return withJob()->Dialog1; },
       closeWithJob},
      {"operation without job, a result",
       {Tool, Code},
       [=, this] {
         dev->OnSetOpmode(1);
         dev->OnSetBarcodeIF(1);  // the code comes with the result
         auto page = std::dynamic_pointer_cast<ed1::OperationWithoutJob>(
             OpenTile("Operation", Home::OperationWithoutJob));
         ASSERT_TRUE(page);
         ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) != 0; }));
         toolsim::Result r;
         r.status = 1;
         r.barcode = Named(Code);
         // Acks are counted before the result is sent, so the wait below needs a new ack and
         // exactly one row in the result list.
         int acks = sim.Acks(1);
         sim.Fasten(1, r);
         ASSERT_TRUE(GuiUntil([&] { return sim.Acks(1) > acks && page->List->NoOfItems() == 1; }));
         Settle();
       },
       screen(Home::OperationWithoutJob),
       [=, this] {
         home->DismissOperation(nullptr);
         dev->OnSetBarcodeIF(0);
       }},
      {"operation without job, a scanned code",
       {Code},
       [=, this] {
         dev->OnSetOpmode(1);
         dev->OnSetBarcodeIF(1);
         auto page = std::dynamic_pointer_cast<ed1::OperationWithoutJob>(
             OpenTile("Operation", Home::OperationWithoutJob));
         ASSERT_TRUE(page);
         ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) != 0; }));
         toolsim::Result r;
         // With status 7, the code is expected in BcodeDisp, where status 1 above gives a result
         // row.
         r.status = 7;
         r.barcode = Named(Code);
         sim.Fasten(1, r);
         ASSERT_TRUE(GuiUntil([&] { return page->BcodeDisp && page->BcodeDisp->Visible(); }));
       },
       [this] {
         return std::dynamic_pointer_cast<ed1::OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob))
             ->BcodeDisp;
       },
       [=, this] {
         home->DismissOperation(nullptr);
         dev->OnSetBarcodeIF(0);
       }},
      {"settings, operation page",
       {Job, Tool},
       [=, this] {
         // The tray and opmode 1 are set before the operation page opens, so it shows the default
         // job and the tray's tool; close turns the tray off again.
         dev->OnSetBitSocketTray(true);
         dev->OnSetOpmode(1);
         OpenSettings(Page::Setting::Operation);
       },
       [this] { return SettingsPage<Core::View>("OperationPage"); },
       [=, this] {
         home->DismissSetting(nullptr);
         dev->OnSetBitSocketTray(false);
       }},
      {"settings, barcode page",
       {Code},
       [this] { OpenSettings(Page::Setting::Barcode); },
       [this] { return SettingsPage<Core::View>("BarcodePage"); },
       [this] { home->DismissSetting(nullptr); }},
      {"settings, barcode page, a code scanned on the tool",
       {Code},
       [this] {
         OpenSettings(Page::Setting::Barcode);
         auto page = SettingsPage<Page::SettingBarcode>("BarcodePage");
         ASSERT_TRUE(page);
         ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) != 0; }));
         toolsim::Result r;
         r.status = 7;
         // The "-new" suffix makes the scanned code differ from the stored entry, and the page
         // must open its editor on it.
         r.barcode = Named(Code) + "-new";
         sim.Fasten(1, r);
         ASSERT_TRUE(GuiUntil([&] { return page->Editor != nullptr; }));
       },
       [this] { return SettingsPage<Page::SettingBarcode>("BarcodePage")->Editor; },
       [this] {
         Tap(*SettingsPage<Page::SettingBarcode>("BarcodePage")->Editor->CancelButton);
         home->DismissSetting(nullptr);
       }},
      {"settings, system page, archive to load",
       {File},
       [this] {
         OpenSettings(Page::Setting::System);
         auto page = SettingsPage<Page::SettingSystem>("SystemPage");
         ASSERT_TRUE(page);
         Tap(*page->P2PButton);
         ASSERT_TRUE(page->SelectType);
         page->SelectType->Type = 1;  // load
         Tap(*page->SelectType->OkButton);
         ASSERT_TRUE(page->SelectFile);
         Tap(*page->SelectFile->BrowseButton);
         ASSERT_TRUE(page->SelectFile->Browser);
       },
       [this] { return driver->root(); },
       [this] {
         auto page = SettingsPage<Page::SettingSystem>("SystemPage");
         if (page->SelectFile && page->SelectFile->Browser) Tap(*page->SelectFile->Browser->CancelButton);
         if (page->SelectFile) Tap(*page->SelectFile->CancelButton);
         home->DismissSetting(nullptr);
       }},
      {"parameter, barcode tab",
       {Code},
       parameterTab(ed1::Parameters::Barcode),
       [=] { return parameters()->BarcodePage; },
       closeParameters},
      {"parameter, network tab",
       {Ssid},
       parameterTab(ed1::Parameters::Network),
       [=] { return parameters()->NetworkPage; },
       closeParameters},
      {"file browser",
       {File, Folder},
       [this] { ASSERT_TRUE(OpenTile("File browser", Home::Browser)); },
       screen(Home::Browser),
       [this] { home->DismissBrowser(nullptr); }},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.where);
    p.open();
    // HasFatalFailure stays true once any ASSERT in this test has failed, so after one place fails
    // to open, every later place gets a null drawing and reports its kinds as missing, while its
    // close still runs.
    auto drawing = HasFatalFailure() ? nullptr : p.drawing();
    for (Kind k : p.shows)
      EXPECT_TRUE(drawing && ShowsWhole(drawing, k))
          << kKindName[k] << " " << Named(k) << ", drawn:" << (drawing ? DrawnList(drawing) : "");
    p.close();
    driver->RunUntilIdle();
    // ASSERT ends the test here, because the places after this one all open from the menu.
    ASSERT_TRUE(home->AdminMenu && home->AdminMenu->Visible()) << "back on the menu";
    ASSERT_FALSE(app->ModalGroup()) << "back on the menu";
  }
}

// gtest numbers the instances by the index of each name in kNames.
INSTANTIATE_TEST_SUITE_P(Names, Ed1StoredNames, ::testing::ValuesIn(kNames));

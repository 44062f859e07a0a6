// Names, codes and texts are kept as typed: "%", "^", "~" and "{" are their own
// characters there, not the text views' marks. Each screen and pop-up that
// shows such a name, opened as the operator opens it, draws it as it is kept.
#include <unistd.h>

#include <cstring>

#include "gui/page/job/barcode.hpp"
#include "gui/page/job/barcode_editor_job.hpp"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/operation_history.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_operation1.hpp"
#include "gui/page/settings/setting_operation2.hpp"
#include "gui/unit/barcode_item.hpp"
#include "gui/unit/fet_item.hpp"
#include "gui/unit/job_table_item.hpp"
#include "gui/unit/select_job.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "native/operation.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/gpio.hpp"

namespace {

using Core::S;
using Page::Home;

// What a text view draws: its laid-out lines one after the other, a column's
// leading blanks left out.
std::string Drawn(Views::Text& t) {
  std::string out;
  for (auto& line : t.Lines()) out += Core::ToUtf8(line);
  size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first);
}

// Kept names holding the marks ("%", "^"), a doubled mark as a record of
// before holds it, and the attributed texts' markup openers.
const char* const kNames[] = {"j%1^b", "50%", "a{b}c", "x%%y", "{clr1}z", "t~%"};

class StoredNames : public test::ScreensFixture, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    test::MakeGpioFiles(dir / "root", true);
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    Barcode_Load();
    clear_fet();
  }
  void TearDown() override {
    page.reset();
    jm.reset();
    job_free();
    clear_fet();
    ScreensFixture::TearDown();
  }
  std::string Name() const { return GetParam(); }
  Core::String Kept() const { return S(GetParam()); }

  // A job of one step of that kind, named as kept, its step named stepName.
  int32_t MakeJob(const Core::String& name, int kind, const Core::String& stepName = u"step") {
    EXPECT_EQ(0, dev->JobCreateNew(name));
    int32_t jdx = dev->GetJobsLen() - 1;
    EXPECT_EQ(0, dev->JobLoad(jdx));
    dev->StepCreateNew(kind);
    EXPECT_EQ(0, dev->SetStepName(0, stepName));
    EXPECT_EQ(0, dev->JobSave(jdx));
    dev->JobFree();
    return jdx;
  }
  void Tap(const Core::View& v) {
    Touch(v);
    driver->RunUntilIdle();
  }
  void TapRow(Core::VerticalList& list, int i) {
    driver->Tap(list.AbsoluteOrigin() + list.GetItemRect(i).Center() - list.Bounds().Origin());
    driver->RunUntilIdle();
  }
  void TapLabel(const char* label) {
    ASSERT_TRUE(TapText(label)) << label;
    driver->RunUntilIdle();
  }
  // The job-mode operation screen from the guest menu's Operation tile.
  void OpenJobScreen() {
    dev->OnSetOpmode(0);
    dev->OnSetJobSelWithoutPwd(true);
    Start();
    TapLabel("Operation");
    page = std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
    ASSERT_TRUE(page);
  }
  // "Open Job", then the chooser's first job; the chooser's row as it showed.
  std::string ChooseFirstJob() {
    TapLabel("Open Job");
    auto chooser = page->JobSelector;
    EXPECT_TRUE(chooser);
    if (!chooser) return "(no chooser)";
    auto row = std::dynamic_pointer_cast<Unit::JobTableItem>(chooser->List->ViewForItem(0));
    std::string shown = row ? Drawn(*row->Texts[1]) : "(no row)";
    TapRow(*chooser->List, 0);
    return shown;
  }
  // The job manager from the administrator menu's tile.
  void OpenJobManager() {
    StartAsAdministrator();
    TapLabel("Job Manager");
    jm = std::dynamic_pointer_cast<Page::JobManager>(home->OpenScreen(Home::JobManager));
    ASSERT_TRUE(jm);
  }

  Core::Ref<Page::OperationWithJob> page;
  Core::Ref<Page::JobManager> jm;
};

TEST_P(StoredNames, JobScreenTitleAndChooser) {
  MakeJob(Kept(), STEP_MESSAGE);
  ASSERT_NO_FATAL_FAILURE(OpenJobScreen());
  EXPECT_EQ(Name(), ChooseFirstJob());
  ASSERT_EQ(0, page->Jdx);
  EXPECT_EQ(Name(), Drawn(*page->JobName->Text));
}

TEST_P(StoredNames, JobThatCannotBeLoadedIsNamedInTheError) {
  int32_t jdx = MakeJob(Kept(), STEP_MESSAGE);
  std::string path = std::string(JOB_DIR) + "/" + Name() + ".job";
  ASSERT_EQ(0, truncate(path.c_str(), sizeof(JobHeader_t) + 100));
  ASSERT_NO_FATAL_FAILURE(OpenJobScreen());
  ChooseFirstJob();
  EXPECT_EQ(-1, page->Jdx) << jdx;
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ("The job could not be loaded." + Name(), Drawn(*page->Dialog1->Message));
}

TEST_P(StoredNames, JobScreenHistoryRows) {
  FetItem_t item;
  memset(&item, 0, sizeof item);
  item.kind = 2;
  g_strlcpy(item.time, "2026-12-14 10:00:00", sizeof item.time);
  for (char* field : {item.job_name, item.step_name, item.barcode, item.tool_name})
    g_strlcpy(field, GetParam(), sizeof item.job_name);
  fet_append(&item);
  dev->OnSetLogJobName(true);
  dev->OnSetLogStepName(true);
  dev->OnSetLogBarcode(true);
  dev->OnSetLogToolname(true);
  ASSERT_NO_FATAL_FAILURE(OpenJobScreen());
  TapLabel("Log");
  ASSERT_TRUE(page->History);
  auto row = std::dynamic_pointer_cast<Unit::FetItem>(page->History->List->ViewForItem(0));
  ASSERT_TRUE(row);
  const char* columns[] = {"job", "step", "barcode", "tool"};
  for (int k = 0; k < 4; k++) EXPECT_EQ(Name(), Drawn(*row->Cells[size_t(k)])) << columns[k];
}

TEST_P(StoredNames, JobBarcodeTableAndItsEditor) {
  if (Name().find('~') != std::string::npos) GTEST_SKIP() << "the barcode table's file holds no \"~\"";
  MakeJob(Kept(), STEP_MESSAGE);
  dev->BarcodeAddJob(8, Kept(), 0, 0, 0, Kept());
  ASSERT_NO_FATAL_FAILURE(OpenJobManager());
  TapLabel("Barcode");
  auto table = jm->Barcode;
  ASSERT_TRUE(table);
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem>(table->List->ViewForItem(0));
  ASSERT_TRUE(row);
  EXPECT_EQ(Name(), Drawn(*row->CodeText));
  EXPECT_EQ(Name(), Drawn(*row->LastText)) << "the job name column";

  TapRow(*table->List, 0);
  TapLabel("Edit");
  auto editor = std::dynamic_pointer_cast<Page::BarcodeEditorJob>(table->Editor);
  ASSERT_TRUE(editor);
  EXPECT_EQ(Name(), Drawn(*editor->CodeBox->AttrText));
  EXPECT_EQ(Name(), Drawn(*editor->JobBox->Text));

  // The job chosen again with "...": the box shows it so too, and OK keeps it.
  editor->JobBox->OnSetString(u"");
  Tap(*editor->JobButton);
  ASSERT_TRUE(editor->SelectJob);
  TapRow(*editor->SelectJob->List, 0);
  EXPECT_EQ(Name(), Drawn(*editor->JobBox->Text));
  EXPECT_EQ(Kept(), editor->JobBox->String);
}

// A delay step's message starts with the step's name on its second line, a
// line of message text: the name shows there as it is kept.
TEST_P(StoredNames, DelayMessageTakesTheStepName) {
  MakeJob(u"job", STEP_DELAY, Kept());
  ASSERT_NO_FATAL_FAILURE(OpenJobManager());
  TapRow(*jm->List, 0);
  TapLabel("Edit");
  auto editor = jm->StepEditor;
  ASSERT_TRUE(editor);
  TapRow(*editor->List, 0);
  auto delay = editor->Delay;
  ASSERT_TRUE(delay);
  auto message = Core::FindFirstByText(delay, "Message", true);
  ASSERT_TRUE(message);
  Tap(*message);
  EXPECT_EQ(Name(), Drawn(*delay->Lines[1]->Text));
}

// The job run at start on the operation settings' second page: chosen there,
// shown as kept, and the box's keypad gives the name back unchanged.
TEST_P(StoredNames, DefaultJobOnTheOperationSettings) {
  MakeJob(Kept(), STEP_MESSAGE);
  dev->OnSetOpmode(0);
  dev->OnSetAutoStartJobOnBoot(true);
  dev->SetDefaultJobName(u"");
  ASSERT_NO_FATAL_FAILURE(StartAsAdministrator());
  TapLabel("Setting");
  auto hub = std::dynamic_pointer_cast<Page::Setting>(home->OpenScreen(Home::Setting));
  ASSERT_TRUE(hub);
  Tap(*hub->Touches[Page::Setting::Operation]);
  Tap(*hub->Operation1->Indicator->Touch);
  auto op2 = hub->Operation2;
  ASSERT_TRUE(op2->JobBox->Visible());
  Tap(*op2->JobButton);
  ASSERT_TRUE(op2->SelectJob);
  TapRow(*op2->SelectJob->List, 0);
  EXPECT_EQ(Kept(), dev->GetDefaultJobName());
  EXPECT_EQ(Name(), Drawn(*op2->JobBox->Text));

  Tap(*op2->JobBox);
  auto keypad = op2->JobBox->Keypad;
  ASSERT_TRUE(keypad);
  EXPECT_EQ(Name(), Drawn(*keypad->Display));
  Tap(*keypad->EnterKey);
  EXPECT_EQ(Kept(), dev->GetDefaultJobName());
  EXPECT_EQ(Name(), Drawn(*op2->JobBox->Text));
}

INSTANTIATE_TEST_SUITE_P(Names, StoredNames, testing::ValuesIn(kNames));

}  // namespace

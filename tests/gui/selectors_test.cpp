// The modal choosers: the touched tool, job or preset reaches the opener's
// close handler, "Cancel" leaves the opener's choice alone, the tool list
// follows registrations while open, and a tool that went away is refused.
#include <glib.h>

#include "gui/unit/select_fasten_tool.hpp"
#include "gui/unit/select_job.hpp"
#include "gui/unit/select_preset.hpp"
#include "gui/unit/tool_row.hpp"
#include "native/job.h"
#include "native/tools.h"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/support/views.hpp"

namespace {

// An opener as the screens write one: one close handler for the row touch and
// "Cancel", which tells them apart by the sender.
class Opener : public Core::Group {
 public:
  // Each Open replaces the chooser held here, and each close handler reads the chooser it opened
  // through the same member, so only one chooser of each kind is reachable at a time.
  Core::Ref<Unit::SelectFastenTool> Tools;
  Core::Ref<Unit::SelectJob> Jobs;
  Core::Ref<Unit::SelectPreset> Presets;
  // Starts as "B" so that, with A, B and C registered in that order, the preselection marks row 1.
  Core::String toolName = u"B";
  // These starting values are what a Cancel must leave in place: each test checks them after
  // tapping Cancel.
  Core::String jobName = u"(none)";
  int32_t preset = 6;
  // Counts every close-handler call, whether from a row touch or from Cancel. A wipe or a tap
  // below the last row leaves it unchanged.
  int closes = 0;

  void OpenTools() {
    Tools = Core::New<Unit::SelectFastenTool>();
    // Chained assignment: one slot serves both the row selection and the Cancel release, and
    // CloseTools tells them apart by the sender.
    Tools->OnSelect = Tools->CancelButton->OnRelease = Core::Slot(SelfAs<Opener>(), &Opener::CloseTools);
    // Preselect runs before Open, so the list opens with the row of toolName marked. A name that
    // matches no tool marks no row, and SelectedItem reads -1.
    Tools->Preselect(toolName);
    Tools->Open(*GetRoot());
  }
  void CloseTools(Core::Object* sender) {
    closes++;
    // Only a sender other than the Cancel button asks ChosenName to write toolName. ChosenName can
    // refuse and leave its argument unchanged, as the registration test shows.
    if (sender != Tools->CancelButton.get()) Tools->ChosenName(toolName);
    Tools->Close();
  }
  void OpenJobs() {
    Jobs = Core::New<Unit::SelectJob>();
    Jobs->OnSelect = Jobs->CancelButton->OnRelease = Core::Slot(SelfAs<Opener>(), &Opener::CloseJobs);
    Jobs->Open(*GetRoot());
  }
  void CloseJobs(Core::Object* sender) {
    closes++;
    // A non-Cancel close also needs a marked row. After a wipe SelectedItem is -1, so jobName
    // stays as it was.
    if (sender != Jobs->CancelButton.get() && Jobs->List->SelectedItem() >= 0) jobName = Jobs->ChosenName();
    Jobs->Close();
  }
  void OpenPresets(const Core::String& shown) {
    Presets = Core::New<Unit::SelectPreset>();
    Presets->OnSelect = Presets->CancelButton->OnRelease = Core::Slot(SelfAs<Opener>(), &Opener::ClosePresets);
    // ValueOfText maps the text shown on the step to a button index: "15" gives 14, "1" gives 0,
    // "Multi Sequence-A" gives 15 and "Multi Sequence-B" gives 16.
    Presets->OnSetSelected(Unit::SelectPreset::ValueOfText(shown));
    Presets->Open(*GetRoot());
  }
  void ClosePresets(Core::Object* sender) {
    closes++;
    // Selected is read only when the sender is not Cancel, so a Cancel leaves preset at its
    // previous value.
    if (sender != Presets->CancelButton.get()) preset = Presets->Selected;
    Presets->Close();
  }
};

// Each test gets a loaded job, an empty tool registry and an Opener covering the whole 1280x800
// screen.
class SelectorsTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // The job folder must exist before load_job runs.
    g_mkdir_with_parents(JOB_DIR, 0777);
    load_job();
    // ClearRegTools must report 0, or the test stops before any chooser is built.
    ASSERT_EQ(0, test::ClearRegTools());
    opener = test::Place<Opener>(*screen, {0, 0, 1280, 800});
  }
  void TearDown() override {
    // The opener, and any chooser it holds, is released before the registry is emptied and the
    // base fixture is torn down.
    opener.reset();
    test::EmptyRegTools();
    UnitFixture::TearDown();
  }
  void AddTool(const char* name, uint32_t state = 3) {
    // Every tool gets the same second argument and reportedName "S", so rows differ only by name
    // and state. The first test passes state 0 for C, which its own comment calls disconnected.
    RegTool_t t = test::RegTool(name, 2, state);
    g_strlcpy(t.reportedName, "S", sizeof t.reportedName);
    // AddRegTool returns the new index, which is passed on with flag 1; RemoveTool passes 0.
    // Running to idle lets an open chooser rebuild its list before the test asserts.
    Application::Device()->UpdateRegtools(test::AddRegTool(t), 1);
    driver->RunUntilIdle();
  }
  void RemoveTool(int tdx) {
    // The array entry is removed under regTools.mutex before the device is told, so the device
    // already sees the shortened array.
    g_mutex_lock(&regTools.mutex);
    g_array_remove_index(regTools.array, tdx);
    g_mutex_unlock(&regTools.mutex);
    Application::Device()->UpdateRegtools(tdx, 0);
    driver->RunUntilIdle();
  }
  void TapRow(Unit::ListSelector& s, int row) {
    // GetItemRect is relative to the chooser. Adding the chooser's origin turns the row centre
    // into a screen point: a row from y 60 to 120 in a chooser at y1 100 is tapped at y 190.
    Core::Rect r = s.List->GetItemRect(row);
    driver->Tap({(r.x1 + r.x2) / 2 + s.Bounds().x1, (r.y1 + r.y2) / 2 + s.Bounds().y1});
    driver->RunUntilIdle();
  }
  std::string ToolCell(Unit::SelectFastenTool& s, int row, int col) {
    // ViewForItem can yield no view, or a view that is not a ToolRow. The cast then gives null and
    // the cell reads "(no row)".
    auto r = std::dynamic_pointer_cast<Unit::ToolRow>(s.List->ViewForItem(row));
    return r ? Core::TextOf(*r->Texts[col]) : "(no row)";
  }
  test::TempDir tmp;
  Core::Ref<Opener> opener;
};

TEST_F(SelectorsTest, ToolTouchedReachesTheOpenerCancelKeepsIt) {
  // C is registered with state 0; A and B use the default state 3.
  for (auto* n : {"A", "B", "C"}) AddTool(n, n[0] == 'C' ? 0 : 3);
  opener->OpenTools();
  auto s = opener->Tools;
  // While open, the chooser is the root's modal group.
  EXPECT_EQ(s, root->ModalGroup());
  EXPECT_EQ(1, s->List->SelectedItem()) << "the current tool is marked";
  driver->RunUntilIdle();
  Tap(*s->CancelButton);
  EXPECT_EQ("B", Core::ToUtf8(opener->toolName));
  EXPECT_TRUE(root->Dialogs().empty());

  opener->OpenTools();
  driver->RunUntilIdle();
  // Row 2 is C, the tool registered with state 0.
  TapRow(*opener->Tools, 2);  // a disconnected tool can be chosen
  EXPECT_EQ("C", Core::ToUtf8(opener->toolName));
  // The Cancel above and this row touch make two closes.
  EXPECT_EQ(2, opener->closes);
  EXPECT_TRUE(root->Dialogs().empty());

  opener->toolName = u"Nope";
  opener->OpenTools();
  EXPECT_EQ(-1, opener->Tools->List->SelectedItem()) << "an unknown name marks no row";
  driver->RunUntilIdle();
  // Only three rows exist, so the touch at row 5 lands below them and calls no handler, as the
  // unchanged close count shows.
  TapRow(*opener->Tools, 5);  // below the last row: nothing
  EXPECT_EQ(2, opener->closes);
  Tap(*opener->Tools->CancelButton);
  // The Cancel keeps "Nope" even though no row matched it.
  EXPECT_EQ("Nope", Core::ToUtf8(opener->toolName));
}

// Eight registered tools do not fit the six rows: a wipe scrolls and chooses
// nothing, and the seventh and eighth tools can then be chosen.
TEST_F(SelectorsTest, EightToolsScrollAndTheLastOneCanBeChosen) {
  // All eight use the default state; the list shows six rows at once.
  for (auto* n : {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"}) AddTool(n);
  opener->OpenTools();
  auto s = opener->Tools;
  driver->RunUntilIdle();
  // The list's bounds are moved by the chooser's origin into screen coordinates, so the drag below
  // starts and ends inside the list.
  Core::Rect l = s->List->Bounds().Move(s->Bounds().Origin());
  // The drag goes upward from 20 px above the list's bottom to 20 px below its top, which scrolls
  // the content up.
  driver->Drag({l.x1 + 300, l.y2 - 20}, {l.x1 + 300, l.y1 + 20});
  driver->RunUntilIdle();
  EXPECT_LT(s->List->ScrollOffset(), 0);
  EXPECT_EQ(0, opener->closes) << "a wipe chooses no row";
  EXPECT_EQ("B", Core::ToUtf8(opener->toolName));
  // After the scroll, the eighth row's rect must end within the list's bounds, or the tap below
  // would miss it.
  Core::Rect r = s->List->GetItemRect(7);
  ASSERT_LE(r.y2, s->List->Bounds().y2) << "the eighth row is in view";
  TapRow(*s, 7);
  EXPECT_EQ("T8", Core::ToUtf8(opener->toolName));
}

// Names of 31 and 32 characters that differ only at their ends read
// differently: each shows whole.
TEST_F(SelectorsTest, LongNamesThatDifferAtTheirEndsShowWhole) {
  // This registers tools whose names are 31 and 32 characters long and differ only at their ends.
  test::AddLongNamedTools();
  opener->OpenTools();
  driver->RunUntilIdle();
  auto& list = *opener->Tools->List;
  std::vector<std::vector<Core::String>> shown;
  for (int i = 0; i < 2; i++) {
    auto row = std::dynamic_pointer_cast<Unit::ToolRow>(list.ViewForItem(i));
    ASSERT_TRUE(row);
    // NotWhole returns an empty string when the whole text is shown. Columns 1 and 3 are checked
    // on both rows.
    EXPECT_EQ("", test::NotWhole(*row->Texts[1])) << i;
    EXPECT_EQ("", test::NotWhole(*row->Texts[3])) << i;
    shown.push_back(row->Texts[1]->Lines());
  }
  // The shown lines of the two name cells must differ, so the differing ends are visible.
  EXPECT_NE(shown[0], shown[1]);
}

TEST_F(SelectorsTest, ToolListFollowsRegistrationsAndRefusesAToolGoneMeanwhile) {
  AddTool("A");
  AddTool("B");
  opener->OpenTools();
  auto s = opener->Tools;
  driver->RunUntilIdle();
  // The list holds one item per registered tool and grows while open when C is added.
  EXPECT_EQ(2, s->List->NoOfItems());
  AddTool("C");
  EXPECT_EQ(3, s->List->NoOfItems());
  EXPECT_EQ("C", ToolCell(*s, 2, 1));
  // Removing index 0 (A) shifts B to index 0, and the mark follows it from row 1 to row 0.
  RemoveTool(0);
  EXPECT_EQ(0, s->List->SelectedItem()) << "the mark follows tool B";
  EXPECT_EQ("B", ToolCell(*s, 0, 1));

  // Chosen, then released before the opener takes it: nothing written, an error told.
  s->OnSelect = Core::Slot();
  // OnSelect was cleared on the line above, so this touch only marks row 1 (C) and leaves the
  // chooser open.
  TapRow(*s, 1);
  EXPECT_EQ(1, s->List->SelectedItem());
  // C, the marked tool, is removed while still marked.
  RemoveTool(1);
  Core::String name = u"kept";
  // Clearing the record means only the sounds of the refusal and of its OK are seen.
  Sounds().clear();
  // ChosenName returns false for a marked tool that is no longer registered, and leaves name
  // untouched.
  EXPECT_FALSE(s->ChosenName(name));
  EXPECT_EQ("kept", Core::ToUtf8(name));
  auto error = Dialog<Unit::ErrorPopup>();
  ASSERT_TRUE(error);
  EXPECT_EQ("The chosen tool is no longer registered.", Core::TextOf(*error->Message));
  // Sound 1 comes with the error popup; the tap on its OK adds sound 3.
  EXPECT_EQ(Sounds(), std::vector<int>{1}) << "the NG sound with the error";
  driver->RunUntilIdle();
  Tap(*error->OkButton);
  EXPECT_FALSE(Dialog<Unit::ErrorPopup>());
  EXPECT_EQ(Sounds(), (std::vector<int>{1, 3})) << "the tap sound on its OK";
}

TEST_F(SelectorsTest, JobTouchedReachesTheOpenerWipeAndCancelDoNot) {
  auto dev = Application::Device();
  opener->OpenJobs();
  // With no jobs saved, the count reads "0 ea".
  EXPECT_EQ("0 ea", Core::TextOf(*opener->Jobs->CountText));
  driver->RunUntilIdle();
  Tap(*opener->Jobs->CancelButton);
  EXPECT_EQ("(none)", Core::ToUtf8(opener->jobName));

  // This creates "Job 0" to "Job 8" in order, each call returning 0, so item i holds "Job i".
  for (int i = 0; i < 9; i++) ASSERT_EQ(0, dev->JobCreateNew(u"Job " + Core::FromInt(i)));
  // Job 1 gets a fastening step and a delay step and is saved, so its row shows 2 steps. JobFree
  // unloads it before the chooser opens.
  ASSERT_EQ(0, dev->JobLoad(1));
  dev->StepCreateNew(STEP_FASTENING);
  dev->StepCreateNew(STEP_DELAY);
  ASSERT_EQ(0, dev->JobSave(1));
  dev->JobFree();
  opener->OpenJobs();
  auto s = opener->Jobs;
  driver->RunUntilIdle();
  EXPECT_EQ("9 ea", Core::TextOf(*s->CountText));
  auto row = std::dynamic_pointer_cast<Unit::SelectJobItem>(s->List->ViewForItem(1));
  ASSERT_TRUE(row);
  // The first column of item 1 reads "2", one more than the item index.
  EXPECT_EQ("2", Core::TextOf(*row->Texts[0]));
  auto first = s->List->ViewForItem(0);
  // Rows are placed 60 px apart and span the list's full width.
  EXPECT_EQ(60, row->Bounds().y1 - first->Bounds().y1) << "each row in its own place";
  EXPECT_EQ(s->List->Bounds().W(), row->Bounds().W());
  EXPECT_EQ("Job 1", Core::TextOf(*row->Texts[1]));
  int32_t steps = 0, screws = 0;
  dev->GetJobCounts(1, steps, screws);
  // The step and screw columns show the counts GetJobCounts reports for that job.
  EXPECT_EQ(std::to_string(steps), Core::TextOf(*row->Texts[2]));
  EXPECT_EQ(2, steps);
  EXPECT_EQ(std::to_string(screws), Core::TextOf(*row->Texts[3]));

  // A wipe scrolls and chooses nothing.
  Core::Rect l = s->List->Bounds().Move(s->Bounds().Origin());
  driver->Drag({l.x1 + 300, l.y2 - 20}, {l.x1 + 300, l.y1 + 20});
  driver->RunUntilIdle();
  EXPECT_LT(s->List->ScrollOffset(), 0);
  // The only close so far is the earlier Cancel, so the wipe called no handler.
  EXPECT_EQ(1, opener->closes);
  EXPECT_EQ(-1, s->List->SelectedItem());
  // This finds the item lying 30 px above the list's bottom after the scroll. The x is the list's
  // left edge relative to the chooser, plus 300.
  int32_t last = s->List->GetItemAtPosition({l.x1 - s->Bounds().x1 + 300, s->List->Bounds().y2 - 30});
  Core::Rect r = s->List->GetItemRect(last);
  driver->Tap({s->Bounds().x1 + (r.x1 + r.x2) / 2, s->Bounds().y1 + (r.y1 + r.y2) / 2});
  driver->RunUntilIdle();
  // Because job i is named "Job i", the touched item's index predicts the chosen name.
  EXPECT_EQ("Job " + std::to_string(last), Core::ToUtf8(opener->jobName));
  EXPECT_TRUE(root->Dialogs().empty());
}

TEST_F(SelectorsTest, PresetReleasedReachesTheOpenerCancelKeepsIt) {
  struct Case {
    const char* shown;
    // marked is the index of the only button expected to be checked for that shown text.
    int32_t marked;
  } cases[] = {{"15", 14}, {"Multi Sequence-B", 16}, {"Multi Sequence-A", 15}, {"1", 0}};
  for (auto& c : cases) {
    opener->OpenPresets(Core::S(c.shown));
    // Exactly one of the 17 buttons is checked, the one at marked.
    for (int32_t v = 0; v < 17; v++) EXPECT_EQ(v == c.marked, opener->Presets->Buttons[v]->Checked()) << c.shown << v;
    driver->RunUntilIdle();
    Tap(*opener->Presets->CancelButton);
  }
  // Four Cancels in a row leave preset at its starting 6.
  EXPECT_EQ(6, opener->preset) << "Cancel keeps the step's preset";
  opener->OpenPresets(u"7");
  driver->RunUntilIdle();
  // "7" marks Buttons[6], so touching it closes with the same value 6.
  Tap(*opener->Presets->Buttons[6]);  // the marked one: closes with the same value
  EXPECT_EQ(6, opener->preset);
  opener->OpenPresets(u"7");
  driver->RunUntilIdle();
  Tap(*opener->Presets->Buttons[15]);
  EXPECT_EQ(15, opener->preset);
  // Six closes: the four Cancels and the two button touches.
  EXPECT_EQ(6, opener->closes);
  EXPECT_TRUE(root->Dialogs().empty());
}

}  // namespace

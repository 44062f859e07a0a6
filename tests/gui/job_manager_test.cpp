// The job manager and the step editor with its five step editors, driven
// through the home screen onto the job files of a test folder.
#include <glib/gstdio.h>

#include <cstring>

#include "gui/page/job/job_manager.hpp"
#include "gui/unit/bitmap.hpp"
#include "gui/unit/job_table_item.hpp"
#include "gui/unit/step_table_item.hpp"
#include "native/job.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/images.hpp"

namespace {

using Core::S;
using Core::ToUtf8;

class JobManagerTest : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    g_mkdir_with_parents("files/job", 0755);
    job_free();
    load_job();
  }
  void TearDown() override {
    job_free();
    ScreensFixture::TearDown();
  }
  // Logs in and opens the job manager from its home tile.
  void Open() {
    ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
    Start();
    ASSERT_TRUE(TapText("Login"));
    driver->RunUntilIdle();
    ASSERT_TRUE(home->Password);
    home->Password->TextBox->OnSetString(u"2468");
    Touch(*home->Password->OkButton);
    driver->RunUntilIdle();
    ASSERT_TRUE(TapText("Job Manager"));
    driver->RunUntilIdle();
    jm = std::dynamic_pointer_cast<Page::JobManager>(home->OpenScreen(Page::Home::JobManager));
    ASSERT_TRUE(jm);
    EXPECT_EQ(6, dev->CurrPage);
  }
  void Press(const Core::Ref<Unit::ButtonRect>& b) {
    Touch(*b);
    driver->RunUntilIdle();
  }
  void Button(const char* label) {
    for (auto& b : jm->Buttons)
      if (b->Label == S(label)) return Press(b);
    FAIL() << label;
  }
  // Types a name into the open name dialog and confirms it.
  void Name(const std::string& name) {
    ASSERT_TRUE(jm->Popups.InputName);
    jm->Popups.InputName->TextBox->OnSetString(S(name));
    Touch(*jm->Popups.InputName->OkButton);
    driver->RunUntilIdle();
  }
  std::string NameBox() const {
    return jm->Popups.InputName ? ToUtf8(jm->Popups.InputName->TextBox->OnGetString()) : "(closed)";
  }
  std::string Error() const {
    return jm->Popups.Error ? ToUtf8(jm->Popups.Error->Message->GetString()) : "(none)";
  }
  void CloseError() {
    ASSERT_TRUE(jm->Popups.Error);
    Touch(*jm->Popups.Error->OkButton);
    driver->RunUntilIdle();
  }
  void Confirm(bool ok, const Core::Ref<Unit::ConfirmPopup>& popup) {
    ASSERT_TRUE(popup);
    Touch(ok ? *popup->OkButton : *popup->CancelButton);
    driver->RunUntilIdle();
  }
  // The texts of job row i as shown.
  std::string Row(int i) const {
    auto row = std::dynamic_pointer_cast<Unit::JobTableItem>(jm->List->ViewForItem(i));
    if (!row) return "(none)";
    std::string out;
    for (auto& t : row->Texts) out += (out.empty() ? "" : "|") + ToUtf8(t->GetString());
    return out;
  }
  void SelectJob(int i) {
    driver->Tap(jm->List->AbsoluteOrigin() + jm->List->GetItemRect(i).Center() - jm->List->Bounds().Origin());
    driver->RunUntilIdle();
    ASSERT_EQ(i, jm->Selected());
  }
  // A job of its own, opened in the step editor.
  Core::Ref<Page::StepEditor> EditNewJob() {
    MakeJobs(1);
    Open();
    return HasFatalFailure() ? nullptr : Edit(0);
  }
  Core::Ref<Page::StepEditor> Edit(int i) {
    SelectJob(i);
    Button("Edit");
    return jm->StepEditor;
  }
  void SelectStep(const Core::Ref<Page::StepEditor>& se, int i) {
    driver->Tap(se->List->AbsoluteOrigin() + se->List->GetItemRect(i).Center() - se->List->Bounds().Origin());
    driver->RunUntilIdle();
    ASSERT_EQ(i, se->Selected());
  }
  // Taps the shown view of that text inside a group.
  void TapIn(const Core::Ref<Core::Group>& g, const std::string& text) {
    auto v = Core::FindFirstByText(g, text, true);
    ASSERT_TRUE(v) << text;
    Touch(*v);
    driver->RunUntilIdle();
  }
  // Job files "job0".. of empty jobs, written as the job store writes them
  // (without its sync per file), then the job folder read again.
  void MakeJobs(int count) {
    for (int i = 0; i < count; i++) {
      JobHeader_t h{};
      memcpy(h.magic, JOB_MAGIC, 8);
      h.b9 = 1;
      h.entry.index = (uint32_t)i;
      std::string name = "job" + std::to_string(i);
      g_strlcpy(h.entry.name, name.c_str(), sizeof h.entry.name);
      test::WriteFile("files/job/" + name + ".job", std::string(reinterpret_cast<const char*>(&h), sizeof h));
    }
    load_job();
  }

  Core::Ref<Page::JobManager> jm;
};

TEST_F(JobManagerTest, NewCopyRenameDeleteAndOrderTheJobFiles) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(0, jm->List->NoOfItems());
  EXPECT_FALSE(jm->Scrollbar->Visible());

  // New proposes new_job, then the first free number.
  Button("New");
  EXPECT_EQ("Add new job", ToUtf8(jm->Popups.InputName->Title->GetString()));
  EXPECT_EQ("new_job", NameBox());
  Name("new_job");
  EXPECT_FALSE(jm->Popups.InputName);
  EXPECT_TRUE(g_file_test("files/job/new_job.job", G_FILE_TEST_EXISTS));
  EXPECT_EQ("1|new_job|0|0", Row(0));
  EXPECT_EQ(0, jm->Selected()) << "the new job is selected";
  test::WriteFile("files/job/new_job1.job", "");
  test::WriteFile("files/job/new_job3.job", "");
  Button("New");
  EXPECT_EQ("new_job2", NameBox());
  Name("second");

  // Copy proposes name + 1, then the next free number.
  SelectJob(0);
  Button("Copy");
  EXPECT_EQ("Copy job", ToUtf8(jm->Popups.InputName->Title->GetString()));
  EXPECT_EQ("new_job2", NameBox()) << "new_job1 exists";
  Name("copy");
  EXPECT_EQ("3|copy|0|0", Row(2));
  EXPECT_EQ(2, jm->Selected());

  // Rename: the same name passes, a new one moves the file.
  Button("Rename");
  EXPECT_EQ("copy", NameBox());
  Name("copy");
  EXPECT_FALSE(jm->Popups.InputName);
  Button("Rename");
  Name("renamed");
  EXPECT_EQ("3|renamed|0|0", Row(2));
  EXPECT_FALSE(g_file_test("files/job/copy.job", G_FILE_TEST_EXISTS));
  EXPECT_TRUE(g_file_test("files/job/renamed.job", G_FILE_TEST_EXISTS));

  // Up on the first row and Down on the last do nothing; moves follow the selection.
  Button("Down");
  EXPECT_EQ("3|renamed|0|0", Row(2));
  Button("Up");
  EXPECT_EQ("2|renamed|0|0", Row(1));
  EXPECT_EQ(1, jm->Selected());
  Button("Up");
  EXPECT_EQ("1|renamed|0|0", Row(0));
  Button("Up");
  EXPECT_EQ("1|renamed|0|0", Row(0));
  Button("Down");
  EXPECT_EQ("2|renamed|0|0", Row(1));
  // The order is kept in the job files.
  load_job();
  EXPECT_STREQ("new_job", get_jobname_jdx(0));
  EXPECT_STREQ("renamed", get_jobname_jdx(1));
  EXPECT_STREQ("second", get_jobname_jdx(2));

  // Delete asks first; Cancel keeps the job, OK removes it and clears the selection.
  Button("Delete");
  Confirm(false, jm->Popups.Confirm);
  EXPECT_EQ(3, jm->List->NoOfItems());
  Button("Delete");
  EXPECT_EQ("Delete?", ToUtf8(jm->Popups.Confirm->Message->GetString()));
  Confirm(true, jm->Popups.Confirm);
  EXPECT_EQ(2, jm->List->NoOfItems());
  EXPECT_FALSE(g_file_test("files/job/renamed.job", G_FILE_TEST_EXISTS));
  EXPECT_EQ(-1, jm->Selected());
  Button("Delete");
  EXPECT_FALSE(jm->Popups.Confirm) << "nothing selected";
  EXPECT_EQ("2|second|0|0", Row(1));

  // Home leaves the screen.
  Press(jm->HomeButton);
  EXPECT_FALSE(home->OpenScreen(Page::Home::JobManager));
  EXPECT_EQ(1, dev->CurrPage);
}

TEST_F(JobManagerTest, RefusedNames) {
  MakeJobs(1);  // job0
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::string longest(127, 'n');
  struct Case {
    std::string name, error, boxAfter;
  } cases[] = {
      {"", "Please enter a job name.", ""},
      {"   ", "Invalid input.", ""},
      {"a/b", "Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>", ""},
      {"q?", "Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>", ""},
      {longest + "n", "Job name can be up to 127 characters.", longest + "n"},
      {"job0", "Job already exists.", "job0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Button("New");
    Name(c.name);
    EXPECT_EQ(c.error, Error());
    if (c.error.rfind("Special", 0) == 0) {
      EXPECT_NE(std::string::npos, test::Drawn(*jm->Popups.Error->Message).find(test::kRefusedCharacters))
          << "every refused character shows";
    }
    EXPECT_EQ("Error", ToUtf8(jm->Popups.Error->Title->GetString()));
    EXPECT_EQ(c.boxAfter, NameBox()) << "the dialog stays open";
    CloseError();
    Touch(*jm->Popups.InputName->CancelButton);
    driver->RunUntilIdle();
    EXPECT_FALSE(jm->Popups.InputName);
  }
  // A percent sign or a caret typed on the keypad is refused the same way.
  for (std::string typed : {"50%", "a^b"}) {
    SCOPED_TRACE(typed);
    Button("New");
    ASSERT_TRUE(jm->Popups.InputName);
    auto& box = *jm->Popups.InputName->TextBox;
    Touch(box);
    ASSERT_TRUE(box.Keypad);
    box.Keypad->OnSetString({});
    test::Type(*driver, *box.Keypad, typed);
    Touch(*box.Keypad->EnterKey);
    Touch(*jm->Popups.InputName->OkButton);
    driver->RunUntilIdle();
    EXPECT_EQ("Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>", Error());
    CloseError();
    Touch(*jm->Popups.InputName->CancelButton);
    driver->RunUntilIdle();
  }
  EXPECT_EQ(1, get_jobs_len());
  // Renaming to an existing name is refused too; 127 characters are accepted.
  SelectJob(0);
  Button("New");
  Name(longest);
  EXPECT_EQ("(none)", Error());
  EXPECT_EQ(2, get_jobs_len());
  Button("Rename");
  Name("job0");
  EXPECT_EQ("Job already exists.", Error());
  EXPECT_EQ(S(longest), dev->GetJobNameJdx(1));
}

TEST_F(JobManagerTest, NewAndCopyStopAtAThousandJobs) {
  MakeJobs(999);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(999, jm->List->NoOfItems());
  EXPECT_TRUE(jm->Scrollbar->Visible());
  EXPECT_TRUE(jm->SlideHandler->Enabled());
  // The 1000th job can still be copied; then neither New nor Copy makes one.
  SelectJob(0);
  Button("Copy");
  EXPECT_EQ("job01", NameBox());
  Name("job01");
  EXPECT_EQ(1000, get_jobs_len());
  EXPECT_EQ(999, jm->Selected());
  EXPECT_TRUE(jm->List->ViewForItem(999)) << "the new row is scrolled into view";
  for (const char* button : {"New", "Copy"}) {
    SCOPED_TRACE(button);
    Button(button);
    EXPECT_FALSE(jm->Popups.InputName);
    EXPECT_EQ("Job limit exceeded.", Error());
    CloseError();
  }
  EXPECT_EQ(1000, get_jobs_len());
  EXPECT_FALSE(g_file_test("files/job/job02.job", G_FILE_TEST_EXISTS));
}

TEST_F(JobManagerTest, AJobWithOneStepOfEachKindIsSavedAndReadBackFieldByField) {
  AddTool("Left door", "A1B2C3D4", 2, 3201, 3);
  AddTool("Right door", "E5F6G7H8", 2, 3201, 3);
  dev->SetSysInputFunc(0, 3);  // input 1 has a system function
  auto se = EditNewJob();
  ASSERT_TRUE(se);
  EXPECT_EQ(u"job0", se->JobName->OnGetString());
  EXPECT_EQ(0, se->List->NoOfItems());
  EXPECT_FALSE(se->Fastening->Visible());
  EXPECT_FALSE(se->Input->Visible());

  // Fastening: tool, preset, three screws.
  Press(se->AddButtons[0]);
  EXPECT_EQ(0, se->Selected());
  ASSERT_TRUE(se->Fastening->Visible());
  auto& f = se->Fastening;
  Touch(*f->ToolBox);
  driver->RunUntilIdle();
  ASSERT_TRUE(f->SelectTool);
  auto chooser = f->SelectTool;
  driver->Tap(chooser->List->AbsoluteOrigin() + chooser->List->GetItemRect(1).Center() -
              chooser->List->Bounds().Origin());
  driver->RunUntilIdle();
  EXPECT_FALSE(f->SelectTool);
  EXPECT_EQ(u"Right door", f->ToolBox->Text->GetString());
  Touch(*f->PresetBox);
  driver->RunUntilIdle();
  ASSERT_TRUE(f->SelectPreset);
  Touch(*f->SelectPreset->Buttons[15]);
  driver->RunUntilIdle();
  EXPECT_EQ(u"Multi Sequence-A", f->PresetBox->Text->GetString());
  for (int i = 0; i < 3; i++) Touch(*f->ScrewBar->PlusTouch);
  driver->RunUntilIdle();

  // Input: input 3, status low; input 1 carries a system function.
  Press(se->AddButtons[1]);
  ASSERT_TRUE(se->Input->Visible());
  EXPECT_FALSE(se->Fastening->Visible());
  EXPECT_FALSE(se->Input->Row(0)->CheckBox->Enabled());
  Touch(*se->Input->Row(2)->CheckBox);
  Touch(*se->Input->TypeButtons[3]);
  driver->RunUntilIdle();

  // Output: output 10 held high, output 2 as an impulse, 250 ms.
  Press(se->AddButtons[2]);
  ASSERT_TRUE(se->Output->Visible());
  EXPECT_EQ(u"100", se->Output->Duration->OnGetString()) << "a new output step";
  Touch(*se->Output->Row(9)->CheckBox);
  Touch(*se->Output->Row(9)->TypeButtons[1]);
  Touch(*se->Output->Row(1)->CheckBox);
  Touch(*se->Output->Row(1)->TypeButtons[0]);
  se->Output->Duration->OnSetString(u"250");
  driver->RunUntilIdle();

  // Delay: a barcode with a range.
  Press(se->AddButtons[3]);
  ASSERT_TRUE(se->Delay->Visible());
  auto& d = se->Delay;
  TapIn(d, "Barcode");
  EXPECT_EQ(2, d->DelayType);
  d->CodeBox->OnSetString(u"ABC123");
  d->CodeBox->Outlet.Set(u"ABC123");
  TapIn(d, "Range");
  EXPECT_EQ(1, d->CodeSdx);
  EXPECT_EQ(6, d->CodeEdx);
  Touch(*d->FromBar->PlusTouch);
  Touch(*d->ToBar->MinusTouch);
  driver->RunUntilIdle();
  EXPECT_EQ(2, d->CodeSdx);
  EXPECT_EQ(5, d->CodeEdx);

  // Message: two lines typed, the third cleared.
  Press(se->AddButtons[4]);
  ASSERT_TRUE(se->Message->Visible());
  auto& m = se->Message;
  for (int i = 0; i < 3; i++) {
    m->Lines[(size_t)i]->OnSetString(u"line " + Core::FromInt(i + 1));
    m->Lines[(size_t)i]->Outlet.Set(u"line " + Core::FromInt(i + 1));
  }
  Touch(*m->ClearTouches[1]);
  driver->RunUntilIdle();
  EXPECT_EQ(u"", m->Lines[1]->OnGetString());

  EXPECT_EQ(5, se->List->NoOfItems());
  const char* names[5] = {"fastening-1", "input-1", "output-1", "delay-1", "message-1"};
  for (int i = 0; i < 5; i++) {
    auto row = std::dynamic_pointer_cast<Unit::StepTableItem>(se->List->ViewForItem(i));
    ASSERT_TRUE(row);
    EXPECT_EQ(i, row->StepType);
    EXPECT_EQ(names[i], ToUtf8(row->NameText->GetString()));
  }

  Press(se->SaveButton);
  EXPECT_EQ("Save?", ToUtf8(se->Popups.Confirm->Message->GetString()));
  Confirm(true, se->Popups.Confirm);
  EXPECT_FALSE(jm->StepEditor);
  EXPECT_EQ("1|job0|5|3", Row(0));

  // The job file, read again from the folder.
  job_free();
  load_job();
  ASSERT_EQ(0, job_load(0));
  ASSERT_EQ(5, get_steps_len());
  const Step_t& s0 = *get_step(0);
  EXPECT_EQ(STEP_FASTENING, (int)s0.kind);
  EXPECT_STREQ("Right door", s0.fasten.tool_name);
  EXPECT_EQ(15u, s0.fasten.preset);
  EXPECT_EQ(3u, s0.fasten.screws);
  const Step_t& s1 = *get_step(1);
  EXPECT_EQ(STEP_INPUT, (int)s1.kind);
  for (int k = 0; k < 16; k++) EXPECT_EQ(k == 2 ? 1u : 0u, s1.input.inputs[k]) << k;
  EXPECT_EQ(3u, s1.input.mode);
  const Step_t& s2 = *get_step(2);
  for (int k = 0; k < 16; k++) EXPECT_EQ(k == 9 || k == 1 ? 1u : 0u, s2.output.outputs[k]) << k;
  EXPECT_EQ(1u, s2.output.values[9]);
  EXPECT_EQ(0u, s2.output.values[1]);
  EXPECT_EQ(250u, s2.output.impulse_ms);
  const Step_t& s3 = *get_step(3);
  EXPECT_EQ(2u, s3.delay.kind);
  EXPECT_STREQ("ABC123", s3.delay.barcode.code);
  EXPECT_EQ(1u, s3.delay.barcode.range);
  EXPECT_EQ(2u, s3.delay.barcode.from);
  EXPECT_EQ(5u, s3.delay.barcode.to);
  const Step_t& s4 = *get_step(4);
  EXPECT_STREQ("line 1", s4.message.lines[0]);
  EXPECT_STREQ("", s4.message.lines[1]);
  EXPECT_STREQ("line 3", s4.message.lines[2]);
  EXPECT_STREQ("message-1", s4.name);
  job_free();

  // Reopened, each editor shows what was saved.
  se = Edit(0);
  ASSERT_TRUE(se);
  ASSERT_EQ(5, se->List->NoOfItems());
  SelectStep(se, 0);
  EXPECT_EQ(u"Right door", se->Fastening->ToolBox->Text->GetString());
  EXPECT_EQ(3, se->Fastening->ScrewBar->Value);
  EXPECT_EQ(u"Multi Sequence-A", se->Fastening->PresetBox->Text->GetString());
  SelectStep(se, 1);
  EXPECT_TRUE(se->Input->Row(2)->Enable);
  EXPECT_TRUE(se->Input->TypeButtons[3]->Checked());
  SelectStep(se, 2);
  EXPECT_TRUE(se->Output->Row(9)->Enable);
  EXPECT_TRUE(se->Output->Row(9)->TypeButtons[1]->Checked());
  EXPECT_EQ(u"250", se->Output->Duration->OnGetString());
  SelectStep(se, 3);
  EXPECT_EQ(u"ABC123", se->Delay->CodeBox->OnGetString());
  EXPECT_EQ(1, se->Delay->BarcodeRange);
  EXPECT_EQ(2, se->Delay->FromBar->Value);
  EXPECT_EQ(5, se->Delay->ToBar->Value);
  SelectStep(se, 4);
  EXPECT_EQ(u"line 3", se->Message->Lines[2]->OnGetString());
}

TEST_F(JobManagerTest, CancelDropsTheChangesAndStepsAreOrderedCopiedRenamedAndDeleted) {
  auto se = EditNewJob();
  ASSERT_TRUE(se);
  Press(se->AddButtons[1]);  // input-1
  Press(se->AddButtons[2]);  // output-1
  Press(se->AddButtons[3]);  // delay-1
  // The delay step (a new one: 0 seconds): time 5 ms.
  auto& d = se->Delay;
  EXPECT_EQ(0, d->TimeBar->Value);
  for (int i = 0; i < 5; i++) Touch(*d->TimeBar->PlusTouch);
  TapIn(d, "ms");
  driver->RunUntilIdle();
  EXPECT_EQ(5, d->TimeBar->Value);
  // Output step edited, then moved up: its changes go with it, the editor follows.
  SelectStep(se, 1);
  Touch(*se->Output->Row(4)->CheckBox);
  driver->RunUntilIdle();
  Press(se->EditButtons[1]);  // Up
  EXPECT_EQ(0, se->Selected());
  EXPECT_EQ(0, se->Output->Sdx);
  EXPECT_EQ(1u, get_step(0)->output.outputs[4]);
  EXPECT_EQ(0u, get_step(2)->delay.kind) << "the delay was saved when the editor switched";
  EXPECT_EQ(5u, get_step(2)->delay.time.value);
  EXPECT_EQ(1u, get_step(2)->delay.time.unit);
  // Down on the last step does nothing.
  SelectStep(se, 2);
  Press(se->EditButtons[0]);
  EXPECT_EQ(2, se->Selected());

  // Copy: the copy is selected, the editor still shows the source.
  Press(se->EditButtons[3]);
  EXPECT_EQ(4, se->List->NoOfItems());
  EXPECT_EQ(3, se->Selected());
  EXPECT_EQ(2, se->Delay->Sdx);
  EXPECT_EQ(u"delay-1-copy", dev->GetStepName(3));

  // Rename: blank and empty names are refused, any other is taken.
  Press(se->EditButtons[4]);
  ASSERT_TRUE(se->Popups.InputName);
  se->Popups.InputName->TextBox->OnSetString(u"   ");
  Touch(*se->Popups.InputName->OkButton);
  driver->RunUntilIdle();
  ASSERT_TRUE(se->Popups.Error);
  EXPECT_EQ(u"Invalid input.", se->Popups.Error->Message->GetString());
  EXPECT_EQ(u"", se->Popups.InputName->TextBox->OnGetString());
  Touch(*se->Popups.Error->OkButton);
  driver->RunUntilIdle();
  se->Popups.InputName->TextBox->OnSetString(u"wait [scan]");
  Touch(*se->Popups.InputName->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(se->Popups.InputName);
  EXPECT_EQ(u"wait [scan]", dev->GetStepName(3));

  // Delete on the first step: asked, then gone with the editor hidden.
  SelectStep(se, 0);
  Press(se->EditButtons[2]);
  Confirm(true, se->Popups.Confirm);
  EXPECT_EQ(3, se->List->NoOfItems());
  EXPECT_EQ(-1, se->Selected());
  EXPECT_FALSE(se->Output->Visible());
  EXPECT_EQ(STEP_INPUT, (int)get_step(0)->kind);

  // Cancel: the job file keeps its empty job.
  std::string before = test::ReadFile("files/job/job0.job");
  Press(se->CancelButton);
  EXPECT_EQ("Cancel?", ToUtf8(se->Popups.Confirm->Message->GetString()));
  Confirm(true, se->Popups.Confirm);
  EXPECT_FALSE(jm->StepEditor);
  EXPECT_EQ(0, get_steps_len()) << "the loaded job was dropped";
  EXPECT_EQ(before, test::ReadFile("files/job/job0.job"));
  EXPECT_EQ("1|job0|0|0", Row(0));
}

// A save that cannot be written keeps the editor open with its changes and
// says so; saved again once the folder is back.
TEST_F(JobManagerTest, ASaveThatFailsKeepsTheEditorAndItsChanges) {
  auto se = EditNewJob();
  ASSERT_TRUE(se);
  Press(se->AddButtons[4]);
  ASSERT_EQ(0, g_rename("files/job", "files/job.away"));
  test::WriteFile("files/job", "");  // a file where the folder was
  Press(se->SaveButton);
  Confirm(true, se->Popups.Confirm);
  ASSERT_EQ(se, jm->StepEditor) << "still open";
  ASSERT_TRUE(se->Popups.Error);
  EXPECT_EQ("Failed to save.", ToUtf8(se->Popups.Error->Message->GetString()));
  Touch(*se->Popups.Error->OkButton);
  driver->RunUntilIdle();
  EXPECT_EQ(1, se->List->NoOfItems());

  ASSERT_EQ(0, g_unlink("files/job"));
  ASSERT_EQ(0, g_rename("files/job.away", "files/job"));
  Press(se->SaveButton);
  Confirm(true, se->Popups.Confirm);
  EXPECT_FALSE(jm->StepEditor);
  EXPECT_EQ("1|job0|1|0", Row(0));
}

TEST_F(JobManagerTest, StepLimitAndTheDelayEditorsKindsAndScannedCodes) {
  auto se = EditNewJob();
  ASSERT_TRUE(se);
  for (int i = 0; i < 253; i++) ASSERT_EQ(0, dev->StepCreateNew(4));
  Press(se->AddButtons[3]);  // the 254th: a delay
  EXPECT_EQ(253, se->Selected());
  EXPECT_TRUE(se->Scrollbar->Visible());
  Press(se->EditButtons[3]);  // copy: 255
  EXPECT_EQ(255, dev->GetStepsLen());
  Press(se->EditButtons[3]);
  ASSERT_TRUE(se->Popups.Error);
  EXPECT_EQ(u"Step limit exceeded.", se->Popups.Error->Message->GetString());
  Touch(*se->Popups.Error->OkButton);
  driver->RunUntilIdle();
  Press(se->AddButtons[0]);
  ASSERT_TRUE(se->Popups.Error);
  Touch(*se->Popups.Error->OkButton);
  driver->RunUntilIdle();
  EXPECT_EQ(255, dev->GetStepsLen());

  // The delay editor (step 254): Message puts the step's name in line 2.
  SelectStep(se, 253);
  auto& d = se->Delay;
  TapIn(d, "Message");
  EXPECT_EQ(u"delay-1", d->Lines[1]->OnGetString());
  EXPECT_EQ(u"", d->Lines[0]->OnGetString());
  EXPECT_EQ(100, d->CodeBox->Opacity());
  // Barcode keeps the code in the box; a scan while it shows fills it and starts as All.
  TapIn(d, "Barcode");
  TapIn(d, "Range");
  EXPECT_EQ(0, d->CodeSdx) << "an empty code: range 0..0";
  EXPECT_EQ(0, d->CodeEdx);
  auto scan = Core::New<Unit::BarcodeData>();
  scan->Code = u"LOT-42";
  dev->BcodeEvent->Trigger(scan);
  driver->RunUntilIdle();
  EXPECT_EQ(u"LOT-42", d->CodeBox->OnGetString());
  EXPECT_EQ(0, d->BarcodeRange);
  TapIn(d, "Range");
  EXPECT_EQ(6, d->ToBar->Max);
  EXPECT_EQ(6, d->CodeEdx);
  // From cannot pass To.
  for (int i = 0; i < 7; i++) Touch(*d->FromBar->PlusTouch);
  driver->RunUntilIdle();
  EXPECT_EQ(6, d->CodeSdx);
  Touch(*d->ToBar->MinusTouch);
  driver->RunUntilIdle();
  EXPECT_EQ(6, d->CodeEdx) << "To snapped back";
  // Time empties the code; a scan then changes nothing.
  TapIn(d, "Time");
  EXPECT_EQ(u"", d->CodeBox->OnGetString());
  dev->BcodeEvent->Trigger(scan);
  driver->RunUntilIdle();
  EXPECT_EQ(u"", d->CodeBox->OnGetString());
}

TEST_F(JobManagerTest, ScrewPositionsArePlacedMovedAndSavedOnlyWithOk) {
  auto se = EditNewJob();
  ASSERT_TRUE(se);
  Press(se->AddButtons[0]);
  auto& f = se->Fastening;
  for (int i = 0; i < 3; i++) Touch(*f->ScrewBar->PlusTouch);
  driver->RunUntilIdle();
  // Screw 1 placed earlier at (200, 150), radius 30, width 4.
  auto data = Core::New<Unit::StepFastenData>();
  for (auto& p : data->Pos) p = Core::New<Unit::ScrewPosData>();
  data->Pos[0]->Enabled = true;
  data->Pos[0]->X = 200;
  data->Pos[0]->Y = 150;
  data->Pos[0]->Radius = 30;
  data->Pos[0]->Width = 4;
  data->Pos[0]->Color1 = Unit::RGBA(1, 2, 3);
  dev->SaveScrewPos(0, data);

  Touch(*f->PictureTouch);
  driver->RunUntilIdle();
  auto sp = f->ScrewPosition;
  ASSERT_TRUE(sp);
  EXPECT_EQ(sp, app->ModalGroup());
  EXPECT_EQ(3, sp->Tuner->ScrewBar->Max);
  EXPECT_EQ(1, sp->Tuner->ScrewBar->Value);
  EXPECT_EQ((Core::Rect{166, 116, 234, 184}), sp->Circles[0]->Bounds());
  EXPECT_EQ(-1000, sp->Circles[1]->Bounds().x1) << "not placed yet";
  EXPECT_FALSE(sp->Circles[3]);

  // Screw 2: placed by a touch, dragged, moved by a pixel.
  sp->Tuner->ScrewBar->Value = 2;
  sp->Tuner->ScrewBar->Outlet.Set(2);
  driver->Tap({300, 400});
  driver->RunUntilIdle();
  Core::Rect b = sp->Circles[1]->Bounds();
  EXPECT_EQ((Core::Point{300, 400}), (Core::Point{b.x1 + b.W() / 2, b.y1 + b.H() / 2}));
  driver->Drag({300, 400}, {350, 420});
  driver->RunUntilIdle();
  b = sp->Circles[1]->Bounds();
  EXPECT_EQ((Core::Point{350, 420}), (Core::Point{b.x1 + b.W() / 2, b.y1 + b.H() / 2}));
  EXPECT_EQ(b, sp->Numbers[1]->Bounds()) << "the number follows";
  Touch(*sp->Tuner->RightButton);
  driver->RunUntilIdle();
  EXPECT_EQ(b.x1 + 1, sp->Circles[1]->Bounds().x1);

  // The panel goes left and back; folded it keeps its side.
  Touch(*sp->Tuner->SideLeftButton);
  driver->RunUntilIdle();
  EXPECT_EQ(0, sp->Tuner->Bounds().x1);
  EXPECT_EQ(u"Move the screen to the Right", sp->Tuner->SideCaption->GetString());
  Touch(*sp->Tuner->FoldButton);
  driver->RunUntilIdle();
  EXPECT_EQ(0, sp->Tuner->Bounds().x1);
  EXPECT_GT(sp->Tuner->Bounds().y1, 0);
  Touch(*sp->Tuner->SideRightButton);
  driver->RunUntilIdle();
  EXPECT_EQ(640, sp->Tuner->Bounds().x1);
  EXPECT_GT(sp->Tuner->Bounds().y1, 0) << "still folded";
  EXPECT_EQ(u"Move the screen to the left", sp->Tuner->SideCaption->GetString());
  Touch(*sp->Tuner->FoldButton);
  driver->RunUntilIdle();
  EXPECT_EQ(0, sp->Tuner->Bounds().y1);

  // OK: every screw up to the count saved, the unplaced one off the screen.
  Touch(*sp->Tuner->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(f->ScrewPosition);
  auto saved = dev->GetFastenData(0);
  EXPECT_TRUE(saved->Pos[0]->Enabled);
  EXPECT_EQ(200, saved->Pos[0]->X);
  EXPECT_EQ(30, saved->Pos[0]->Radius);
  EXPECT_EQ(351, saved->Pos[1]->X);
  EXPECT_EQ(420, saved->Pos[1]->Y);
  EXPECT_TRUE(saved->Pos[2]->Enabled);
  EXPECT_EQ(-970, saved->Pos[2]->X);
  EXPECT_FALSE(saved->Pos[3]->Enabled);

  // Insert then Cancel: the count stays raised, the positions as saved.
  Touch(*f->PictureTouch);
  driver->RunUntilIdle();
  sp = f->ScrewPosition;
  ASSERT_TRUE(sp);
  EXPECT_EQ((Core::Point{351, 420}),
            (Core::Point{sp->Circles[1]->Bounds().x1 + sp->Circles[1]->Bounds().W() / 2,
                         sp->Circles[1]->Bounds().y1 + sp->Circles[1]->Bounds().H() / 2}));
  Touch(*sp->Tuner->InsertButton);
  driver->RunUntilIdle();
  Touch(*sp->Tuner->CancelButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(f->ScrewPosition);
  EXPECT_EQ(4, f->ScrewBar->Value);
  EXPECT_EQ(351, dev->GetFastenData(0)->Pos[1]->X);
}

TEST_F(JobManagerTest, TheMessagePictureIsChosenInTheBrowserAndStoredWithItsFolder) {
  g_mkdir_with_parents("files/image/sub", 0755);
  test::WritePng("files/image/sub/pic.png", 40, 30, {PNG_COLOR_TYPE_RGB, 8},
                 [](int, int, uint16_t* s) { s[0] = 255, s[1] = s[2] = 0; });
  auto se = EditNewJob();
  ASSERT_TRUE(se);
  Press(se->AddButtons[4]);
  auto& m = se->Message;
  auto row = [&](const Core::Ref<Unit::Browser>& b, const char* name) {
    for (int32_t i = 0; i < b->NoOfDirs + b->NoOfFiles; i++)
      if (b->NameAt(i) == S(name)) {
        Core::Rect r = b->FileList->GetItemRect(i);
        driver->Tap({r.x1 + 100, r.y1 + r.H() / 2});
        driver->RunUntilIdle();
        return;
      }
    ADD_FAILURE() << name;
  };
  // A folder chosen, or Cancel: nothing changes.
  Touch(*m->PictureTouch);
  driver->RunUntilIdle();
  ASSERT_TRUE(m->Browser);
  EXPECT_EQ(m->Browser, app->ModalGroup());
  // Directly under the status bar, as from the home tile: nothing of the editor shows above it.
  EXPECT_EQ((Core::Rect{0, app->StatusBar->Bounds().y2, 1280, 800}), m->Browser->Background->AbsoluteBounds());
  m->Browser->FileList->SetSelectedItem(0);
  Touch(*m->Browser->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(m->Browser);
  EXPECT_EQ(u"", dev->GetMsgData(0)->ImageFile);
  // A picture in a subfolder: stored with the folder.
  Touch(*m->PictureTouch);
  driver->RunUntilIdle();
  ASSERT_TRUE(m->Browser);
  auto b = m->Browser;
  row(b, "sub");
  row(b, "pic.png");
  Touch(*b->CancelButton);
  driver->RunUntilIdle();
  EXPECT_EQ(u"", dev->GetMsgData(0)->ImageFile);
  Touch(*m->PictureTouch);
  driver->RunUntilIdle();
  b = m->Browser;
  row(b, "sub");
  row(b, "pic.png");
  Touch(*b->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(m->Browser);
  EXPECT_EQ(u"./files/image/sub/pic.png", dev->GetMsgData(0)->ImageFile);
  EXPECT_EQ(u"./files/image/sub/pic.png", Bitmap::BitmapMessageStepPreview()->OnGetName());
  // Another message step without a picture shows none.
  Press(se->AddButtons[4]);
  EXPECT_EQ(u"", Bitmap::BitmapMessageStepPreview()->OnGetName());
}

}  // namespace

TEST_F(JobManagerTest, BarcodeOpensTheJobBarcodeTableAndBackSavesIt) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Button("Barcode");
  ASSERT_TRUE(jm->Barcode);
  EXPECT_FALSE(jm->Popups.Error) << "no error pop-up";
  unlink("files/barcode.lumo");
  Press(jm->Barcode->BackButton);
  EXPECT_FALSE(jm->Barcode);
  EXPECT_TRUE(g_file_test("files/barcode.lumo", G_FILE_TEST_EXISTS)) << "the table is saved on Back";
  EXPECT_EQ(6, dev->CurrPage);
}

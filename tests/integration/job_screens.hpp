// Making a job by touch on the job manager and the step editor, for tests
// that then run it. T gives TapText(text), Press(view) and TapItem(list, row),
// each running the screens after the touch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/home.hpp"

namespace jobscreens {

// From the administrator's home menu: a new job of that name, opened in the
// step editor.
template <class T>
void NewJob(T& t, Page::Home& home, const std::u16string& name, Core::Ref<Page::JobManager>& jm,
            Core::Ref<Page::StepEditor>& se) {
  ASSERT_TRUE(t.TapText("Job Manager"));
  jm = std::dynamic_pointer_cast<Page::JobManager>(home.OpenScreen(Page::Home::JobManager));
  ASSERT_TRUE(jm);
  int jobs = jm->List->NoOfItems();
  ASSERT_TRUE(t.TapText("New"));
  ASSERT_TRUE(jm->Popups.InputName);
  jm->Popups.InputName->TextBox->OnSetString(name);
  t.Press(*jm->Popups.InputName->OkButton);
  ASSERT_EQ(jobs + 1, jm->List->NoOfItems());
  t.TapItem(jm->List, jobs);
  ASSERT_TRUE(t.TapText("Edit"));
  se = jm->StepEditor;
  ASSERT_TRUE(se);
}

// A fastening step: the tool of that row in the chooser, preset button
// presetButton (0 is preset 1), that many screws.
template <class T>
void AddFastening(T& t, Page::StepEditor& se, int toolRow, int presetButton, int screws) {
  t.Press(*se.AddButtons[0]);
  auto& f = se.Fastening;
  t.Press(*f->ToolBox);
  ASSERT_TRUE(f->SelectTool);
  t.TapItem(f->SelectTool->List, toolRow);
  t.Press(*f->PresetBox);
  ASSERT_TRUE(f->SelectPreset);
  t.Press(*f->SelectPreset->Buttons[(size_t)presetButton]);
  while (f->OnGetScrewCount() < screws) t.Press(*f->ScrewBar->PlusTouch);
}

// "Save", confirmed, then back to the home screen.
template <class T>
void SaveAndGoHome(T& t, Page::Home& home, Page::JobManager& jm) {
  auto se = jm.StepEditor;
  ASSERT_TRUE(se);
  t.Press(*se->SaveButton);
  ASSERT_TRUE(se->Popups.Confirm);
  t.Press(*se->Popups.Confirm->OkButton);
  ASSERT_FALSE(jm.StepEditor);
  t.Press(*jm.HomeButton);
  ASSERT_FALSE(home.OpenScreen(Page::Home::JobManager));
}

}  // namespace jobscreens

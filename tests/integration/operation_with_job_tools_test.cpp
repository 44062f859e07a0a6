// The job-mode operation screen with a simulated tool through the real device
// layer: a fastening step sets the tool up and unlocks only it; leaving the
// screen locks the tool and switches its event connection off.
#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/current_policies.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "kit/core/examine.hpp"
#include "native/job.h"
#include "tests/integration/gui_tools_env.hpp"

namespace {

class OperationWithJobTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    page.reset();
    job_free();
    GuiToolsEnv::TearDown();
  }

  Core::Ref<Page::OperationWithJob> page;
};

TEST_F(OperationWithJobTools, AFasteningStepSetsUpItsToolAndLeavingLocksIt) {
  AddTool("K1", 2);
  AddTool("K2", 2);
  StartAll();
  DiscoverAndRegisterAll();
  StartApp();
  auto dev = Application::Device();
  std::u16string tool = dev->GetTdxToolName(1);
  ASSERT_FALSE(tool.empty());
  sim.SetReg(2, 15 * 2 + 2, 1250);  // target torque of preset 3
  sim.SetReg(1, 4001, 0);

  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  ASSERT_EQ(0, dev->JobCreateNew(u"Door"));
  ASSERT_EQ(0, dev->JobLoad(0));
  dev->StepCreateNew(STEP_FASTENING);
  dev->SetFastenToolName(0, tool);
  dev->SetFastenPresetNo(0, 2);
  dev->SetFastenNoScrews(0, 3);
  ASSERT_EQ(0, dev->JobSave(0));
  dev->JobFree();

  page = Core::New<Page::OperationWithJob>(Page::CurrentWithJobPolicy());
  app->PresentDialog(page);
  page->JobLoad(0);
  ASSERT_TRUE(GuiUntil([&] { return page->Sdx == 0; }));
  EXPECT_EQ(1, page->StepTdx);
  EXPECT_EQ(1, page->StepWaits);
  EXPECT_EQ(3, sim.Reg(2, 4004));  // preset 3
  EXPECT_EQ(3, sim.Reg(2, 247));   // screws
  EXPECT_EQ(1, sim.Reg(2, 283));   // auto lock
  EXPECT_EQ(0, sim.Reg(2, 4001)) << "the step's tool is unlocked";
  EXPECT_EQ(1, sim.Reg(1, 4001)) << "every other tool is locked";
  std::string torque = Core::ToUtf8(page->FasteningPanel->TorqueText->GetString());
  EXPECT_NE(std::string::npos, torque.find(" 0.00 / 12.50")) << torque;
  EXPECT_EQ("0", Core::TextOf(*page->FasteningPanel->CounterText));
  EXPECT_EQ("3", Core::TextOf(*page->FasteningPanel->TotalText));

  bool dismissed = false;
  page->OnDismiss = Core::Slot::Function([&](Core::Object*) { dismissed = true; });
  sim.SetReg(2, 4015, 2);
  page->Leave();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(-1, page->Jdx);
  EXPECT_EQ(1, sim.Reg(2, 4001));
  EXPECT_EQ(0, sim.Reg(2, 4015));
}

}  // namespace

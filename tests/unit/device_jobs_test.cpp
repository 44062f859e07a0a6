/*
 * Tests the device object's job and step accessors against the native job store. SetUp creates and
 * loads one job named Lid with one step of each kind, so indexes 0 to 4 are the fastening,
 * message, input, output and delay steps. A default GLib handler gathers warnings that have no log
 * domain into a shared vector. The vector is cleared once setup is done, so each test sees only
 * its own lines.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/job.h"
#include "tests/support/support.hpp"

using Application::DeviceClass;

namespace {

std::vector<std::string> warnings;

// Keeps only domain-less messages at warning level, so the tests can match exact lines by their
// position.
void Capture(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if (!domain && (level & G_LOG_LEVEL_WARNING)) warnings.push_back(message);
}

class DeviceJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log_set_default_handler(Capture, nullptr);
    g_mkdir_with_parents(JOB_DIR, 0777);
    load_job();
    dev = Core::New<DeviceClass>();
    ASSERT_EQ(0, dev->JobCreateNew(u"Lid"));
    ASSERT_EQ(0, dev->JobLoad(0));
    // This order fixes the indexes every test uses; GetStepType(1) later reports the message step
    // as type 4.
    for (int k : {STEP_FASTENING, STEP_MESSAGE, STEP_INPUT, STEP_OUTPUT, STEP_DELAY}) dev->StepCreateNew(k);
    warnings.clear();
  }
  void TearDown() override {
    dev->JobFree();
    Core::ResetRuntime();
  }
  test::TempDir tmp;
  Core::Ref<DeviceClass> dev;
};

// The size passed is one past the length, which leaves room for the terminating byte.
std::string Narrow(const std::u16string& s) { return Core::ToNative(s, s.size() + 1); }

TEST_F(DeviceJobsTest, ChecksAndTheirLogLines) {
  EXPECT_EQ(0, dev->GetStepType(7));
  ASSERT_EQ(1u, warnings.size());
  char want[160];
  // The line shows the steps pointer, the index and the step count 5. The pointer differs per run,
  // so the expected text is built with %p.
  snprintf(want, sizeof want, "(ApplicationDeviceClass_GetStepType) invalid parameters (%p, 7, 5) \n", (void*)job.steps);
  EXPECT_EQ(want, warnings[0]);

  // Step 1 is the message step, so the fastening setter refuses with -1; the second number in the
  // line is that step's type.
  EXPECT_EQ(-1, dev->SetFastenNoScrews(1, 3));
  EXPECT_EQ("(ApplicationDeviceClass_SetFastenNoScrews) does not fastening step (1 / 4) \n", warnings.at(1));
  EXPECT_EQ(-1, dev->SetFastenImgFilename(1, u"x.png"));
  EXPECT_EQ("(ApplicationDeviceClass_SetFastenImgFilename) does not fasening step (1 / 4) \n", warnings.at(2));
  // An index past the five steps logs the step count 5 instead.
  EXPECT_EQ(-1, dev->SetMsgTextLine2(9, u"x"));
  EXPECT_EQ("(ApplicationDeviceClass_SetMsgTextLine2) invalid parameters (9 / 5) \n", warnings.at(3));
  dev->GetInputStepData(3);
  EXPECT_EQ("(ApplicationDeviceClass_GetInputStepData) does not input step (3 / 2) \n", warnings.at(4));
  warnings.clear();
  auto delay = dev->GetDelayData(0);  // not a delay step: empty, and no line
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(0, delay->Kind);

  // After JobFree the lists are empty: lengths and totals read 0, and the type query logs a null
  // steps pointer with count 0.
  dev->JobFree();
  EXPECT_EQ(0, dev->GetStepsLen());
  EXPECT_EQ(0, dev->GetTotalScrewOfLoadedJob());
  EXPECT_EQ(0, dev->GetStepType(0));
  EXPECT_EQ("(ApplicationDeviceClass_GetStepType) invalid parameters ((nil), 0, 0) \n", warnings.at(0));
}

TEST_F(DeviceJobsTest, FasteningStepThroughTheCarrier) {
  // Setters clip to the native fields: a 40-character tool name keeps 32, a 300-character image
  // name keeps 255, and setting a name turns UseImage on.
  EXPECT_EQ(0, dev->SetFastenToolName(0, std::u16string(40, u't')));
  EXPECT_EQ(0, dev->SetFastenNoScrews(0, 12));
  EXPECT_EQ(0, dev->SetFastenPresetNo(0, 15));
  EXPECT_EQ(0, dev->SetFastenImgFilename(0, std::u16string(300, u'i')));
  auto d = dev->GetFastenData(0);
  EXPECT_EQ(std::string(32, 't'), Narrow(d->ToolName));
  EXPECT_EQ(255u, d->ImageFile.size());
  EXPECT_TRUE(d->UseImage);
  EXPECT_EQ(12, d->Screws);
  EXPECT_EQ(15, d->Preset);

  // Store positions 0 and 7, then save again with 7 disabled and no picture.
  auto edit = Core::New<Unit::StepFastenData>();
  for (auto& p : edit->Pos) p = Core::New<Unit::ScrewPosData>();
  edit->Pos[0]->Enabled = edit->Pos[7]->Enabled = true;
  edit->Pos[7]->X = 100;
  edit->Pos[7]->Y = 200;
  edit->Pos[7]->Radius = 25;
  edit->Pos[7]->Width = 4;
  edit->Pos[7]->Color1 = Unit::RGBA(10, 20, 30, 128);
  edit->ImageFile = u"board.jpg";
  dev->SaveScrewPos(0, edit);
  EXPECT_STREQ("board.jpg", get_step(0)->fasten.image);
  // The second save disables position 7 and moves it. The checks below show the stored coordinates
  // keep 100 and 200, and an empty image name leaves board.jpg in place.
  edit->Pos[7]->Enabled = false;
  edit->Pos[7]->X = 999;
  edit->ImageFile.clear();
  dev->SaveScrewPos(0, edit);
  const ScrewPos_t& p7 = get_step(0)->fasten.pos[7];
  EXPECT_EQ(0u, p7.enabled);
  EXPECT_EQ(100u, p7.x);
  EXPECT_EQ(200u, p7.y);
  EXPECT_STREQ("board.jpg", get_step(0)->fasten.image);
  dev->SaveScrewPos(1, edit);  // a message step: nothing, no line
  EXPECT_TRUE(warnings.empty());

  auto again = dev->GetFastenData(0);
  EXPECT_EQ(d.get(), again.get());  // one cached carrier
  EXPECT_FALSE(again->Pos[7]->Enabled);
  EXPECT_EQ(100, again->Pos[7]->X);
  EXPECT_EQ(Unit::RGBA(10, 20, 30, 255), again->Pos[7]->Color1);  // alpha is not stored
  EXPECT_TRUE(again->Pos[0]->Enabled);

  // Index -1 empties the same cached carrier and leaves every position disabled; it logs the only
  // warning of this test.
  auto none = dev->GetFastenData(-1);
  EXPECT_EQ(d.get(), none.get());
  EXPECT_TRUE(none->ToolName.empty());
  EXPECT_EQ(0, none->Screws);
  for (auto& p : none->Pos) EXPECT_FALSE(p->Enabled);
  EXPECT_EQ(1u, warnings.size());

  ASSERT_EQ(0, dev->JobSave(0));
  EXPECT_EQ(12, dev->GetTotalScrewOfLoadedJob());
}

TEST_F(DeviceJobsTest, OtherStepKinds) {
  // 200 characters are clipped to 127.
  EXPECT_EQ(0, dev->SetMsgTextLine1(1, std::u16string(200, u'm')));
  EXPECT_EQ(0, dev->SetMsgTextLine3(1, u"bottom"));
  EXPECT_EQ(0, dev->SetMsgImgFilename(1, u"msg.png"));
  auto msg = dev->GetMsgData(1);
  EXPECT_EQ(127u, msg->Line1.size());
  EXPECT_TRUE(msg->Line3 == u"bottom");
  EXPECT_TRUE(msg->ImageFile == u"msg.png");

  // Native fields written directly show through the carrier; the value 0x101 reads back as 1.
  get_step(2)->input.inputs[4] = 0x101;
  get_step(2)->input.mode = 1;
  auto in = dev->GetInputStepData(2);
  EXPECT_EQ(1, in->Mode);
  EXPECT_EQ(1, in->Inputs[4]);
  EXPECT_EQ(in.get(), dev->GetInputStepData(2).get());

  get_step(3)->output.outputs[15] = 1;
  get_step(3)->output.values[15] = 1;
  auto out = dev->GetOutputStepData(3);
  // Impulse was not set, so 100 is the value the step starts with.
  EXPECT_EQ(100, out->Impulse);
  EXPECT_EQ(1, out->Outputs[15]);
  EXPECT_EQ(1, out->Values[15]);

  // The delay carrier shows only the current kind's fields. Kind 2 fills the barcode fields and
  // leaves the text empty; kind 0 fills time and unit and clears Code.
  Step_t* d = get_step(4);
  d->delay.kind = 2;
  g_strlcpy(d->delay.barcode.code, "LOT-7", 33);
  d->delay.barcode.range = 1;
  d->delay.barcode.from = 2;
  d->delay.barcode.to = 4;
  auto dl = dev->GetDelayData(4);
  EXPECT_EQ(2, dl->Kind);
  EXPECT_TRUE(dl->Code == u"LOT-7");
  EXPECT_EQ(4, dl->To);
  EXPECT_TRUE(dl->Line1.empty());
  d->delay.kind = 0;
  d->delay.time.value = 3;
  d->delay.time.unit = 1;
  dl = dev->GetDelayData(4);
  EXPECT_EQ(3, dl->Time);
  EXPECT_EQ(1, dl->Unit);
  EXPECT_TRUE(dl->Code.empty());

  EXPECT_TRUE(dev->GetStepName(4) == u"delay-1");
  EXPECT_EQ(0, dev->SetStepName(4, u"wait"));
  EXPECT_TRUE(dev->GetStepName(4) == u"wait");
  EXPECT_EQ(4, dev->GetStepType(1));
}

TEST_F(DeviceJobsTest, JobListThroughTheDevice) {
  EXPECT_EQ(0, dev->JobCopy(0, u"Lid 2"));
  EXPECT_EQ(2, dev->GetJobsLen());
  EXPECT_TRUE(dev->GetJobNameJdx(1) == u"Lid 2");
  EXPECT_TRUE(dev->GetJobNameJdx(5).empty());
  // A 150-character name is clipped to 127, and a lookup must use the clipped name.
  EXPECT_EQ(0, dev->SetJobNameJdx(1, std::u16string(150, u'r')));
  EXPECT_EQ(127u, dev->GetJobNameJdx(1).size());
  EXPECT_EQ(1, dev->FindJdxByName(std::u16string(127, u'r')));
  // Moving job 0 down swaps the two jobs, so the renamed job is found at 0.
  EXPECT_EQ(0, dev->JobMoveDown(0));
  EXPECT_EQ(0, dev->FindJdxByName(std::u16string(127, u'r')));
  EXPECT_EQ(0, dev->JobDelete(0));
  EXPECT_EQ(1, dev->GetJobsLen());
}

}  // namespace

// The earlier edition's home screen at start: "auto start job on boot" opens
// the job-mode screen only in the mode "with job" and only with an existing
// default job, which it then loads; otherwise the home screen stays.
#include "gui/page/operation/operation_with_job.hpp"
#include "native/job.h"
#include "tests/gui/screens_fixture.hpp"

namespace {

using Page::Home;

struct Boot {
  uint32_t opmode;
  const char16_t* defaultJob;
  bool opens;
};
void PrintTo(const Boot& b, std::ostream* os) {
  *os << "mode " << b.opmode << ", default job \"" << Core::ToUtf8(b.defaultJob) << "\"";
}

class Ed1Boot : public test::ScreensFixture, public ::testing::WithParamInterface<Boot> {
 protected:
  void TearDown() override {
    job_free();
    ScreensFixture::TearDown();
  }
};

TEST_P(Ed1Boot, AutoStartOpensOnlyAnExistingJobInJobMode) {
  const Boot& c = GetParam();
  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  ASSERT_EQ(0, dev->JobCreateNew(u"Front"));
  ASSERT_EQ(0, dev->JobCreateNew(u"Door"));
  dev->OnSetAutoStartJobOnBoot(true);
  dev->OnSetOpmode(c.opmode);
  dev->SetDefaultJobName(c.defaultJob);
  Start();
  int32_t page = dev->CurrPage;
  dev->TriggerEwInitDone();
  driver->RunFor(200);
  auto job = std::dynamic_pointer_cast<Page::OperationWithJob>(home->OpenScreen(Home::OperationWithJob));
  EXPECT_FALSE(home->OpenScreen(Home::OperationWithoutJob));
  if (!c.opens) {
    EXPECT_FALSE(job);
    EXPECT_EQ(page, dev->CurrPage) << "the home screen stays";
    return;
  }
  ASSERT_TRUE(job);
  EXPECT_EQ(2, dev->CurrPage);
  EXPECT_EQ(1, job->Jdx) << "the default job loaded";
}

INSTANTIATE_TEST_SUITE_P(Cases, Ed1Boot,
                         ::testing::Values(Boot{1, u"Door", false}, Boot{0, u"Hood", false}, Boot{0, u"", false},
                                           Boot{0, u"Door", true}),
                         [](const ::testing::TestParamInfo<Boot>& info) { return "case" + std::to_string(info.index); });

}  // namespace

// The earlier edition's home screen: every tile of its menus opens its
// screen; at start "auto start job on boot" opens the job-mode screen only in
// the mode "with job" and only with an existing default job, which it then
// loads; otherwise the home screen stays.
// The parameter screen's headers name the shared units before the
// without-job screen's own units are declared.
#include "edition1/gui/page/params/parameters.hpp"
#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/system/system.hpp"
#include "gui/page/tools/remote.hpp"
#include "gui/unit/browser.hpp"
#include "native/job.h"
#include "tests/gui/home_tiles.hpp"
#include "tests/gui/screens_fixture.hpp"

namespace {

using Page::Home;

// The file manager: the browser on internal storage, without a log viewer.
bool IsFileManager(Core::Group& g) {
  auto* b = dynamic_cast<Unit::Browser*>(&g);
  return b && b->ManagerMode && b->Root == u"./files" && !b->MakeLogViewer;
}

using Ed1HomeTiles = test::HomeTiles;

TEST_F(Ed1HomeTiles, EveryTileOpensItsScreen) {
  using test::Is;
  ExpectEveryTileOpensItsScreen({
      {"Operation", 0, Home::OperationWithJob, Is<Page::OperationWithJob>, &Home::DismissOperation},
      {"Operation", 1, Home::OperationWithoutJob, Is<ed1::OperationWithoutJob>, &Home::DismissOperation},
      {"Job Manager", 0, Home::JobManager, Is<Page::JobManager>, &Home::DismissJobManager},
      {"Parameter", 0, Home::Parameters, Is<ed1::Parameters>, &Home::DismissParameter},
      {"Monitor", 0, Home::Monitor, Is<Page::Monitor>, &Home::DismissMonitor},
      {"Remote", 0, Home::Remote, Is<Page::Remote>, &Home::DismissRemote},
      {"Setting", 0, Home::Setting, Is<Page::Setting>, &Home::DismissSetting},
      {"System", 0, Home::System, Is<Page::System>, &Home::DismissSystem},
      {"File browser", 0, Home::Browser, IsFileManager, &Home::DismissBrowser},
  });
}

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

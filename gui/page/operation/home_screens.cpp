// Which screen each home menu tile opens. Screens that the program does not
// have yet are left empty.
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::OperationWithJob] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::OperationWithJob>();
    page->OnDismiss = onDismiss;
    return page;
  };
  makers[Home::JobManager] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::JobManager>();
    page->OnBack = onDismiss;
    return page;
  };
  return makers;
}

}  // namespace Page

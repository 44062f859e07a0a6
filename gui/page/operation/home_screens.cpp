// Which screen each home menu tile opens. Screens that the program does not
// have yet are left empty.
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/unit/browser.hpp"

namespace Page {

namespace {

// The file manager: the browser over internal storage; "Close" (its OK button) closes it.
Core::Ref<Core::Group> MakeFileManager(const Core::Slot& onDismiss) {
  auto b = Core::New<Unit::Browser>();
  b->OkButton->SetLabel("Close");
  b->OkButton->OnRelease = onDismiss;
  b->CancelButton->SetVisible(false);
  b->CancelButton->SetEnabled(false);
  b->Depth = 0;
  b->RootName = u"internal storage";
  b->InternalRoot = u"./files";
  b->OnSetRoot(u"./files");
  b->ManagerMode = true;
  b->UpdateFiles();
  return b;
}

}  // namespace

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
  // The without-job screen opens the parameter container itself.
  makers[Home::OperationWithoutJob] = [parameters = makers[Home::Parameters]](
                                          const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::OperationWithoutJob>();
    page->OnDismiss = onDismiss;
    page->MakeParameters = parameters;
    return page;
  };
  makers[Home::Browser] = MakeFileManager;
  makers[Home::Setting] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::Setting>();
    page->OnExit = onDismiss;
    return page;
  };
  return makers;
}

}  // namespace Page

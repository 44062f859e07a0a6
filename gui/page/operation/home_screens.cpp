// Which screen each home menu tile opens. Screens that the program does not
// have yet are left empty.
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/operation_without_job.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::OperationWithJob] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::OperationWithJob>();
    page->OnDismiss = onDismiss;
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
  return makers;
}

}  // namespace Page

// Which screen each home menu tile opens. Screens that the program does not
// have yet are left empty.
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_without_job.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> m{};
  // The without-job screen opens the parameter container itself.
  m[Home::OperationWithoutJob] = [parameters = m[Home::Parameters]](const Core::Slot& onDismiss) {
    auto page = Core::New<OperationWithoutJob>();
    page->OnDismiss = onDismiss;
    page->MakeParameters = parameters;
    return std::static_pointer_cast<Core::Group>(page);
  };
  return m;
}

}  // namespace Page

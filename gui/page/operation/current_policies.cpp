// The job-mode screen as the current program runs it: error texts from the
// parameter maps.
#include "gui/page/operation/current_policies.hpp"

#include "gui/application/edition.hpp"

namespace Page {

OperationWithJob::Policy CurrentWithJobPolicy() {
  OperationWithJob::Policy p;
  p.errorText = Application::GuiEdition().toolErrorText;
  return p;
}

}  // namespace Page

// The current program's policy of the shared job-mode screen: the part that
// reads its parameter maps (current_policies.cpp, linked only into it).
#pragma once

#include "gui/page/operation/operation_with_job.hpp"

namespace Page {

// The job-mode screen as this program runs it: error texts from the maps.
OperationWithJob::Policy CurrentWithJobPolicy();

}  // namespace Page

// The current program's hooks of the shared operation screens: the ones that
// read its parameter maps (current_policies.cpp, linked only into it).
#pragma once

#include "gui/page/operation/operation_with_job.hpp"

namespace Page {

// The job-mode screen as this program runs it: error texts from the maps.
OperationWithJob::Policy CurrentWithJobPolicy();
// The NG result's text of a tool error code from the tool's map (empty when none).
Core::String MapErrorText(int32_t modelType, int32_t code);

}  // namespace Page

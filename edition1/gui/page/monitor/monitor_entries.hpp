// The earlier program's monitor as the home menu opens it.
#pragma once

#include "kit/core/view.hpp"

namespace ed1 {

// The monitor with "Back Home" signalling onDismiss.
Core::Ref<Core::Group> MakeMonitor(const Core::Slot& onDismiss);

}  // namespace ed1

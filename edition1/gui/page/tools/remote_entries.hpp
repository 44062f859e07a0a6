// The earlier program's remote screen as the home menu opens it.
#pragma once

#include "kit/core/view.hpp"

namespace ed1 {

// The remote screen with "Back Home" signalling onDismiss.
Core::Ref<Core::Group> MakeRemote(const Core::Slot& onDismiss);

}  // namespace ed1

// Shown texts that do not fit where they are drawn: for tests and the tour.
#pragma once

#include <string>
#include <vector>

#include "kit/core/view.hpp"

namespace Core {

// One line per shown text view under from whose laid-out text is wider or
// taller than its box (less padding), or reaches past the area its owners
// leave visible. Views that cut with an ellipsis are meant to and pass.
std::vector<std::string> CutTexts(const Ref<View>& from);

}  // namespace Core

// Radio buttons whose label an operator could take for the next button's: a
// label must sit clearly nearer its own circle than the next circle on its row.
#pragma once

#include <string>
#include <vector>

#include "kit/core/view.hpp"

namespace test {

// The shown radio buttons under from (screen coordinates) whose label ends
// less than twice its distance from its own circle before the next circle to
// its right on the same row, in the same pop-up or screen; one line each:
// "'Active High': 20 px after its circle, 5 px before the next".
std::vector<std::string> MisplacedRadioLabels(const Core::Ref<Core::View>& from);

}  // namespace test

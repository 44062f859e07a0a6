/*
 * Busy pop-up: a 600 × 320 frame titled "Processing", with no buttons.
 */
#include "gui/unit/please_wait.hpp"

namespace Unit {

void PleaseWait::Init() { Frame(600, 320, "Processing", {20, 70, 580, 300}, "Please wait ...."); }

}  // namespace Unit

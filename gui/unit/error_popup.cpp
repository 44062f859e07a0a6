/*
 * Frames a 600-by-315 pop-up with title and message, the OK button centred under them.
 */
#include "gui/unit/error_popup.hpp"

namespace Unit {

void ErrorPopup::Init() {
  Frame(600, 315, "Error", {20, 70, 580, 210}, "Error description message");
  OkButton = Button({240, 230, 360, 275}, "OK", "OkButton");
}

}  // namespace Unit

/*
 * Lays out a 600 by 315 "Confirmation" frame, with Cancel to the left of OK.
 */
#include "gui/unit/confirm_popup.hpp"

namespace Unit {

void ConfirmPopup::Init() {
  Frame(600, 315, "Confirmation", {20, 70, 580, 210}, "");
  OkButton = Button({310, 230, 430, 275}, "OK", "OkButton");
  CancelButton = Button({170, 230, 290, 275}, "Cancel", "CancelButton");
}

}  // namespace Unit

// The current edition's tool list, USB set-up form and job and barcode
// screens: every rule and value the shared screens take as their default.
#include "gui/page/screen_policies.hpp"

namespace Page {

const ScreenPolicies& EditionScreens() {
  static const ScreenPolicies policies;
  return policies;
}

}  // namespace Page

// The earlier edition's home screen, its tiles opening the screens of this
// program.
#include "gui/application/device.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

Register homeGuest("ed1-operation", "home", "guest", [](Stage& s) {
  Application::Device()->OnSetCurrTdx(0);
  tour::Home(s);
}, 1100);

}  // namespace

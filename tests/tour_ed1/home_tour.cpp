// The earlier edition's home screen, its tiles opening the screens of this
// program.
#include "gui/application/device.hpp"
#include "tests/support/entry.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

Register homeGuest("ed1-operation", "home", "guest", [](Stage& s) {
  Application::Device()->OnSetCurrTdx(0);
  tour::Home(s);
}, 1100);

// Logged in: the administrator's menu.
Register homeAdmin("ed1-operation", "home", "administrator", [](Stage& s) {
  Application::Device()->OnSetCurrTdx(0);
  Application::Device()->SetSysPwd(u"2468");
  auto home = tour::Home(s);
  s.driver.TapText("Login");
  s.driver.RunUntilIdle();
  if (!home->Password) return;
  home->Password->TextBox->OnSetString(u"2468");
  test::TouchView(s.driver, *home->Password->OkButton);
}, 1100);

}  // namespace

/*
 * Builds the password dialog and checks an entry against the device's passwords. CheckEntry tells
 * a system password from a service one. Refuse clears the box and starts the warning's blink,
 * which TimerProc stops after four ticks.
 */
#include "gui/unit/password.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void Password::Init() {
  Frame(500, 300, "Enter password", {0, 0, 0, 0}, "");
  Message->SetVisible(false);
  TextBox = Core::Put<TextBoxRound>(*this, {50, 85, 450, 145}, "TextBox");
  TextBox->Password = true;
  TextBox->CenterText();
  Warning = Views::PutText(*this, {0, 150, 500, 200}, "Warning", "Incorrect password !!!", Resources::FontE26(),
                           Palette::WarnRed);
  Warning->SetVisible(false);
  OkButton = Button({270, 225, 390, 270}, "OK", "OkButton");
  CancelButton = Button({110, 225, 230, 270}, "Cancel", "CancelButton");
  BlinkTimer = Core::New<Core::Timer>();
  BlinkTimer->SetPeriod(500);
  // The timer ticks every 500 ms once it is enabled.
  BlinkTimer->SetBegin(10);
  BlinkTimer->OnTrigger = Core::Slot(SelfAs<Password>(), &Password::TimerProc);
}

void Password::TimerProc(Core::Object*) {
  Warning->SetVisible(!Warning->Visible());
  // Four toggles from hidden show the warning twice, and it ends hidden with the timer stopped.
  if (++BlinkCount >= 4) {
    Warning->SetVisible(false);
    BlinkTimer->SetEnabled(false);
  }
}

int32_t Password::CheckEntry() const {
  auto dev = Application::Device();
  // The system password is checked first, so an entry that matches both gives 1.
  if (dev->CheckSysPwd(TextBox->String)) return 1;
  if (dev->CheckServicePwd(TextBox->String)) return 2;
  return 0;
}

void Password::Refuse() {
  TextBox->OnSetString({});
  // The count is reset so that each refusal blinks the full four ticks.
  BlinkCount = 0;
  BlinkTimer->SetEnabled(true);
}

}  // namespace Unit

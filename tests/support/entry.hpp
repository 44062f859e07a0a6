// Typing through the real keys of the keypad and the numpad (press and release
// on each key's centre), for the GUI tests and the screenshot tour.
#pragma once

#include <string>

#include "gui/unit/keypad.hpp"
#include "gui/unit/numpad.hpp"
#include "kit/testing/driver.hpp"

namespace test {

// Press and release at a point, then a pause longer than a tap series' gap.
void Touch(Core::TestDriver& driver, Core::Point p);
void TouchView(Core::TestDriver& driver, const Core::View& v);
// A tap on a touch handler itself (pressed and released at its centre), where
// no driver feeds the root.
void TapHandler(Core::SimpleTouchHandler& h);
// The key whose unshifted or shifted text is c ("%" and "^" are the keys of
// "%%" and "%^"); null when the keypad has none.
Core::Ref<Unit::Key> KeyFor(Unit::Keypad& keypad, char c, bool& shifted);
// Types text on the keypad, switching shift on and off as each character needs;
// '\b' is backspace.
void Type(Core::TestDriver& driver, Unit::Keypad& keypad, const std::string& text);
// Types digits and dots on the numpad; 'b' is backspace.
void Type(Core::TestDriver& driver, Unit::Numpad& numpad, const std::string& text);

}  // namespace test

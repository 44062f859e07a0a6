// The browser's rules in this program: the device layer's name checks, each
// with its message (the typed text is cleared after a refusal); a day log
// offers the log viewer.
#include "gui/application/device.hpp"
#include "gui/unit/browser.hpp"
#include "kit/views/text_layout.hpp"

namespace Unit {

Browser::NameRefusal Browser::RefuseName(const Core::String& name, const Core::String& tag) {
  switch (Application::Device()->CheckName(Views::Literal(name))) {  // read as the keypad typed it
    case 1: return {tag == u"new" ? u"Please enter a folder name." : u"Please enter a new name."};
    case 2: return {u"Invalid input."};
    case 3: return {u"Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>"};
    case 4: return {u"Invalid input."};
    default: return {};
  }
}

const char16_t* Browser::DeselectAllLabel() { return u"Desel All"; }

bool Browser::OffersLogs() { return true; }

}  // namespace Unit

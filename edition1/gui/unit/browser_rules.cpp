// The browser's rules in this program: only "/" is refused in a name, and an
// empty name leaves the dialog as it is ("." and ".." are always there, so
// they are refused as existing; a name longer than a file name can be is
// refused too); there is no log viewer, so a day log is only a file.
#include "gui/unit/browser.hpp"

namespace Unit {

Browser::NameRefusal Browser::RefuseName(const Core::String& name, const Core::String&) {
  if (name.empty()) return {{}, true};
  if (name.find(u'/') != Core::String::npos) return {u"Can not use \"/\" in the name.", false, true};
  if (name.size() > 255) return {u"Invalid input.", false, true};
  return {};
}

const char16_t* Browser::DeselectAllLabel() { return u"Deselect All"; }

bool Browser::OffersLogs() { return false; }

}  // namespace Unit

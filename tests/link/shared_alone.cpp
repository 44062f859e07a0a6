// The shared libraries alone, every object of them linked in, with empty
// hooks in place of an edition: this links only while the shared code needs
// nothing of the current edition's libraries but the hooks, and nothing of
// libxml2. It is built, never run.
#include "gui/application/edition.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/system/system.hpp"
#include "gui/unit/browser.hpp"
#include "native/edition.h"

const EditionProfile& Edition(void) {
  static const EditionProfile profile{};
  return profile;
}

namespace Application {
const EditionGui& GuiEdition() {
  static const EditionGui edition{};
  return edition;
}
}  // namespace Application

namespace Page {
std::array<Home::Maker, Home::kScreens> HomeScreens() { return {}; }
std::function<void()> HomeScreenData() { return {}; }
TopDownBox::ParamAreas TopDownBoxAreas() { return {}; }
const ScreenPolicies& EditionScreens() {
  static const ScreenPolicies policies;
  return policies;
}
void Monitor::Init() {}
void Setting::Init() {}
void System::Init() {}
const SettingsEdition& PagesEdition() {
  static const SettingsEdition edition{};
  return edition;
}
}  // namespace Page

namespace Unit {
Browser::NameRefusal Browser::RefuseName(const Core::String&, const Core::String&) { return {}; }
const char16_t* Browser::DeselectAllLabel() { return u""; }
bool Browser::OffersLogs() { return false; }
}  // namespace Unit

int main() { return 0; }

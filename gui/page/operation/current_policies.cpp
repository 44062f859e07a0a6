// The current program's hooks of the shared operation screens: everything
// they take from the parameter maps.
#include "gui/page/operation/current_policies.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"

namespace Page {

OperationWithJob::Policy CurrentWithJobPolicy() {
  OperationWithJob::Policy p;
  p.errorText = Application::GuiEdition().toolErrorText;
  return p;
}

std::function<void()> HomeScreenData() { return Application::GuiEdition().prepareMaps; }

TopDownBox::ParamAreas TopDownBoxAreas() {
  TopDownBox::ParamAreas a;
  a.load = Application::GuiEdition().prepareMaps;
  a.version = [](int32_t type) { return Application::Device()->XmapGet_Meta_Version(type); };
  a.backup = [](int32_t type) { return Application::Device()->XmapGet_Meta_Backup(type); };
  a.restore = [](int32_t type) { return Application::Device()->XmapGet_Meta_Restore(type); };
  return a;
}

}  // namespace Page

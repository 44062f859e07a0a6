// The holder of the parameter screen's category menu: setting ClassType
// replaces the held menu by a new one of that class (so its highlight starts
// afresh); Outlet is handed to whichever menu is held.
#pragma once

#include "gui/unit/param_menu.hpp"

namespace Unit {

class ParamMenuWrapper : public Core::Group {
 public:
  enum class Menu { None, LN, KJ, KW };

  void Init() override;
  void OnSetClassType(Menu menu);
  Menu OnGetClassType() const { return ClassType; }
  void OnSetOutlet(const Core::Outlet<Core::String>& outlet);

  Menu ClassType = Menu::None;
  Core::Outlet<Core::String> Outlet;
  Core::Ref<ParamMenu> Held;
};

}  // namespace Unit

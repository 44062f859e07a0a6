/*
 * Swaps in a fresh category menu of the requested class and keeps it wired to the outlet held
 * here.
 */
#include "gui/unit/param_menu_wrapper.hpp"

namespace Unit {

void ParamMenuWrapper::Init() { SetBounds({0, 0, 190, 760}); }

void ParamMenuWrapper::OnSetClassType(Menu menu) {
  ClassType = menu;
  // The old menu is removed even when the class is unchanged.
  if (Held) Remove(Held);
  switch (menu) {
    case Menu::LN: Held = Core::New<ParamMenuLN>(); break;
    case Menu::KJ: Held = Core::New<ParamMenuKJ>(); break;
    case Menu::KW: Held = Core::New<ParamMenuKW>(); break;
    default: Held = Core::New<ParamMenuNone>(); break;
  }
  // A new menu gets the outlet stored so far, so an outlet set before any class still reaches it.
  Held->Outlet = Outlet;
  Add(Held);
}

void ParamMenuWrapper::OnSetOutlet(const Core::Outlet<Core::String>& outlet) {
  Outlet = outlet;
  if (Held) Held->Outlet = outlet;
}

}  // namespace Unit

/*
 * Keeps an on/off state in a local field or, when set, in a bool outlet, and flips it on each
 * activating release.
 */
#include "kit/widgets/toggle_button.hpp"


namespace WidgetSet {

ToggleButton::~ToggleButton() = default;

void ToggleButton::SetOutlet(const Core::Outlet<bool>& o) {
  ObserveOutlet(this, outlet_, o, &ToggleButton::OnOutletChanged);
  outlet_ = o;
  Refresh();
}

void ToggleButton::OnOutletChanged(Core::Object*) { Refresh(); }

bool ToggleButton::Checked() const { return outlet_.IsNull() ? checked_ : outlet_.Get(); }

void ToggleButton::SetChecked(bool on) {
  // With an outlet set, the local field is left alone.
  if (outlet_.IsNull()) checked_ = on;
  else outlet_.Set(on);
  Refresh();
}

void ToggleButton::Activate() { SetChecked(!Checked()); }

}  // namespace WidgetSet

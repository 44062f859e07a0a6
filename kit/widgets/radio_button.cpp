/*
 * Makes a radio button checked while its value, taken from the outlet or the local field, equals
 * its selector; releasing it writes the selector.
 */
#include "kit/widgets/radio_button.hpp"


namespace WidgetSet {

RadioButton::~RadioButton() = default;

void RadioButton::SetOutlet(const Core::Outlet<int32_t>& o) {
  ObserveOutlet(this, outlet_, o, &RadioButton::OnOutletChanged);
  outlet_ = o;
  Refresh();
}

void RadioButton::SetSelector(int32_t v) {
  selector_ = v;
  Refresh();
}

void RadioButton::OnOutletChanged(Core::Object*) { Refresh(); }

bool RadioButton::Checked() const { return (outlet_.IsNull() ? value_ : outlet_.Get()) == selector_; }

void RadioButton::Activate() {
  // Without an outlet, only this button's own field changes.
  if (outlet_.IsNull()) value_ = selector_;
  else outlet_.Set(selector_);
}

}  // namespace WidgetSet

// On/off buttons: check boxes and switches.
#pragma once

#include "kit/widgets/button.hpp"

namespace WidgetSet {

// On/off button (check box or switch look) writing a bool through Outlet.
class ToggleButton : public ButtonBase {
 public:
  ~ToggleButton() override;
  void SetOutlet(const Core::Outlet<bool>& o);
  void SetChecked(bool on);
  bool Checked() const;

 protected:
  bool IsOn() const override { return Checked(); }
  void Activate() override;
  void OnOutletChanged(Core::Object*);
  Core::Outlet<bool> outlet_;
  bool checked_ = false;
};

}  // namespace WidgetSet

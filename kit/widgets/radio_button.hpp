// Radio buttons: one of several choices.
#pragma once

#include "kit/widgets/button.hpp"

namespace WidgetSet {

// One of several choices: checked while Outlet holds OutletSelector; a release
// writes OutletSelector through the outlet before OnRelease is signalled.
class RadioButton : public ButtonBase {
 public:
  ~RadioButton() override;
  void SetOutlet(const Core::Outlet<int32_t>& o);
  void SetSelector(int32_t v);
  int32_t Selector() const { return selector_; }
  bool Checked() const;

 protected:
  bool IsOn() const override { return Checked(); }
  void Activate() override;
  void OnOutletChanged(Core::Object*);
  Core::Outlet<int32_t> outlet_;
  int32_t selector_ = 0;
  int32_t value_ = -1;  // without an outlet
};

}  // namespace WidgetSet

// The earlier program's one operation settings page: five two-way choices of
// how jobs run (radio buttons) above a line, nine switches below it, each
// bound to its settings property so a touch changes the setting at once. The
// default job (chosen from the job list, never typed) is offered while the
// auto start is on; the tray tool while the tray is on in without-job mode.
// Observers keep that up to date while the page is hidden.
#pragma once

#include <array>

#include "gui/page/settings/setting_choosers.hpp"
#include "kit/widgets/widgets.hpp"

namespace ed1 {

class SettingOperation : public Page::SettingChoosers {
 public:
  void Init() override;

  // Shows or hides the two choosers as the settings stand.
  void InitChoosers();
  void OnRelease(Core::Object* sender);
  void OnAutoStartObs(Core::Object* sender);
  void OnBstObs(Core::Object* sender);
  void OnOpmodeObs(Core::Object* sender);

  static constexpr int kRadioRows = 5, kSwitchRows = 9;
  std::array<Core::Ref<Views::Text>, kRadioRows + kSwitchRows> Titles;
  // Radio row r's buttons of value 0 and 1 at 2r and 2r + 1.
  std::array<Core::Ref<WidgetSet::RadioButton>, 2 * kRadioRows> Radios;
  std::array<Core::Ref<WidgetSet::ToggleButton>, kSwitchRows> Switches;
};

}  // namespace ed1

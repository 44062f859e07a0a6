// The second operation settings page: ten switches bound to their settings
// properties, the default job started at boot in job mode (typed or chosen)
// and the tool the bit socket tray serves in without-job mode (chosen). Each
// chooser is shown only while its switch is on and the operation mode is the
// one it serves; observers keep that up to date while the page is hidden.
// "1" of the page indicator leads to the first page through OnPageSwitch.
#pragma once

#include <array>

#include "gui/page/settings/page_indicator.hpp"
#include "gui/page/settings/setting_choosers.hpp"

namespace Page {

class SettingOperation2 : public SettingChoosers {
 public:
  void Init() override;

  // Shows or hides the two choosers as the settings stand.
  void InitChoosers();
  void OnRelease(Core::Object* sender);
  Core::String OnGetOutletJobName() { return OutletJobName; }
  void OnSetOutletJobName(Core::String text);
  void OnAutoStartObs(Core::Object* sender);
  void OnBstObs(Core::Object* sender);
  void OnOpmodeObs(Core::Object* sender);

  // Signalled with the page as sender when "1" is released.
  Core::Slot OnPageSwitch;
  // The default-job box's outlet: what is typed there goes to the settings.
  Core::String OutletJobName;

  static constexpr int kRows = 10;
  std::array<Core::Ref<Views::Text>, kRows> Titles;
  std::array<Core::Ref<WidgetSet::ToggleButton>, kRows> Switches;
  Core::Ref<Page::PageIndicator> Indicator;
};

}  // namespace Page

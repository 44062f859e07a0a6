// The first operation settings page: six two-way choices of how jobs run,
// each a pair of radio buttons bound to its settings property, so a touch
// changes the setting at once. "2" of the page indicator leads to the second
// page through OnPageSwitch.
#pragma once

#include <array>

#include "gui/page/settings/page_indicator.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class SettingOperation1 : public Core::Group {
 public:
  void Init() override;

  void OnRelease(Core::Object* sender);

  // Signalled with the page as sender when "2" is released.
  Core::Slot OnPageSwitch;

  static constexpr int kRows = 6;
  std::array<Core::Ref<Views::Text>, kRows> Titles;
  // Row r's buttons of value 0 and 1 at 2r and 2r + 1.
  std::array<Core::Ref<WidgetSet::RadioButton>, 2 * kRows> Radios;
  Core::Ref<Page::PageIndicator> Indicator;
};

}  // namespace Page

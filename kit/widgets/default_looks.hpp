// The kit's own looks, used by a widget that has none.
#pragma once

#include "kit/widgets/button.hpp"
#include "kit/widgets/gauge.hpp"
#include "kit/widgets/scrollbar.hpp"
#include "kit/widgets/slider.hpp"
#include "kit/widgets/value_bar.hpp"

namespace WidgetSet {

// Kit looks used when a widget has none.
Ref<PushButtonConfig> DefaultPushButton();
Ref<ToggleButtonConfig> DefaultCheckBox();
Ref<RadioButtonConfig> DefaultRadioButton();
Ref<ValueBarConfig> DefaultValueBar();
Ref<SliderConfig> DefaultSlider();
Ref<GaugeConfig> DefaultGauge();
// The kit's small scroll bar look.
Ref<ScrollbarConfig> ScrollbarSmall();

}  // namespace WidgetSet

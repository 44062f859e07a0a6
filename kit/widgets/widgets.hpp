// The widget set: push, toggle and radio buttons, value bar, sliders, gauge
// and scroll bar. Each widget takes its look from a configuration object.
#pragma once

#include "kit/core/list.hpp"
#include "kit/core/touch.hpp"
#include "kit/effects/effects.hpp"
#include "kit/views/views.hpp"
#include "kit/widgets/button.hpp"
#include "kit/widgets/default_looks.hpp"
#include "kit/widgets/gauge.hpp"
#include "kit/widgets/radio_button.hpp"
#include "kit/widgets/scrollbar.hpp"
#include "kit/widgets/slider.hpp"
#include "kit/widgets/toggle_button.hpp"
#include "kit/widgets/value_bar.hpp"

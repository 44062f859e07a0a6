// The program's look of the kit's widgets: configuration objects that screens
// give a push, toggle or radio button, value bar or gauge as its appearance.
#pragma once

#include "kit/widgets/widgets.hpp"

namespace OrangeWidgets {

// Space between a radio button's circle and the first visible character of its label.
constexpr int32_t kRadioLabelGap = 12;

// Faces and scales, drawn by the program ("OrangeWidgetsOrangeButtonSmall", ...).
void RegisterBitmaps();

class PushButton_Small : public WidgetSet::PushButtonConfig {
 public:
  void Init() override;
};
class PushButton_Medium : public WidgetSet::PushButtonConfig {
 public:
  void Init() override;
};
class CheckBox : public WidgetSet::ToggleButtonConfig {
 public:
  void Init() override;
};
class CheckBox35 : public WidgetSet::ToggleButtonConfig {
 public:
  void Init() override;
};
class Switch : public WidgetSet::ToggleButtonConfig {
 public:
  void Init() override;
};
class Switch40 : public WidgetSet::ToggleButtonConfig {
 public:
  void Init() override;
};
class RadioButton40 : public WidgetSet::RadioButtonConfig {
 public:
  void Init() override;
};
class RadioButton35 : public WidgetSet::RadioButtonConfig {
 public:
  void Init() override;
};
class HorizontalValueBar_Medium : public WidgetSet::ValueBarConfig {
 public:
  void Init() override;
};
class Gauge_Medium : public WidgetSet::GaugeConfig {
 public:
  void Init() override;
};

// Style variants with light captions (never attached by the program).
class mCheckBox35 : public CheckBox35 {
 public:
  void Init() override;
};
class mSwitch40 : public Switch40 {
 public:
  void Init() override;
};
class mRadioButton40 : public RadioButton40 {
 public:
  void Init() override;
};
class mRadioButton35 : public RadioButton35 {
 public:
  void Init() override;
};

}  // namespace OrangeWidgets

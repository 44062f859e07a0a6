// The log settings page: where the daily log is written, and which of the
// program's data fields (21 at most) the results on screen display. Every control is bound
// to a device-object property; the page holds no state but the defaults.
#pragma once

#include <array>

#include "gui/unit/button_rect.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class SettingLog : public Core::Group {
 public:
  static constexpr int kFields = 21;
  // The fields a program may show (each with its label and property).
  enum Field : int32_t {
    JobName, StepName, Barcode, ToolName, FastenTime, PresetNo, TargetTorque, ConvertedTorque, Speed, A1, A2, A3,
    ScrewNo, Error, Direction, Status, Snug, Seating, Clamp, Prevailing, Compensation
  };
  // The program's fields, from the first.
  int32_t FieldCount = 0;

  void Init() override;

  void SelectAllProc(Core::Object* sender);
  void ReleaseAllProc(Core::Object* sender);
  void DefaultProc(Core::Object* sender);
  void OnRelease(Core::Object* sender);

  // Fields on by default, in field order (the settings' defaults).
  std::array<bool, kFields> Defaults{};
  std::array<Core::Outlet<bool>, kFields> Fields;
  std::array<Core::Ref<WidgetSet::ToggleButton>, kFields> CheckBoxes;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> StorageRadios;
  // No "Default" where the program has none.
  Core::Ref<Unit::ButtonRect> SelectAllButton, ReleaseAllButton, DefaultButton;

 private:
  void SetAll(const std::array<bool, kFields>& values);
};

}  // namespace Page

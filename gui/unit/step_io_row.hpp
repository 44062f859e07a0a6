// The rows of the input and output step editors: one controller input or
// output each, a check box bound to Enable and, for outputs, the kind of
// drive (0 impulse, 1 high) shown only while the output is enabled.
#pragma once

#include <array>

#include "kit/views/views.hpp"
#include "kit/widgets/widgets.hpp"

namespace Unit {

class StepInput : public Core::Group {
 public:
  void Init() override;

  void OnSetEnable(bool flag);
  bool OnGetEnable() const { return Enable; }
  // Plays the tap sound.
  void OnRelease(Core::Object* sender);

  bool Enable = false;
  Core::Ref<WidgetSet::ToggleButton> CheckBox;
  Core::Ref<Views::Text> NumberText;
};

class StepOutput : public Core::Group {
 public:
  void Init() override;
  // A row narrower than 700 pixels (the output step editor's lists) shows the
  // two drive buttons without labels at its right end, kCompactRadioW wide each.
  void UpdateLayout(Core::Point size) override;
  static constexpr int32_t kCompactRadioW = 45;

  // Shows and enables the two drive buttons for a true flag, hides and
  // disables them otherwise (Type keeps its value).
  void OnSetEnable(bool flag);
  bool OnGetEnable() const { return Enable; }
  void OnSetType(int32_t type);
  int32_t OnGetType() const { return Type; }
  // Plays the tap sound.
  void OnRelease(Core::Object* sender);

  bool Enable = false;
  int32_t Type = -1;
  Core::Ref<WidgetSet::ToggleButton> CheckBox;
  Core::Ref<Views::Text> NumberText;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> TypeButtons;
};

// Loads a row of the input or output step editor: the number of connector
// no (0..15), and its check box as the I/O settings allow (a connector with
// a system function shows the function and cannot be ticked).
void LoadIoRow(Core::Group& row, WidgetSet::ToggleButton& check, Views::Text& number, int32_t no, Core::Point size,
               bool output);

}  // namespace Unit

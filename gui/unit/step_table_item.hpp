// A row of the step editor's step table: number, the step kind's icon and the
// step name, painted blue while it is its list's selected item.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Unit {

class StepTableItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;
  // Kinds 0..4 (fastening, input, output, delay, message) show their icon;
  // any other value changes nothing.
  void OnSetStepType(int32_t kind);
  // Number index + 1, kind and name of a step.
  void ShowStep(int32_t index, int32_t kind, const Core::String& name);

  // The icon frame of each step kind.
  static constexpr std::array<int, 5> kKindFrames = {3, 29, 30, 31, 32};

  int32_t StepType = -1;
  Core::Ref<Views::Rectangle> Selection;
  Core::Ref<Views::Text> NumberText;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> NameText;
  std::array<Core::Ref<Views::Line>, 3> Lines;

 protected:
  // Font of the number and the name.
  virtual Core::Ref<Resources::Font> TextFont() const;
};

// The row of the operation screen's step table: the same in a larger font.
class OpStepTableItem : public StepTableItem {
 protected:
  Core::Ref<Resources::Font> TextFont() const override;
};

}  // namespace Unit

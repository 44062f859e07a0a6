// The input step editor: which of the 16 inputs the step waits for and how
// they are judged. The rows keep their changes until Save writes the step.
#pragma once

#include <array>

#include "gui/application/carriers.hpp"
#include "gui/unit/step_io_row.hpp"
#include "kit/core/list.hpp"

namespace Page {

class StepInput : public Core::Group {
 public:
  void Init() override;

  // Loads step Sdx into the rows and the type buttons.
  void Refresh();
  void OnSetSdx(int32_t sdx);
  // Writes the rows' flags and the type into step Sdx.
  void Save();
  void OnLoadLeft(Core::Object* sender);
  void OnLoadRight(Core::Object* sender);
  // Stores Type without notifying.
  void OnSetType(int32_t type) { Type = type; }
  int32_t OnGetType() const { return Type; }

  // The row of input no (0..15), or null.
  Core::Ref<Unit::StepInput> Row(int32_t no) const;

  Core::Ref<Unit::StepInputData> Data;
  Core::Ref<Core::VerticalList> LeftList, RightList;
  int32_t Sdx = -1;
  int32_t Type = -1;
  std::array<Core::Ref<WidgetSet::RadioButton>, 4> TypeButtons;

 private:
  void LoadRow(Core::Object* sender, int32_t first);
};

}  // namespace Page

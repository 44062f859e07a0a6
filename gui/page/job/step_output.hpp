// The output step editor: which of the 16 outputs the step switches, each as
// an impulse or held high, and the impulse duration. The rows keep their
// changes until Save writes the step.
#pragma once

#include "gui/application/carriers.hpp"
#include "gui/unit/step_io_row.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/core/list.hpp"

namespace Page {

class StepOutput : public Core::Group {
 public:
  void Init() override;

  void Refresh();
  void OnSetSdx(int32_t sdx);
  // Writes the rows and the impulse duration into step Sdx.
  void Save();
  void OnLoadLeft(Core::Object* sender);
  void OnLoadRight(Core::Object* sender);

  // The row of output no (0..15), or null.
  Core::Ref<Unit::StepOutput> Row(int32_t no) const;

  Core::Ref<Unit::StepOutputData> Data;
  Core::Ref<Core::VerticalList> LeftList, RightList;
  Core::Ref<Unit::TextBoxRound> Duration;
  int32_t Sdx = -1;

 private:
  void LoadRow(Core::Object* sender, int32_t first);
};

}  // namespace Page

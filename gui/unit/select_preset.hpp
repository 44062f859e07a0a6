// The modal "Select preset" chooser: 15 presets and the two multi-sequence
// programs as radio buttons bound to Selected (0-based: 0..14 presets 1..15,
// 15 and 16 multi sequence A and B). A release signals OnSelect.
#pragma once

#include <array>

#include "gui/unit/popup.hpp"

namespace Unit {

class SelectPreset : public Popup {
 public:
  void Init() override;

  void OnSetSelected(int32_t value);
  int32_t OnGetSelected() const { return Selected; }
  void OnRelease(Core::Object* sender);
  // The entry of a preset text as the step editor shows it ("7", "Multi Sequence-A").
  static int32_t ValueOfText(const Core::String& text);

  int32_t Selected = 0;
  Core::Slot OnSelect;
  std::array<Core::Ref<WidgetSet::RadioButton>, 17> Buttons;
  Core::Ref<WidgetSet::PushButton> CancelButton;
};

}  // namespace Unit

// The preset barcode rule editor: code, area and range, the preset the code
// selects (1..15, 16 multi-sequence A, 17 multi-sequence B) and, for a new
// rule, whether it goes to every tool.
#pragma once

#include <array>

#include "gui/page/job/barcode_editor.hpp"

namespace Page {

class BarcodeEditorPreset : public BarcodeEditor {
 public:
  void Init() override;

  int32_t OnGetPreset() { return Preset; }
  // Both setters notify, so the buttons follow a value the opener sets.
  void OnSetPreset(int32_t p) {
    Preset = p;
    Core::NotifyObservers(this, "Preset");
  }
  bool OnGetAddAll() { return AddAll; }
  void OnSetAddAll(bool on) {
    AddAll = on;
    Core::NotifyObservers(this, "AddAll");
  }

  int32_t Preset = 1;
  bool AddAll = false;

  std::array<Core::Ref<WidgetSet::RadioButton>, 17> PresetButtons;
  Core::Ref<WidgetSet::ToggleButton> AddAllButton;
};

}  // namespace Page

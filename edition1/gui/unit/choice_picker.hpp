// The single-choice pickers of the controller parameter page: radio entries
// bound to Selected and a "Cancel" button. A released entry stores its value
// in Selected and then signals Report (posted) with the picker as sender,
// also when it was chosen already. The opener connects Report and the
// Cancel button's activation to its close slot and tells them apart by sender.
#pragma once

#include <vector>

#include "gui/unit/scrim.hpp"
#include "kit/widgets/widgets.hpp"

namespace ed1 {

class ChoicePicker : public Core::Group {
 public:
  int32_t OnGetSelected() const { return Selected; }
  void OnSetSelected(int32_t value);
  void OnRelease(Core::Object* sender);

  int32_t Selected = 0;
  Core::Slot Report;
  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> Title;
  // Entry n chooses the value n.
  std::vector<Core::Ref<WidgetSet::RadioButton>> Entries;
  Core::Ref<WidgetSet::PushButton> CancelButton;

 protected:
  struct Entry {
    Core::String label;
    Core::Rect area;
  };
  // The frame of w x h with its title, the entries and "Cancel" at cancel.
  void Build(int32_t w, int32_t h, const char* title, const std::vector<Entry>& entries, Core::Rect cancel);
};

// "Select driver model": entry 0 "Unknown" and the ten models.
class DriverModel : public ChoicePicker {
 public:
  void Init() override;
  // The models' names, index 0 "Unknown" and 1 to 10.
  static const std::array<const char16_t*, 11>& Names();
};

// "Select torque unit": the seven units.
class TorqueUnit : public ChoicePicker {
 public:
  void Init() override;
  // The units' names by value 0 to 6.
  static const std::array<const char16_t*, 7>& Names();
};

// "LCD button lock": off, lock only F1, lock all.
class ButtonLock : public ChoicePicker {
 public:
  void Init() override;
};

}  // namespace ed1

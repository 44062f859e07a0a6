// The multi-choice pickers of the controller parameter page: check boxes over
// the bits of one register's mask, a box that selects them all, "OK" and
// "Cancel". Bits without a box are carried through unchanged. The opener sets
// the register's value with OnSetValue, connects both buttons' activations to
// its close slot and writes Value when the sender is "OK".
#pragma once

#include <vector>

#include "gui/unit/scrim.hpp"
#include "kit/widgets/widgets.hpp"

namespace ed1 {

class MaskPicker : public Core::Group {
 public:
  virtual void OnSetValue(int32_t value);
  // A box's flag, by its bit.
  virtual void OnSetFlag(int32_t bit, bool on);
  virtual void OnSetSelectAll(bool on);
  bool Flag(int32_t bit) const { return (Value >> bit) & 1; }
  // Every tap on a box: the tap sound, and its new state stored.
  void OnRelease(Core::Object* sender);

  uint16_t Value = 0;
  bool SelectAll = false;
  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> Title;
  Core::Ref<WidgetSet::ToggleButton> AllBox;
  // Boxes[i] shows bit Bits[i].
  std::vector<Core::Ref<WidgetSet::ToggleButton>> Boxes;
  std::vector<int32_t> Bits;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;

 protected:
  struct Box {
    Core::String label;
    int32_t bit;
    Core::Rect area;
  };
  void Build(int32_t w, int32_t h, const char* title, Core::Rect titleArea, const char16_t* allLabel,
             Core::Rect allArea, const std::vector<Box>& boxes, Core::Rect ok, Core::Rect cancel);
  // The boxes show the flags (and their labels, where they change).
  virtual void ShowFlags();
  // The bits that have a box.
  uint16_t BoxBits() const;
};

// "Select screw type": presets 1 to 15 clockwise (bit clear) or
// counter-clockwise (bit set); the labels say which.
class ScrewType : public MaskPicker {
 public:
  void Init() override;
  static Core::String Label(int32_t preset, bool ccw);

 protected:
  void ShowFlags() override;
};

// "Select backup data type": one bit per kind of result record (bits 0 to 8).
class BackupDataType : public MaskPicker {
 public:
  void Init() override;
};

// "Select the preset number available in the tool.": presets 1 to 15 and
// Multi Sequence-A; 0 (no preset ticked) stands for all presets.
class SelectDispPreset : public MaskPicker {
 public:
  void Init() override;
  void OnSetValue(int32_t value) override;
  void OnSetFlag(int32_t bit, bool on) override;
  void OnSetSelectAll(bool on) override;
};

}  // namespace ed1

// The full-screen bit-mask chooser of one parameter-map item: a release on a
// row toggles its bit; "OK" writes the mask to the item's first register and
// signals CloseSlot; a release around the list signals it without writing.
#pragma once

#include "gui/unit/option_chooser.hpp"
#include "kit/widgets/button.hpp"

namespace Unit {

class CheckList : public OptionChooser {
 public:
  void Init() override;
  // Options from the map; the rows show Mask.
  void Refresh();

  void RowTouch(Core::Object* sender) override;
  void OutsideTouch(Core::Object* sender) override;
  void OnLoadItem(Core::Object* sender) override;
  void OkTouch(Core::Object* sender);

  // Bit k set: option k chosen.
  uint32_t Mask = 0;
  // The mask written by "OK": the bits of the options there are, in 16 bits.
  uint16_t WrittenMask() const;

  static constexpr int32_t kMaxRows = 13;
  Core::Ref<WidgetSet::PushButton> OkButton;
};

}  // namespace Unit

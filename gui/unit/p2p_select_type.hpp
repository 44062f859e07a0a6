// The type picker "Select P2P type": save to (Type 0, chosen at creation) or
// load from (Type 1) USB storage or the micro SD card. The opener reads
// OnGetType() on OK (see p2p_select.hpp for the opener's part).
#pragma once

#include <array>

#include "gui/unit/p2p_select.hpp"

namespace Unit {

class P2P_SelectType : public P2P_Select {
 public:
  void Init() override;

  int32_t OnGetType() const { return Type; }
  // Stores without notifying (the radio buttons notify their outlet).
  void OnSetType(int32_t type) { Type = type; }
  // The radio buttons' slot: the tap sound.
  void OnRelease(Core::Object* sender);

  int32_t Type = 0;
  Core::Outlet<int32_t> TypeOutlet;
  // The choices by Type: 0 save, 1 load.
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> TypeRadios;
};

}  // namespace Unit

// The program tab bar of the multi-sequence page: "Multi Sequence-A" sets AB
// to 1, "Multi Sequence-B" to 2; each touch signals the owner.
#pragma once

#include <array>

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class PageABSelector : public Core::Group {
 public:
  void Init() override;
  void UpdateViewState(uint32_t state) override;

  void OnSetAB(int32_t ab);
  int32_t OnGetAB() const { return AB; }
  void TouchHandler(Core::Object* sender);

  int32_t AB = 1;
  Core::Slot OwnerSlot;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Frame> Highlight;
  std::array<Core::Ref<Core::SimpleTouchHandler>, 2> Cells;
  std::array<Core::Ref<Views::Text>, 2> Labels;
};

}  // namespace Unit

// The preset tab bar of the preset-dependent parameter pages: cells "1" to
// "15"; a touch on a cell sets No (also to the same number) and signals the
// owner, who reloads its rows.
#pragma once

#include <array>

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class PageNoSelector : public Core::Group {
 public:
  void Init() override;
  void UpdateViewState(uint32_t state) override;

  void OnSetNo(int32_t no);
  int32_t OnGetNo() const { return No; }
  void TouchHandler(Core::Object* sender);

  int32_t No = 1;
  Core::Slot OwnerSlot;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Image> Highlight;
  std::array<Core::Ref<Core::SimpleTouchHandler>, 15> Cells;
  std::array<Core::Ref<Views::Text>, 15> Labels;
};

}  // namespace Unit

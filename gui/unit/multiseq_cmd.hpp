// The command picker of a multi-sequence step: nine radio buttons bound to
// Selected (commands 0 to 8) and "Cancel". A released radio button signals
// CloseSlot (posted, after Selected has changed).
#pragma once

#include <array>

#include "kit/widgets/widgets.hpp"

namespace Unit {

class MultiseqCmd : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  int32_t OnGetSelected() const { return Selected; }
  void OnSetSelected(int32_t command);
  void OnRelease(Core::Object* sender);

  // The picker's labels of commands 0 to 8.
  static const std::array<const char16_t*, 9>& Labels();

  int32_t Selected = 0;
  Core::Slot CloseSlot;
  Core::Ref<Views::Frame> Frame;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> Title;
  std::array<Core::Ref<WidgetSet::RadioButton>, 9> Buttons;
  Core::Ref<WidgetSet::PushButton> CancelButton;
};

}  // namespace Unit

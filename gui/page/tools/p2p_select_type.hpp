// The peer-to-peer type picker: save to or load from a storage (Type 0 or 1),
// "OK" and "Cancel"; one slot of the creator gets both, which reads Type.
#pragma once

#include <array>

#include "gui/unit/popup.hpp"

namespace Page {

class P2P_SelectType : public Core::Group {
 public:
  void Init() override;
  int32_t OnGetType() const { return Type; }
  void OnSetType(int32_t value);
  void OnRelease(Core::Object* sender);

  int32_t Type = 0;
  std::array<Core::Ref<WidgetSet::RadioButton>, 2> TypeRadios;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
};

}  // namespace Page

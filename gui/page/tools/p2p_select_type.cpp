#include "gui/page/tools/p2p_select_type.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"

namespace Page {

void P2P_SelectType::Init() {
  auto self = SelfAs<P2P_SelectType>();
  Build(700, 290, 27, {10, 10, 60, 60}, "Select P2P type", {70, 10, 690, 60}, 680, {420, 230, 540, 275},
        {560, 230, 680, 275});
  TypeOutlet = Core::MakeOutlet<int32_t>(self, "Type", &P2P_SelectType::OnGetType, &P2P_SelectType::OnSetType);
  struct Choice {
    const char* label;
    Core::Rect rect;
    int32_t selector;
    Core::Ref<WidgetSet::RadioButton>* button;
  } choices[] = {
      {"   Save to USB storage or micro SD card.", {30, 90, 680, 140}, 0, &SaveButton},
      {"   Load from USB storage or micro SD card.", {30, 150, 680, 200}, 1, &LoadButton},
  };
  for (auto& c : choices) {
    auto b = Core::Put<WidgetSet::RadioButton>(*this, c.rect, c.selector == 0 ? "Save" : "Load");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(c.label);
    b->SetSelector(c.selector);
    b->SetOutlet(TypeOutlet);
    b->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
    *c.button = b;
  }
  OkButton->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
  CancelButton->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
}

void P2P_SelectType::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  // A radio button has written Type: both show the choice.
  if (sender == SaveButton.get() || sender == LoadButton.get()) Core::NotifyObservers(this, "Type");
}

}  // namespace Page

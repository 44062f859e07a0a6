/*
 * Offers save or load as two radio buttons bound to Type through TypeOutlet, with selectors 0 and
 * 1. OnSetType only stores the value, so OnRelease notifies "Type" after a radio's tap, and both
 * radios then redraw to show the single choice.
 */
#include "gui/unit/p2p_select_type.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"

namespace Unit {

void P2P_SelectType::Init() {
  auto self = SelfAs<P2P_SelectType>();
  Build(700, 290, 27, {10, 10, 60, 60}, "Select P2P type", {70, 10, 690, 60}, 680, {420, 230, 540, 275},
        {560, 230, 680, 275});
  TypeOutlet = Core::MakeOutlet<int32_t>(self, "Type", &P2P_SelectType::OnGetType, &P2P_SelectType::OnSetType);
  const char* labels[2] = {"   Save to USB storage or micro SD card.", "   Load from USB storage or micro SD card."};
  for (int32_t i = 0; i < 2; i++) {
    // Rows are 60 apart: i 0 spans y 90 to 140, and i 1 spans y 150 to 200.
    auto b = Core::Put<WidgetSet::RadioButton>(*this, {30, 90 + i * 60, 680, 140 + i * 60}, i == 0 ? "Save" : "Load");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(labels[i]);
    b->SetSelector(i);
    b->SetOutlet(TypeOutlet);
    b->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
    TypeRadios[size_t(i)] = b;
  }
  // OK and Cancel only play the tap sound until an opener writes its own handler.
  OkButton->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
  CancelButton->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
}

void P2P_SelectType::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  // A radio button has written Type: both show the choice.
  if (sender == TypeRadios[0].get() || sender == TypeRadios[1].get()) Core::NotifyObservers(this, "Type");
}

}  // namespace Unit

/*
 * Builds a fixed-size panel for choosing between saving to and loading from removable storage,
 * with OK and Cancel buttons that it labels and styles but does not wire. Both radio buttons share
 * one outlet bound to OnGetType and OnSetType, so choosing one writes its selector (0 save, 1
 * load) into Type. Tapping a radio only plays the tap sound.
 */
#include "gui/page/tools/p2p_select_type.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void P2P_SelectType::Init() {
  auto self = SelfAs<P2P_SelectType>();
  SetBounds({0, 0, 640, 330});
  Views::PutFrame(*this, {0, 0, 640, 330}, "Frame", "BitmapRoundRect", Palette::Panel);
  Views::PutText(*this, {0, 20, 640, 70}, "Title", "Select P2P type", Resources::FontE26(), Palette::Ink);
  const char* labels[2] = {"   Save to USB storage or micro SD card.", "   Load from USB storage or micro SD card."};
  auto outlet = Core::MakeOutlet<int32_t>(self, "Type", &P2P_SelectType::OnGetType, &P2P_SelectType::OnSetType);
  for (int i = 0; i < 2; i++) {
    // Rows are 60 pixels apart: row 0 spans y 95..140 and row 1 spans y 155..200.
    auto b = Core::Put<WidgetSet::RadioButton>(*this, {60, 95 + i * 60, 600, 140 + i * 60}, "Type" + std::to_string(i));
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(labels[i]);
    // The selector is the value the outlet writes into Type when this radio is chosen: 0 for the
    // save row, 1 for the load row.
    b->SetSelector(i);
    b->SetOutlet(outlet);
    b->OnRelease = Core::Slot(self, &P2P_SelectType::OnRelease);
    TypeRadios[size_t(i)] = b;
  }
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {150, 250, 310, 305}, "CancelButton");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {330, 250, 490, 305}, "OkButton");
  CancelButton->SetLabel("Cancel");
  OkButton->SetLabel("OK");
  for (auto& b : {CancelButton, OkButton}) b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
}

void P2P_SelectType::OnSetType(int32_t value) {
  Type = value;
  // The change is announced under the outlet's property name "Type".
  Core::NotifyObservers(this, "Type");
}

void P2P_SelectType::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace Page

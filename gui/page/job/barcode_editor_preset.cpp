/*
 * Builds the preset rule editor: the shared views at 990 by 680 with the second box ending at 600,
 * seventeen radio buttons sharing one "Preset" outlet, and the "Add to all tools" check box. Each
 * button's selector is its preset value, so choosing one calls OnSetPreset, and the notification
 * selects the matching button.
 */
#include "gui/page/job/barcode_editor_preset.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void BarcodeEditorPreset::Init() {
  auto self = SelfAs<BarcodeEditorPreset>();
  Build(990, 680, 600, {720, 620, 840, 665}, {855, 620, 975, 665});
  Views::PutText(*this, {40, 410, 150, 460}, "PresetLabel", "Preset", Resources::FontN25(), Palette::Ink);
  auto outlet = Core::MakeOutlet<int32_t>(self, "Preset", &BarcodeEditorPreset::OnGetPreset,
                                          &BarcodeEditorPreset::OnSetPreset);
  // 1..7 beside the label, 8..15 below them, the two programs in a third row
  // (260 wide each, so that their labels show whole).
  for (int32_t v = 1; v <= 17; v++) {
    // For example, v 3 sits at x 370..480 on y 410; v 10 at x 260..370 on y 470; v 17 at x
    // 300..560 on y 530.
    Core::Rect r = v <= 7    ? Core::Rect{150 + (v - 1) * 110, 410, 260 + (v - 1) * 110, 460}
                   : v <= 15 ? Core::Rect{40 + (v - 8) * 110, 470, 150 + (v - 8) * 110, 520}
                             : Core::Rect{40 + (v - 16) * 260, 530, 300 + (v - 16) * 260, 580};
    Core::String label = v <= 15 ? u"   " + Core::FromInt(v) : (v == 16 ? u"   Multi Sequence-A" : u"   Multi Sequence-B");
    auto b = Core::Put<WidgetSet::RadioButton>(*this, r, "Preset");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(label);
    b->SetSelector(v);
    b->SetOutlet(outlet);
    // The release sound comes from the base editor's OnRelease, which is why the slot takes the
    // base type.
    b->OnRelease = Core::Slot(std::static_pointer_cast<BarcodeEditor>(self), &BarcodeEditor::OnRelease);
    // Preset v is stored at index v - 1, so values 1..17 fill indices 0..16.
    PresetButtons[(size_t)(v - 1)] = b;
  }
  AddAllButton = Core::Put<WidgetSet::ToggleButton>(*this, {40, 615, 340, 665}, "AddAll");
  AddAllButton->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
  AddAllButton->SetLabel("   Add to all tools");
  AddAllButton->SetOutlet(
      Core::MakeOutlet<bool>(self, "AddAll", &BarcodeEditorPreset::OnGetAddAll, &BarcodeEditorPreset::OnSetAddAll));
}

}  // namespace Page

/*
 * Builds the preset chooser: a left-aligned title with an icon and a rule, 17 radio buttons that
 * share one int outlet bound to Selected, and a Cancel button. Through the outlet, a button's
 * selector value reaches OnSetSelected, which stores it and notifies observers of "Selected". Each
 * button's release signals OnSelect, and the owner then reads Selected.
 */
#include "gui/unit/select_preset.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void SelectPreset::Init() {
  auto self = SelfAs<SelectPreset>();
  Frame(900, 600, "Select preset", {}, "");
  Title->SetBounds({90, 15, 870, 75});
  Title->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutImage(*this, {30, 20, 80, 70}, "Icon", "BitmapCommonIcons50", 3, Palette::Ink);
  auto line = Core::New<Views::Line>();
  line->SetPoints({20, 80}, {880, 80});
  line->SetColor(Palette::FaceGrey);
  Add(line);
  // P1..P15 in three columns of five, the two programs below them.
  auto outlet = Core::MakeOutlet<int32_t>(self, "Selected", &SelectPreset::OnGetSelected, &SelectPreset::OnSetSelected);
  for (int32_t v = 0; v < 17; v++) {
    // Presets fill columns of five, going down and then across. For example, v = 7 is in column 1,
    // row 2, at x 330..570 and y 220..270. Values 15 and 16 share one row at y 410..460, at x
    // 60..440 and x 465..845.
    Core::Rect r = v < 15 ? Core::Rect{60 + (v / 5) * 270, 100 + (v % 5) * 60, 300 + (v / 5) * 270, 150 + (v % 5) * 60}
                          : Core::Rect{60 + (v - 15) * 405, 410, 440 + (v - 15) * 405, 460};
    Core::String label = v < 15 ? u"   P" + Core::FromInt(v + 1) : (v == 15 ? u"   Multi Sequence-A" : u"   Multi Sequence-B");
    auto b = Core::Put<WidgetSet::RadioButton>(*this, r, "Preset");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(label);
    b->SetSelector(v);
    b->SetOutlet(outlet);
    b->OnRelease = Core::Slot(self, &SelectPreset::OnRelease);
    Buttons[v] = b;
  }
  CancelButton = Button({390, 520, 510, 565}, "Cancel", "CancelButton");
}

void SelectPreset::OnSetSelected(int32_t value) {
  Selected = value;
  Core::NotifyObservers(this, "Selected");
}

void SelectPreset::OnRelease(Core::Object*) { Core::signal(OnSelect, this); }

int32_t SelectPreset::ValueOfText(const Core::String& text) {
  if (text == u"Multi Sequence-A") return 15;
  if (text == u"Multi Sequence-B") return 16;
  // Any other text is parsed as a 1-based preset number, so "7" gives 6.
  return int32_t(Core::ParseInt(text, 0)) - 1;
}

}  // namespace Unit

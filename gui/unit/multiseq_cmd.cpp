/*
 * Builds the 810×380 command picker: a framed title row, nine radio buttons in a 3×3 grid sharing
 * one outlet on Selected, and a Cancel button. Each button's selector is its command number. A
 * press writes that number through OnSetSelected, which notifies observers, and OnActivate then
 * posts CloseSlot with the picker.
 */
#include "gui/unit/multiseq_cmd.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

const std::array<const char16_t*, 9>& MultiseqCmd::Labels() {
  // Indexed by command number. The leading blanks are hung by the radio look, so each label's
  // first letter starts the same step after its circle.
  static const std::array<const char16_t*, 9> labels = {
      u"  No Operation",  u"  Fastening",        u"  End",   u"  Delay (10ms)",     u"  Select preset",
      u"  Loosening (0.1\u00A0turn)", u"  Jump", u"  Count Value = A", u"  Sub if (A)"};
  return labels;
}

void MultiseqCmd::Init() {
  auto self = SelfAs<MultiseqCmd>();
  SetBounds({0, 0, 810, 380});
  Frame = Views::PutFrame(*this, {0, 0, 810, 380}, "Frame", "BitmapRoundRect", Palette::Panel);
  Icon = Views::PutImage(*this, {25, 10, 75, 60}, "Icon", "BitmapCommonIcons50", 4, Palette::Ink);
  auto line = Core::New<Views::Line>();
  line->SetPoints({20, 70}, {795, 70});
  line->SetColor(Palette::LineGrey);
  Add(line);
  Title = Views::PutText(*this, {85, 10, 495, 60}, "Title", "Select command", Resources::FontE26(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  auto outlet =
      Core::MakeOutlet<int32_t>(self, "Selected", &MultiseqCmd::OnGetSelected, &MultiseqCmd::OnSetSelected);
  // Left and right edges of the three columns.
  const int32_t xs[3][2] = {{30, 280}, {300, 550}, {570, 800}};
  for (int32_t c = 0; c < 9; c++) {
    // Rows are 70 apart from y 90. Command 4 is in row 1, column 1, at x 300 to 550 and y 160 to
    // 210.
    int32_t y = 90 + 70 * (c / 3);
    auto b = Core::Put<WidgetSet::RadioButton>(*this, {xs[c % 3][0], y, xs[c % 3][1], y + 50}, "Command");
    // "Loosening (0.1 turn)" takes two lines, which start together; its unit
    // stays with its number.
    b->LabelView()->SetWrapText(true);
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(Core::String(Labels()[size_t(c)]));
    b->SetSelector(c);
    b->SetOutlet(outlet);
    b->OnActivate = Core::Slot(self, &MultiseqCmd::OnRelease);
    Buttons[size_t(c)] = b;
  }
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {355, 310, 475, 355}, "CancelButton");
  CancelButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CancelButton->SetLabel("Cancel");
}

// Only the frame follows the size; the title, buttons and line keep their fixed places.
void MultiseqCmd::UpdateLayout(Core::Point size) { Frame->SetBounds({0, 0, size.x, size.y}); }

void MultiseqCmd::OnSetSelected(int32_t command) {
  Selected = command;
  Core::NotifyObservers(this, "Selected");
}

// A release inside a radio button (it has set Selected).
void MultiseqCmd::OnRelease(Core::Object*) {
  // With no CloseSlot set, a press changes Selected without anything closing.
  if (!CloseSlot.IsNull()) Core::postsignal(CloseSlot, SelfAs<MultiseqCmd>());
}

}  // namespace Unit

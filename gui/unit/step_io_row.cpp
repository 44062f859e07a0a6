/*
 * Builds and drives the rows of the input and output step editors. Build lays out the part both
 * rows share: the number text and a check box whose outlet reads and writes the row's Enable
 * through OnGetEnable and OnSetEnable, and whose release plays the tap sound. StepOutput adds two
 * radio buttons that share one outlet on Type. They stay hidden and disabled until
 * OnSetEnable(true). UpdateLayout packs the output row into narrow widths, and LoadIoRow fills
 * either row from the device's I/O settings for one connector.
 */
#include "gui/unit/step_io_row.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {

// The number at the left, the check box right of it: the common part of both rows.
template <class Row>
void Build(Row& row, const Core::Ref<Row>& self, int32_t w) {
  // Every row is 60 pixels high; the width is 360 for an input row and 700 for an output row.
  row.SetBounds({0, 0, w, 60});
  row.NumberText = Views::PutText(row, {0, 0, 70, 60}, "Number", "1 - ", Resources::FontN25(), Palette::Ink,
                                  Views::AlignHorzRight | Views::AlignVertCenter);
  row.CheckBox = Core::Put<WidgetSet::ToggleButton>(row, {75, 5, 345, 55}, "CheckBox");
  row.CheckBox->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
  row.CheckBox->SetLabel("   Logical in");
  // The outlet's name "Enable" matches the name passed to NotifyObservers in both OnSetEnable
  // methods, so the check box follows changes made from code as well as from touch.
  row.CheckBox->SetOutlet(Core::MakeOutlet<bool>(self, "Enable", &Row::OnGetEnable, &Row::OnSetEnable));
  row.CheckBox->OnRelease = Core::Slot(self, &Row::OnRelease);
}

}  // namespace

void StepInput::Init() { Build(*this, SelfAs<StepInput>(), 360); }

void StepInput::OnSetEnable(bool flag) {
  Enable = flag;
  Core::NotifyObservers(this, "Enable");
}

void StepInput::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void StepOutput::Init() {
  auto self = SelfAs<StepOutput>();
  Build(*this, self, 700);
  CheckBox->SetLabel("   Logical out");
  auto outlet = Core::MakeOutlet<int32_t>(self, "Type", &StepOutput::OnGetType, &StepOutput::OnSetType);
  const char* const labels[2] = {"   Impulse", "   High"};
  for (int i = 0; i < 2; i++) {
    // Button i spans x from 350 + 170 i to 510 + 170 i, giving 350..510 and 520..680 inside the
    // 700-pixel row.
    auto b = Core::Put<WidgetSet::RadioButton>(*this, {350 + i * 170, 5, 510 + i * 170, 55}, labels[i]);
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(labels[i]);
    // Both buttons share one outlet: button 0 writes and shows Type 0 (impulse), button 1 writes
    // and shows Type 1 (high).
    b->SetSelector(i);
    b->SetOutlet(outlet);
    b->OnRelease = Core::Slot(self, &StepOutput::OnRelease);
    // Hidden and disabled until OnSetEnable(true) shows them.
    b->SetVisible(false);
    b->SetEnabled(false);
    TypeButtons[i] = b;
  }
}

void StepOutput::UpdateLayout(Core::Point size) {
  // Does nothing until Init has made the buttons.
  if (!TypeButtons[1]) return;
  const char* const labels[2] = {"   Impulse", "   High"};
  bool compact = size.x < 700;
  NumberText->SetBounds({0, 0, compact ? 45 : 70, 60});
  // In compact mode the check box ends where the two buttons begin. For a width of 600 it spans
  // 50..510, and the buttons take 510..555 and 555..600.
  CheckBox->SetBounds({compact ? 50 : 75, 5, compact ? size.x - 2 * kCompactRadioW : 345, 55});
  for (int i = 0; i < 2; i++) {
    int32_t x = compact ? size.x - (2 - i) * kCompactRadioW : 350 + i * 170;
    TypeButtons[(size_t)i]->SetBounds({x, 5, x + (compact ? kCompactRadioW : 160), 55});
    // Compact buttons are only 45 pixels wide, so their labels are dropped. Wide mode puts them
    // back.
    TypeButtons[(size_t)i]->SetLabel(compact ? "" : labels[i]);
  }
}

void StepOutput::OnSetEnable(bool flag) {
  Enable = flag;
  // Relies on Init having filled both TypeButtons. Type itself is left unchanged.
  for (auto& b : TypeButtons) {
    b->SetVisible(flag);
    b->SetEnabled(flag);
  }
  Core::NotifyObservers(this, "Enable");
}

void StepOutput::OnSetType(int32_t type) {
  Type = type;
  Core::NotifyObservers(this, "Type");
}

void StepOutput::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void LoadIoRow(Core::Group& row, WidgetSet::ToggleButton& check, Views::Text& number, int32_t no, Core::Point size,
               bool output) {
  auto dev = Application::Device();
  number.SetString(Core::FromInt(no + 1) + u" - ");
  // A non-zero function means the connector carries a system function. Such a row shows that
  // function's name instead of the logical label.
  int32_t func = output ? dev->GetSysOutFunc(no) : dev->GetSysInputFunc(no);
  if (func != 0) {
    check.SetLabel(u"   " + (output ? dev->GetSysOutName(no) : dev->GetSysInputName(no)));
    // Only disables the box; its visibility is left as it was. The other branch sets it visible
    // explicitly.
    check.SetEnabled(false);
  } else {
    check.SetLabel(output ? "   Logical out" : "   Logical in");
    check.SetEnabled(true);
    check.SetVisible(true);
  }
  // The row gets its size last, after its texts are set.
  row.SetSize(size);
}

}  // namespace Unit

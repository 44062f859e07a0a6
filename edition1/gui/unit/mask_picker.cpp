#include "edition1/gui/unit/mask_picker.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {

Core::Ref<WidgetSet::ToggleButton> PutBox(Core::Group& owner, Core::Rect r, const Core::String& label,
                                          const Core::Slot& onRelease) {
  auto b = Core::Put<WidgetSet::ToggleButton>(owner, r, "Box");
  b->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
  b->SetLabel(label);
  b->OnActivate = onRelease;
  return b;
}

Core::Ref<WidgetSet::PushButton> PutButton(Core::Group& owner, Core::Rect r, const char* label) {
  auto b = Core::Put<WidgetSet::PushButton>(owner, r, label);
  b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  b->SetLabel(label);
  return b;
}

}  // namespace

void MaskPicker::Build(int32_t w, int32_t h, const char* title, Core::Rect titleArea, const char16_t* allLabel,
                       Core::Rect allArea, const std::vector<Box>& boxes, Core::Rect ok, Core::Rect cancel) {
  auto tap = Core::Slot(SelfAs<MaskPicker>(), &MaskPicker::OnRelease);
  SetBounds({0, 0, w, h});
  Background = Views::PutFrame(*this, {0, 0, w, h}, "Frame", "BitmapRoundRect", Palette::Panel);
  Icon = Views::PutImage(*this, {25, 10, 75, 60}, "Icon", "BitmapCommonIcons50", 4, Palette::Ink);
  Title = Views::PutText(*this, titleArea, "Title", title, Resources::FontE26(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  Title->SetWrapText(true);
  Views::PutLine(*this, {20, 70}, {w - 20, 70}, Palette::LineGrey);
  AllBox = PutBox(*this, allArea, allLabel, tap);
  for (const Box& b : boxes) {
    Boxes.push_back(PutBox(*this, b.area, b.label, tap));
    Bits.push_back(b.bit);
  }
  OkButton = PutButton(*this, ok, "OK");
  CancelButton = PutButton(*this, cancel, "Cancel");
}

uint16_t MaskPicker::BoxBits() const {
  uint16_t bits = 0;
  for (int32_t b : Bits) bits |= uint16_t(1u << b);
  return bits;
}

void MaskPicker::ShowFlags() {
  AllBox->SetChecked(SelectAll);
  for (size_t i = 0; i < Boxes.size(); i++) Boxes[i]->SetChecked(Flag(Bits[i]));
}

void MaskPicker::OnSetValue(int32_t value) {
  Value = uint16_t(value);
  // A bit found clear clears "select all".
  for (int32_t b : Bits) OnSetFlag(b, Flag(b));
  ShowFlags();
}

void MaskPicker::OnSetFlag(int32_t bit, bool on) {
  if (on) {
    Value |= uint16_t(1u << bit);
  } else {
    SelectAll = false;
    Value &= uint16_t(~(1u << bit));
  }
}

void MaskPicker::OnSetSelectAll(bool on) {
  SelectAll = on;
  for (int32_t b : Bits) OnSetFlag(b, on);
  SelectAll = on;
}

void MaskPicker::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (sender == AllBox.get()) {
    OnSetSelectAll(AllBox->Checked());
  } else {
    for (size_t i = 0; i < Boxes.size(); i++)
      if (sender == Boxes[i].get()) OnSetFlag(Bits[i], Boxes[i]->Checked());
  }
  ShowFlags();
}

// ---- screw type ---------------------------------------------------------------------

Core::String ScrewType::Label(int32_t preset, bool ccw) {
  return u"  P" + Core::FromInt(preset) + (ccw ? u" (CCW)" : u" (CW)");
}

void ScrewType::Init() {
  std::vector<Box> boxes;
  for (int32_t n = 1; n <= 15; n++) {
    int32_t x = 25 + 182 * ((n - 1) % 5), y = 150 + 65 * ((n - 1) / 5);
    boxes.push_back({Label(n, false), n - 1, {x, y, x + 180, y + 50}});
  }
  Build(940, 450, "Select screw type", {85, 10, 920, 60}, u"  Select ALL", {25, 85, 300, 135}, boxes,
        {340, 385, 460, 430}, {480, 385, 600, 430});
}

void ScrewType::ShowFlags() {
  MaskPicker::ShowFlags();
  for (size_t i = 0; i < Boxes.size(); i++) Boxes[i]->SetLabel(Label(Bits[i] + 1, Flag(Bits[i])));
}

// ---- backup data type -----------------------------------------------------------------

void BackupDataType::Init() {
  static const char16_t* const kLabels[9] = {u"  Etc",           u"  Fastening OK", u"  Fastening NG",
                                            u"  FL",            u"  Preset change", u"  Alarm reset",
                                            u"  System error",  u"  Barcode",       u"  Screw count -1"};
  std::vector<Box> boxes;
  for (int32_t b = 0; b < 9; b++) {
    int32_t x = 25 + 235 * (b % 4), y = 150 + 65 * (b / 4);
    boxes.push_back({kLabels[b], b, {x, y, x + 230, y + 50}});
  }
  // "Cancel" left of "OK".
  Build(980, 460, "Select backup data type", {85, 10, 960, 60}, u"  Select ALL", {25, 85, 300, 135}, boxes,
        {500, 395, 620, 440}, {360, 395, 480, 440});
}

// ---- display presets -----------------------------------------------------------------------

void SelectDispPreset::Init() {
  std::vector<Box> boxes;
  for (int32_t n = 1; n <= 15; n++) {
    int32_t x = 30 + 130 * ((n - 1) % 5), y = 150 + 65 * ((n - 1) / 5);
    boxes.push_back({u" P" + Core::FromInt(n), n - 1, {x, y, x + 125, y + 50}});
  }
  boxes.push_back({u" Multi Sequence-A", 15, {30, 345, 330, 395}});
  Build(690, 490, "Select the preset number available in the tool.", {85, 5, 670, 65}, u" Use all presets",
        {30, 85, 330, 135}, boxes, {210, 420, 330, 465}, {350, 420, 470, 465});
  OnSetValue(0);
}

void SelectDispPreset::OnSetValue(int32_t value) {
  Value = uint16_t(value);
  SelectAll = Value == 0;
  ShowFlags();
}

void SelectDispPreset::OnSetFlag(int32_t bit, bool on) {
  if (on) {
    SelectAll = false;
    Value |= uint16_t(1u << bit);
  } else {
    Value &= uint16_t(~(1u << bit));
  }
}

void SelectDispPreset::OnSetSelectAll(bool on) {
  if (on) {
    SelectAll = true;
    Value = 0;
  } else {
    // With no preset ticked every preset stays in force.
    SelectAll = Value == 0;
  }
}

}  // namespace Unit

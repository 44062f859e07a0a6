/*
 * Builds the multi-choice mask pickers. Grid places check boxes in columns sized to their widest
 * label, and Build adds the title, the "select all" box, one box per bit and the OK and Cancel
 * buttons, with every box's activation going to OnRelease. OnRelease passes a tap to
 * OnSetSelectAll or OnSetFlag, which edit Value and SelectAll, and then ShowFlags redraws every
 * box from them. ScrewType also relabels its boxes from their flags. SelectDispPreset treats a
 * zero Value as all presets, so ticking a box clears "select all".
 */
#include "edition1/gui/unit/mask_picker.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

namespace {

// The check box look with its label a short, fixed step after the box, as a
// radio button's follows its circle, whatever blanks it begins with: it reads
// as this box's, well apart from the next one.
class CheckBox : public OrangeWidgets::CheckBox35 {
 public:
  void Init() override {
    CheckBox35::Init();
    LabelMarginLeft = int32_t(35 * 0.85) + OrangeWidgets::kRadioLabelGap;
    LabelBlanksHang = true;
  }
};

// Areas of boxes in rows of 50 pixels every 65 from y, cols to a row, from x1
// to x2: each column as wide as its widest box (the check and its label), the
// room left over shared evenly between the columns, so that every label ends
// well before the next box. A box reaches to 10 pixels before the next.
std::vector<Core::Rect> Grid(const std::vector<Core::String>& labels, int cols, int32_t x1, int32_t x2, int32_t y) {
  // A throwaway look, used only to read the label margin and font that the real boxes will use.
  auto look = Core::Auto<CheckBox>();
  std::vector<int32_t> widths(size_t(cols), 0);
  for (size_t i = 0; i < labels.size(); i++) {
    const Core::String& s = labels[i];
    // Leading blanks hang and take no room, so they are cut before measuring; an all-blank label
    // measures as empty, because npos is clamped to the size.
    Core::String shown = s.substr(std::min(s.find_first_not_of(u' '), s.size()));
    int32_t w = look->LabelMarginLeft + int32_t(std::ceil(look->LabelFont->TextWidth(shown)));
    // Box i falls in column i % cols, so each column's width is the widest of the boxes it holds.
    widths[i % size_t(cols)] = std::max(widths[i % size_t(cols)], w);
  }
  int32_t used = 0;
  for (int32_t w : widths) used += w;
  // Spare room is split between the columns, never before the first or after the last. With cols
  // 5, x1 20, x2 870 and used 700, the gap is (850 - 700) / 4 = 37. When the boxes overflow, the
  // gap is 0, and a single column avoids dividing by zero.
  int32_t gap = cols > 1 ? std::max(0, x2 - x1 - used) / (cols - 1) : 0;
  std::vector<int32_t> xs = {x1};
  for (int c = 0; c < cols; c++) xs.push_back(xs.back() + widths[size_t(c)] + gap);
  std::vector<Core::Rect> areas;
  for (size_t i = 0; i < labels.size(); i++) {
    int c = int(i % size_t(cols)), r = int(i / size_t(cols));
    int32_t top = y + 65 * r;
    // All columns but the last end 10 pixels before the next one starts; the last reaches x2, so
    // its box may run past its measured width.
    areas.push_back({xs[size_t(c)], top, c + 1 < cols ? xs[size_t(c) + 1] - 10 : x2, top + 50});
  }
  return areas;
}

Core::Ref<WidgetSet::ToggleButton> PutBox(Core::Group& owner, Core::Rect r, const Core::String& label,
                                          const Core::Slot& onRelease) {
  auto b = Core::Put<WidgetSet::ToggleButton>(owner, r, "Box");
  b->SetAppearance(Core::Auto<CheckBox>());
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
  // One slot serves the "select all" box and every bit box; OnRelease tells them apart by sender.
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
    // Boxes and Bits are filled in step, so that index i names the same box in both.
    Boxes.push_back(PutBox(*this, b.area, b.label, tap));
    Bits.push_back(b.bit);
  }
  OkButton = PutButton(*this, ok, "OK");
  CancelButton = PutButton(*this, cancel, "Cancel");
}

uint16_t MaskPicker::BoxBits() const {
  uint16_t bits = 0;
  // An OR of one bit per box; a duplicate bit is simply counted once.
  for (int32_t b : Bits) bits |= uint16_t(1u << b);
  return bits;
}

void MaskPicker::ShowFlags() {
  AllBox->SetChecked(SelectAll);
  for (size_t i = 0; i < Boxes.size(); i++) Boxes[i]->SetChecked(Flag(Bits[i]));
}

void MaskPicker::OnSetValue(int32_t value) {
  // Only the low 16 bits of the value are kept, and bits that have no box pass through untouched.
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
  // Each OnSetFlag(b, false) clears SelectAll, so SelectAll is assigned again after the loop to
  // keep the requested state.
  SelectAll = on;
  for (int32_t b : Bits) OnSetFlag(b, on);
  SelectAll = on;
}

void MaskPicker::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  // The toggle button already holds its new state here, so Checked() is the state to store.
  if (sender == AllBox.get()) {
    OnSetSelectAll(AllBox->Checked());
  } else {
    for (size_t i = 0; i < Boxes.size(); i++)
      if (sender == Boxes[i].get()) OnSetFlag(Bits[i], Boxes[i]->Checked());
  }
  // Redrawing every box after each tap lets "select all" tick or untick the others.
  ShowFlags();
}

// ---- screw type ---------------------------------------------------------------------

Core::String ScrewType::Label(int32_t preset, bool ccw) {
  // Label(3, true) gives "  P3 (CCW)"; the two leading blanks hang before the text.
  return u"  P" + Core::FromInt(preset) + (ccw ? u" (CCW)" : u" (CW)");
}

void ScrewType::Init() {
  // Laid out for the wider labels, those of counter-clockwise presets.
  std::vector<Core::String> widest;
  for (int32_t n = 1; n <= 15; n++) widest.push_back(Label(n, true));
  // The grid is measured on the longer CCW labels, so a box keeps room when its label switches
  // from CW to CCW.
  std::vector<Core::Rect> areas = Grid(widest, 5, 20, 870, 150);
  std::vector<Box> boxes;
  // Preset n uses bit n - 1 and the nth area, starting with the CW label; ShowFlags relabels it.
  for (int32_t n = 1; n <= 15; n++) boxes.push_back({Label(n, false), n - 1, areas[size_t(n - 1)]});
  Build(890, 450, "Select screw type", {85, 10, 870, 60}, u"  Select ALL", {20, 85, 300, 135}, boxes,
        {315, 385, 435, 430}, {455, 385, 575, 430});
}

void ScrewType::ShowFlags() {
  MaskPicker::ShowFlags();
  // Bits[i] + 1 turns the bit back into the preset number, and the flag picks CW or CCW.
  for (size_t i = 0; i < Boxes.size(); i++) Boxes[i]->SetLabel(Label(Bits[i] + 1, Flag(Bits[i])));
}

// ---- backup data type -----------------------------------------------------------------

void BackupDataType::Init() {
  static const char16_t* const kLabels[9] = {u"  Etc",           u"  Fastening OK", u"  Fastening NG",
                                            u"  FL",            u"  Preset change", u"  Alarm reset",
                                            u"  System error",  u"  Barcode",       u"  Screw count -1"};
  std::vector<Core::Rect> areas = Grid(std::vector<Core::String>(std::begin(kLabels), std::end(kLabels)), 4, 20, 760,
                                       150);
  std::vector<Box> boxes;
  for (int32_t b = 0; b < 9; b++) boxes.push_back({kLabels[b], b, areas[size_t(b)]});
  // "Cancel" left of "OK".
  Build(780, 460, "Select backup data type", {85, 10, 760, 60}, u"  Select ALL", {20, 85, 300, 135}, boxes,
        {400, 395, 520, 440}, {260, 395, 380, 440});
}

// ---- display presets -----------------------------------------------------------------------

void SelectDispPreset::Init() {
  std::vector<Box> boxes;
  for (int32_t n = 1; n <= 15; n++) {
    // Five boxes to a row, 130 pixels apart: P7 sits in column 1, row 1, at x = 160, y = 215.
    int32_t x = 30 + 130 * ((n - 1) % 5), y = 150 + 65 * ((n - 1) / 5);
    boxes.push_back({u" P" + Core::FromInt(n), n - 1, {x, y, x + 125, y + 50}});
  }
  boxes.push_back({u" Multi Sequence-A", 15, {30, 345, 330, 395}});
  Build(690, 490, "Select the preset number available in the tool.", {85, 5, 670, 65}, u" Use all presets",
        {30, 85, 330, 135}, boxes, {210, 420, 330, 465}, {350, 420, 470, 465});
  // Starting from 0 ticks "use all presets" and unticks every preset box.
  OnSetValue(0);
}

void SelectDispPreset::OnSetValue(int32_t value) {
  Value = uint16_t(value);
  // Unlike the base class, SelectAll here follows from Value alone: 0 means all presets.
  SelectAll = Value == 0;
  ShowFlags();
}

void SelectDispPreset::OnSetFlag(int32_t bit, bool on) {
  if (on) {
    // Ticking any preset, including Multi Sequence-A, ends "use all", since Value is no longer 0.
    SelectAll = false;
    Value |= uint16_t(1u << bit);
  } else {
    Value &= uint16_t(~(1u << bit));
  }
}

void SelectDispPreset::OnSetSelectAll(bool on) {
  if (on) {
    SelectAll = true;
    // "Use all" clears every box's bit, including those of presets ticked before, because 0 stands
    // for all presets.
    Value = 0;
  } else {
    // With no preset ticked every preset stays in force.
    SelectAll = Value == 0;
  }
}

}  // namespace ed1

/*
 * Builds small pickers that offer one radio choice. Build draws the frame, icon, title and rule,
 * then adds a Cancel button and one radio button per entry. Each button is bound to a shared
 * Selected outlet, with the entry's index as its selector. DriverModel, TorqueUnit and ButtonLock
 * each lay out their own entries in Init and hand them to Build.
 */
#include "edition1/gui/unit/choice_picker.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

void ChoicePicker::Build(int32_t w, int32_t h, const char* title, const std::vector<Entry>& entries,
                         Core::Rect cancel) {
  auto self = SelfAs<ChoicePicker>();
  SetBounds({0, 0, w, h});
  Background = Views::PutFrame(*this, {0, 0, w, h}, "Frame", "BitmapRoundRect", Palette::Panel);
  Icon = Views::PutImage(*this, {25, 10, 75, 60}, "Icon", "BitmapCommonIcons50", 4, Palette::Ink);
  Title = Views::PutText(*this, {85, 10, w - 20, 60}, "Title", title, Resources::FontE26(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutLine(*this, {20, 70}, {w - 20, 70}, Palette::LineGrey);
  auto outlet =
      Core::MakeOutlet<int32_t>(self, "Selected", &ChoicePicker::OnGetSelected, &ChoicePicker::OnSetSelected);
  for (size_t n = 0; n < entries.size(); n++) {
    auto b = Core::Put<WidgetSet::RadioButton>(*this, entries[n].area, "Entry");
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(entries[n].label);
    b->SetSelector(int32_t(n));
    b->SetOutlet(outlet);
    b->OnActivate = Core::Slot(self, &ChoicePicker::OnRelease);
    Entries.push_back(b);
  }
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, cancel, "Cancel");
  CancelButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CancelButton->SetLabel("Cancel");
}

void ChoicePicker::OnSetSelected(int32_t value) {
  Selected = value;
  // Observers of "Selected" learn of every set, including one to the same value.
  Core::NotifyObservers(this, "Selected");
}

// A release inside an entry (it has set Selected).
void ChoicePicker::OnRelease(Core::Object*) {
  // Posted rather than sent at once, and only when a Report slot is set; the sender is this
  // picker.
  if (!Report.IsNull()) Core::postsignal(Report, SelfAs<ChoicePicker>());
}

const std::array<const char16_t*, 11>& DriverModel::Names() {
  static const std::array<const char16_t*, 11> names = {
      u"Unknown", u"KJ-20", u"KJ-40", u"KJ-60", u"KJ-80", u"KJ-120",
      u"KJV-20",  u"KJV-40", u"KJV-60", u"KJV-80", u"KJV-120"};
  return names;
}

void DriverModel::Init() {
  std::vector<Entry> entries;
  // Four columns filled top to bottom, three entries each.
  for (int32_t n = 0; n < 11; n++) {
    // Entry 7, for example, is in column 2, row 1, at x 390, y 160.
    int32_t x = 30 + 180 * (n / 3), y = 90 + 70 * (n % 3);
    entries.push_back({u"   " + Core::String(Names()[size_t(n)]), {x, y, x + 175, y + 50}});
  }
  Build(770, 400, "Select driver model", entries, {325, 330, 445, 375});
  // Set after Build so no model starts marked.
  Selected = -1;
}

const std::array<const char16_t*, 7>& TorqueUnit::Names() {
  static const std::array<const char16_t*, 7> names = {u"Kgf.cm", u"Kgf.m",  u"N.m",   u"cN.m",
                                                       u"Lbf.in", u"Ozf.in", u"Lbf.ft"};
  return names;
}

void TorqueUnit::Init() {
  // The first row holds 0, 2, 4 and 5, the second 1, 3 and 6.
  static const Core::Point kCell[7] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {2, 1}};
  std::vector<Entry> entries;
  for (size_t n = 0; n < 7; n++) {
    // Entry 5, for example, sits in cell (3, 0), at x 540, y 90.
    int32_t x = 30 + 170 * kCell[n].x, y = 90 + 70 * kCell[n].y;
    entries.push_back({u"   " + Core::String(Names()[n]), {x, y, x + 165, y + 50}});
  }
  Build(720, 300, "Select torque unit", entries, {300, 235, 420, 280});
}

void ButtonLock::Init() {
  Build(660, 280, "LCD button lock",
        {{u" Off", {30, 100, 170, 150}},
         {u"   Lock only F1", {180, 100, 420, 150}},
         {u"   Lock all", {430, 100, 640, 150}}},
        {270, 210, 390, 255});
}

}  // namespace ed1
